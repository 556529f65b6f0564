#pragma once
// A project with a small ROM image and a base palette whose 64 colours are all different, and a
// canvas over buffers of the test, for the canvas tests without windows.
#include "editors/maps/TileCanvas.h"
#include "project/VarnholdProject.h"

#include <memory>
#include <vector>

namespace CanvasTest {

// Colour index i is (i * 4, 255 - i * 4, i); the transparent entry 64 is (1, 2, 3).
inline Gfx::Colorref BaseColour(unsigned i)
{
    return i == 64 ? Gfx::Rgb(1, 2, 3) : Gfx::Rgb(i * 4, 255 - i * 4, i);
}

inline std::unique_ptr<CVarnholdProject> MakeProject(std::size_t romSize = 4096)
{
    auto p = std::make_unique<CVarnholdProject>();
    p->ROM.assign(romSize, 0);
    for (unsigned i = 0; i < 65; ++i)
        p->Palettes[0][i] = BaseColour(i);
    // The finger images: image 0 solid (9, 9, 9), image 1 solid (8, 8, 8).
    p->FingerIcon = Gfx::ImageList(16, 16, true);
    Gfx::Surface strip(32, 16, Gfx::Rgb(9, 9, 9));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            strip.SetPixel(x, y, Gfx::Rgb(8, 8, 8));
    p->FingerIcon.Add(strip, Gfx::Rgb(0, 0, 1));
    return p;
}

struct Canvas {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> arrangement;
    std::vector<std::uint8_t> groups;
    sTileCanvas c;

    // tiles tiles; the arrangement and groups as given (groups may be empty).
    Canvas(int tiles, int columns, int rows, std::vector<std::uint8_t> cells, std::vector<std::uint8_t> cellGroups = {})
        : pixels(static_cast<std::size_t>(tiles) * 64, 0), arrangement(std::move(cells)), groups(std::move(cellGroups))
    {
        c.pixels = pixels;
        c.arrangement = arrangement;
        c.cellPalettes = groups;
        c.columns = static_cast<std::uint8_t>(columns);
        c.rows = static_cast<std::uint8_t>(rows);
        c.tileCount = static_cast<std::int16_t>(tiles);
        c.colorCount = groups.empty() ? 4 : 16;
        // The backdrop editor's areas.
        c.swatchRect = {165, 26, 213, 42};
        c.cursorRect = {165, 42, 213, 58};
        c.arrangementRect = {20, 26, 20 + 16 * columns, 26 + 16 * rows};
        c.editRect = {20, 112, 148, 240};
    }
    std::uint8_t& Pixel(int tile, int row, int column)
    {
        return pixels[static_cast<std::size_t>(tile * 64 + row * 8 + column)];
    }
    // The client point of edit-grid square (column, row), and of arrangement cell (column, row).
    static constexpr int EditX(int column) { return 20 + column * 16 + 5; }
    static constexpr int EditY(int row) { return 112 + row * 16 + 5; }
    static constexpr int CellX(int column) { return 20 + column * 16 + 3; }
    static constexpr int CellY(int row) { return 26 + row * 16 + 3; }
};

} // namespace CanvasTest
