#pragma once
// The battle editor: each battle's type, pattern table, four enemies with their pictures, palette
// choices and quantities in formation 1 and 2, its two battle palettes, surprise rate and "Can't
// Run", beside a preview of the formation; with the usage view on, a window lists where the battle
// is used. The palette swatches open the NES colour picker on the palette's colours, "Change
// Palette" the battle palette picker, "Edit Pattern Tables" the pattern tables editor.
#include "editors/characters/BattlePreview.h"
#include "editors/characters/BattleStorage.h"
#include "editors/characters/EnemyBattleUsageData.h"
#include "editors/characters/UsageWindow.h"
#include "editors/maps/DialogPicture.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/rect.h"
#include "ui/ClearButton.h"
#include "ui/EditorWithBackground.h"

#include <array>
#include <memory>
#include <string>

class QWidget;

class CBattle : public CEditorWithBackground {
public:
    explicit CBattle(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~CBattle() override;

    const char* RuntimeClassName() const override { return "CBattle"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    // The usage window's lines for the battle; true when the index produced them.
    bool UpdateUsageData(int battle);
    // The line of one use; the editor's own lines take the labels read at its start.
    static std::string FormatUseData(CVarnholdProject& project, const Characters::sUseData& use);

    // The state the controls show (the editor keeps it between loads and stores).
    bool ViewUsage = false;
    int cur_battle = -1;
    int m_formation = 0;
    Characters::PreviewView m_view = Characters::PreviewView::Maximum;
    int m_type = 0;
    std::array<int, 4> m_pictures{};
    std::array<int, 4> m_paletteChoices{};
    std::array<Characters::SlotQuantity, 4> m_quantities{};
    int m_palette1 = 0;
    int m_palette2 = 0;
    int m_patternTable = 0;
    Gfx::Rect m_swatch1, m_swatch2, m_previewArea;

    const Characters::BattleEditorValues& Values() const { return m_values; }
    const Characters::EnemyBattleUsageData& Usage() const { return m_usage; }
    Characters::UsageWindow* UsageWin() const { return m_usageWindow.get(); }
    // The preview's state as drawn now.
    Characters::PreviewState PreviewState() const;
    const Gfx::ImageList& SlotImages(int slot) const { return m_images[slot]; }

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;

private:
    void LoadRom();
    void LoadValues();
    void OnSelchangeBattleList();
    void SetBattleType(int type);
    void OnTypeClicked(int type);
    void SetFormation(int formation);
    void SetView(Characters::PreviewView view);
    void SetPicAssignments(int slot, int picture, bool redraw);
    void SetPaletteAssignments(int slot, int choice, bool redraw);
    void ReadQuantities(bool minimum);
    void UpdatePaletteLabels();
    void BuildPreviewImages();
    void Draw();
    void OnChangePalette(int which);
    void OnEditGraphic();
    void OnEditBattleLabel();
    void OnEditPatternLabel();
    void OnSettings();
    void OnViewUsage();
    void CreateUsageWindow();
    void RefreshUsage();
    void UpdatePatternTable();

    Characters::BattleEditorValues m_values;
    Characters::EnemyBattleUsageData m_usage;
    std::unique_ptr<Characters::UsageWindow> m_usageWindow;
    Characters::UseDataFormatter m_formatter;
    std::array<Gfx::ImageList, 4> m_images;
    DialogPicture m_picture;
    CClearButton m_settings;
    bool m_loading = false;
};
