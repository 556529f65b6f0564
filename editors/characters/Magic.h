#pragma once
// The magic editor: each spell and the potions after it, with accuracy, effectivity, elements,
// target, effect, battle graphic and colour (a blinking preview over a strip of sixteen colours),
// a byte named in the settings, price, battle message and the classes that may learn it; in a ROM
// project also the out-of-battle slot and heal amounts. Chosen fields copy from one entry to another.
#include "editors/characters/MagicTables.h"
#include "editors/maps/DialogPicture.h"
#include "labels/datanode.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/rect.h"
#include "ui/ClearButton.h"
#include "ui/EditorWithBackground.h"
#include "ui/StrikeCheck.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// What "Edit Gfx" hands the weapon and magic graphic editor; it edits the ROM image in place and
// the magic editor's next save writes it.
struct MagicGraphicRequest {
    CVarnholdProject* project = nullptr;
    QWidget* parent = nullptr;
    int isWeapon = 0;
    int colorByte = 0;    // the colour column (spell byte 6 - 0x20)
    int graphicIndex = 0; // the graphic (combo item - 1)
};
// Runs the weapon and magic graphic editor modally.
void RunMagicGraphicEditor(const MagicGraphicRequest& request);

class CMagic : public CEditorWithBackground {
public:
    explicit CMagic(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CMagic"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    void LoadValues();
    void SetTarget(int value);
    void SetEffect(int value);
    void UpdateByte7Label();
    void BuildPreview();
    void ShowOutOfBattleValues();
    void StoreOutOfBattleValue(int column);
    void HideOutOfBattleControls();
    void ShowCopyMenu(QPoint screenPoint);
    void PasteFields(int src, int dst, unsigned flags);

    int currentIndex = -1;
    int paletteIndex = 0;
    int target = 0;
    int effect = 0;
    bool blinkFrame = false;
    Gfx::Rect stripRect, markerRect, previewRect;
    Gfx::ImageList m_preview{32, 32, true};
    bool suppressRangeStore = true;
    int copySource = -1;
    Characters::MagicTables m_tables;
    const std::vector<std::string> baseChoices{"0", "1", "2", "4", "8", "16", "32", "64", "128"};
    const std::vector<std::string> rangeChoices{"0", "1", "3", "7", "15", "31", "63", "127", "255"};
    // "Edit Gfx" runs this; the program's graphic editor unless a caller replaces it.
    std::function<void(const MagicGraphicRequest&)> m_editGraphic = RunMagicGraphicEditor;

    // The four NES colours of the preview.
    std::array<std::uint8_t, 4> PreviewPalette() const;
    // The drawn picture (strip, marker and preview), in dialog pixels.
    const Gfx::Surface& Picture() const { return m_picture.Surface(); }

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnTimer(int id) override;
    void OnContextMenu(int controlId, QPoint screenPoint) override;

private:
    CClearButton m_settingsButton; // the gear, as on the other editors
    void LoadRom();
    void OnSelchangeList();
    void OnSelchangeGfx();
    void OnEditGfx();
    void OnEditLabel();
    void OnSettings();
    void OnOutListChange();
    void OnRangeComboPick(int id, int column);
    void Draw();
    bool IsRomProject() const;
    std::vector<CStrikeCheck*> Boxes(std::array<CStrikeCheck, 8>& boxes);

    std::array<CStrikeCheck, 8> m_elements, m_effects;
    std::array<CStrikeCheck, 12> m_uses;
    std::vector<datanode<int>> m_ailmentLabels, m_elementLabels;
    int m_graphics = 0, m_messages = 0, m_entries = 0;
    std::uint8_t m_loadedGraphic = 0, m_loadedMessage = 0;
    bool m_outOfBattlePicked = false;
    DialogPicture m_picture;
};
