#pragma once
// The battle graphic of a weapon (4 tiles, 2 x 2) or of a spell (8 tiles, two 2 x 2 frames side by
// side) in the shared weapon and magic graphic area. Its colours follow from the item's colour
// byte and are not edited here; saving stores the tiles into the ROM image only, the caller's next
// save writes the files.
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>
#include <string>

class CVarnholdProject;

class CWepMagGraphic : public CCanvasDialog {
public:
    explicit CWepMagGraphic(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CWepMagGraphic"; }

    // Set by the caller before DoModal.
    CVarnholdProject* m_proj = nullptr;
    std::uint8_t isWeapon = 0;     // 1 a weapon, 0 a spell
    std::uint8_t colorByte = 0;    // the item's colour
    std::uint8_t graphicIndex = 0; // 255 (the callers' "none") is refused
    std::string title;             // the window text when not empty

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    static constexpr std::uint8_t kNoGraphic = 0xFF;
    static constexpr Gfx::Rect kWeaponArrangement{20, 25, 52, 57};
    static constexpr Gfx::Rect kSpellArrangement{20, 25, 84, 57};
    static constexpr Gfx::Rect kEditGrid{20, 130, 148, 258};
    static constexpr Gfx::Rect kSwatches{20, 80, 68, 96};
    static constexpr Gfx::Rect kCursor{20, 96, 68, 112};

    // 0x0F, colour + 0x20, colour + 0x10, then the colour for a weapon or 0x30 for a spell.
    static std::array<std::uint8_t, 4> GraphicPalette(std::uint8_t colorByte, bool weapon);
    int TileCount() const { return isWeapon ? 4 : 8; }
    std::int64_t GraphicOffset() const { return WEAPONMAGICGRAPHIC_OFFSET + 64 * std::int64_t{graphicIndex}; }

    std::array<std::uint8_t, 4> m_palette{};
    std::array<std::uint8_t, 8 * 64> m_pixels{};
    std::array<std::uint8_t, 8> m_arrangement{};
    std::int64_t WEAPONMAGICGRAPHIC_OFFSET = -1;
    std::int64_t BINBANK09GFXDATA_OFFSET = -1;

protected:
private:
    void Draw() override;
};
