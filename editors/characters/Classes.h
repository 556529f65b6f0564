#pragma once
// The classes editor: each class's starting stats and gains, the level-up tables and experience,
// the spell charges and HP limits, the classes the game's code treats specially (the class
// engine settings), the stats a class reaches per level, class copy and paste, and the class's
// battle and map-man sprites. A change of its settings saves and shows it again (its launcher runs
// it while the reload flag is set).
#include "editors/characters/ClassData.h"
#include "editors/characters/ClassEnginePatches.h"
#include "editors/characters/ClassValues.h"
#include "editors/characters/LevelUpSimulation.h"
#include "ui/ClearButton.h"
#include "ui/EditorWithBackground.h"
#include "ui/InfoButton.h"
#include "ui/StrikeCheck.h"

#include <array>
#include <string>

class QWidget;
class GameSerializer;

class CClasses : public CEditorWithBackground {
public:
    explicit CClasses(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CClasses"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    void LoadValues();
    void SimulateLevels();
    void ShowTotals();
    void ScrollLevels(int step);

    bool m_reload = false; // the launcher shows the editor again
    int m_copySource = -1; // kept across reloads: only the constructor sets it
    int cur_class = -1;
    int m_firstRow = 0;
    int m_view = Characters::ViewMean;

protected:
    void OnVScroll(int code, int pos, int controlId) override;
    void OnMouseWheel(unsigned flags, int delta, QPoint point) override;
    void OnContextMenu(int controlId, QPoint screenPoint) override;

private:
    void LoadRom();
    void SaveRomProject();
    void SaveAsmProject();
    void LoadClassEngineData(GameSerializer& ser);
    void SaveClassEngineData(GameSerializer& ser);
    void FillEngineCombos();
    void SelectEngineChoices();
    Characters::EngineChoices EngineChoicesShown() const;
    void OnSelchangeClassList();
    void OnRangeStart();
    void OnRangeEnd();
    void OnView(int view);
    void OnRowBox();
    void OnInfo();
    void OnSettings();
    void OnEditBattlePic();
    void OnEditMapmanPic();
    void OnClassListMenu(QPoint screenPoint);
    void OnRowMenu(int controlId, QPoint screenPoint);
    Characters::ClassFields FieldsShown() const;
    Characters::LevelRow RowShown(int row) const;
    std::string ClassName(int c) const;

    Characters::ClassValues m_v;
    Characters::EngineLoad m_engine;
    Characters::EngineFlags m_engineChanged{};
    Characters::ClassFields m_shown;
    std::array<Characters::LevelRow, Characters::kLevelRows> m_shownRows{};
    Characters::Progression m_progression{};
    // per row: Luc, Vit, Int, Agi, Str, Strong (bits 0-5); the spell levels 1-8 (bits 0-7)
    std::array<std::array<CStrikeCheck, 6>, Characters::kLevelRows> m_statBoxes;
    std::array<std::array<CStrikeCheck, 8>, Characters::kLevelRows> m_spellBoxes;
    CClearButton m_settingsButton;
    CInfoButton m_infoButton;
};
