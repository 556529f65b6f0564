#pragma once
// A map man: the 16 tiles of a walking sprite in its four poses of 2 x 2 tiles, upper halves in
// the first sprite palette and lower halves in the second. The palettes come either from a ROM
// offset (the standard maps editor: the map's palette set) or, for a class, from the overworld's
// shared sprite colours and the class's own two bytes. Saving stores into the ROM image; only when
// the standard maps editor opened it in an assembly project does it also write "bank_00.dat".
#include "editors/maps/CanvasDialog.h"
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

#include <array>
#include <cstdint>

class CVarnholdProject;

class CMapman : public CCanvasDialog {
public:
    explicit CMapman(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CMapman"; }

    // Set by the caller before DoModal.
    CVarnholdProject* m_proj = nullptr;
    std::uint8_t invoker = 0; // 0 the standard maps editor, 1 the classes editor
    int graphicOffset = 0;    // the 16 tiles (256 bytes)
    int paletteSource = 0;    // the ROM offset of two sprite palettes, or ~class

    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    void LoadRom();

    static constexpr std::uint8_t kTransparent = 64;
    static constexpr Gfx::Rect kArrangement{20, 28, 148, 60};
    static constexpr Gfx::Rect kEditGrid{20, 80, 148, 208};
    static constexpr Gfx::Rect kSwatches{165, 28, 213, 60};
    static constexpr Gfx::Rect kCursor{165, 60, 213, 76};

    bool ForClass() const { return paletteSource < 0; }
    int ClassIndex() const { return ~paletteSource; }
    // The palette group the edit grid shows: lower halves are tiles 2, 3, 6, 7, ...
    int EditGroup() const { return (m_canvas.selectedTile >> 1) & 1; }

    // Group 0 bytes 0 to 3, group 1 bytes 4 to 7; bytes 0 and 4 stay the transparent colour.
    std::array<std::uint8_t, 8> m_palette{};
    std::array<std::uint8_t, 16 * 64> m_pixels{};
    std::array<std::uint8_t, 16> m_arrangement{};
    std::array<std::uint8_t, 16> m_cellGroups{};
    std::int64_t OVERWORLDPALETTE_OFFSET = -1;
    std::int64_t MAPMANPALETTE_OFFSET = -1;
    std::int64_t BANK00_OFFSET = -1;

protected:
    void OnLButtonDblClk(unsigned flags, QPoint point) override;

private:
    void Draw() override;
};
