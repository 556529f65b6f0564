#pragma once
// The weapon editor: each weapon's hit rate, damage, critical rate, spell, element, the enemy
// categories it hurts most, its battle graphic and colour, its price and who may equip it. The
// graphic shows in its colour beside a strip of the sixteen colours it may take.
#include "editors/maps/DialogPicture.h"
#include "editors/text_items/EquipmentControls.h"
#include "editors/text_items/EquipmentTables.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/rect.h"
#include "ui/EditorWithBackground.h"
#include "ui/StrikeCheck.h"

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

// What "Edit Gfx" hands the weapon and magic graphic editor: it edits the project's ROM image in
// place, and the weapon editor's next save writes it.
struct WeaponGraphicRequest {
    CVarnholdProject* project = nullptr;
    QWidget* parent = nullptr;
    int isWeapon = 1;
    int colorByte = 0;             // the colour column (weapon byte 7 - 0x20)
    std::uint8_t graphicIndex = 0; // the graphic (combo row - 1)
};
// Runs the weapon and magic graphic editor modally (WeaponGraphicEditor.cpp).
void RunWeaponGraphicEditor(const WeaponGraphicRequest& request);

class CWeapon : public CEditorWithBackground {
public:
    explicit CWeapon(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CWeapon"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    int cur_weapon = -1;
    int palettecolor = 0;
    Gfx::Rect palettestrip, pointerrow, previewsquare;
    Gfx::ImageList m_preview{32, 32, true};
    // "Edit Gfx" runs this; the program's graphic editor unless a caller replaces it.
    std::function<void(const WeaponGraphicRequest&)> m_editGraphic = RunWeaponGraphicEditor;

    // The preview as drawn (32 x 32), empty with no graphic.
    const Gfx::Surface* PreviewImage() const { return m_preview.Count() ? &m_preview.Image(0) : nullptr; }
    std::array<std::uint8_t, 4> PreviewPalette() const;

protected:
    void OnLButtonDown(unsigned flags, QPoint point) override;

private:
    void LoadRom();
    void LoadValues();
    void OnSelchangeWeaponlist();
    void OnSelchangeGfx();
    void OnEditGfx();
    void OnEditLabel();
    void UpdateGraphicPreview();
    void Draw();
    long long Record() const;

    TextItems::EquipmentTables m_tables;
    TextItems::EquipmentControls m_equip;
    std::array<CStrikeCheck, 8> m_elements, m_categories;
    int m_graphics = 0; // the graphics listed
    bool m_graphicPicked = false;
    DialogPicture m_picture;
};
