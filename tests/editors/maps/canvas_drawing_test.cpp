#include "editors/maps/TileCanvasDrawing.h"

#include "canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using CanvasTest::BaseColour;
using CanvasTest::Canvas;
using CanvasTest::MakeProject;

constexpr Gfx::Colorref Red = Gfx::Rgb(255, 0, 0);
constexpr Gfx::Colorref Back = Gfx::Rgb(0x40, 0x40, 0x40);

TEST(CanvasDrawing, DrawCanvasPaintsSwatchesCursorArrangementAndEditGrid)
{
    auto project = MakeProject();
    // Tile 0 has value 1 at (0, 0), tile 1 value 3 at (7, 7); cells: 0, empty, 1, 0.
    Canvas k(2, 2, 2, {0, 0xFF, 1, 0});
    k.Pixel(0, 0, 0) = 1;
    k.Pixel(1, 7, 7) = 3;
    k.c.currentColor = 2;
    k.c.selectedTile = 0;
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    Gfx::Surface s(260, 260, Back);
    Gfx::Painter p(s);
    DrawCanvas(p, k.c, *project, palette);

    // Swatches of colours 1 to 3 from the swatch rectangle's corner.
    EXPECT_EQ(s.GetPixel(165, 26), BaseColour(0x21));
    EXPECT_EQ(s.GetPixel(165 + 16 + 15, 26 + 15), BaseColour(0x16));
    EXPECT_EQ(s.GetPixel(165 + 40, 30), BaseColour(0x30));
    // The cursor, finger image 1, under colour 2.
    EXPECT_EQ(s.GetPixel(165 + 16 + 8, 42 + 8), Gfx::Rgb(8, 8, 8));
    EXPECT_EQ(s.GetPixel(165 + 8, 42 + 8), Back);
    // Arrangement at twice the size: cell (0, 0) tile 0, its top-left 2 x 2 in colour 1, framed red.
    EXPECT_EQ(s.GetPixel(21, 27), BaseColour(0x21));
    EXPECT_EQ(s.GetPixel(20, 26), Red);
    EXPECT_EQ(s.GetPixel(35, 41), Red);
    EXPECT_EQ(s.GetPixel(23, 29), BaseColour(0x0F));
    // The empty cell is not drawn; cell (0, 1) shows tile 1, unframed, its last pixel colour 3.
    EXPECT_EQ(s.GetPixel(36 + 8, 26 + 8), Back);
    EXPECT_EQ(s.GetPixel(20 + 14, 42 + 14), BaseColour(0x30));
    EXPECT_EQ(s.GetPixel(20, 42), BaseColour(0x0F));
    // The tile in several cells is framed in each: cell (1, 1).
    EXPECT_EQ(s.GetPixel(36, 42), Red);
    // The edit grid: square (0, 0) 16 x 16 in colour 1.
    EXPECT_EQ(s.GetPixel(20, 112), BaseColour(0x21));
    EXPECT_EQ(s.GetPixel(35, 127), BaseColour(0x21));
    EXPECT_EQ(s.GetPixel(36, 112), BaseColour(0x0F));
    EXPECT_EQ(s.GetPixel(147, 239), BaseColour(0x0F));
    EXPECT_EQ(s.GetPixel(148, 240), Back);
}

TEST(CanvasDrawing, GroupsReadOnlyTheirFourColoursAndCellsPastTheCountStayEmpty)
{
    auto project = MakeProject();
    // An 8-byte palette (two groups, as the map-man sprites have); cell 1 of group 1, cell 2 of group 3
    // (past the palette: black), cell 3 tile 200 of a 2-tile canvas.
    Canvas k(2, 4, 1, {0, 0, 1, 200}, {0, 1, 3, 0});
    k.c.colorCount = 8;
    for (auto& v : k.pixels)
        v = 3;
    const std::vector<std::uint8_t> palette{0x0F, 0x01, 0x02, 0x03, 0x0F, 0x11, 0x12, 0x13};
    Gfx::Surface s(200, 60, Back);
    Gfx::Painter p(s);
    DrawCanvasArrangement(p, k.c, *project, palette, false);
    EXPECT_EQ(s.GetPixel(20 + 4, 30), BaseColour(0x03));
    EXPECT_EQ(s.GetPixel(36 + 4, 30), BaseColour(0x13));
    EXPECT_EQ(s.GetPixel(52 + 4, 30), Gfx::Rgb(0, 0, 0));
    EXPECT_EQ(s.GetPixel(68 + 4, 30), Back);
}

TEST(CanvasDrawing, TileSheetRowsOfSixteenWithTheSelectedFramed)
{
    auto project = MakeProject();
    Canvas k(32, 2, 2, {0, 1, 2, 3});
    k.Pixel(17, 0, 0) = 2;
    k.c.selectedTile = 17;
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    Gfx::Surface s(520, 300, Back);
    Gfx::Painter p(s);
    DrawTileSheet(p, k.c, *project, palette, 253, 28, 32, true);
    EXPECT_EQ(s.GetPixel(253 + 16 + 1, 28 + 16 + 1), BaseColour(0x16));
    EXPECT_EQ(s.GetPixel(253 + 16, 28 + 16), Red);
    EXPECT_EQ(s.GetPixel(253 + 31, 28 + 31), Red);
    EXPECT_EQ(s.GetPixel(253 + 255, 28 + 31), BaseColour(0x0F));
    EXPECT_EQ(s.GetPixel(253, 28 + 32), Back) << "only count tiles";
}

TEST(CanvasDrawing, NesTile2xReadsTheRomAndSkipsATileOutsideIt)
{
    auto project = MakeProject(64);
    project->ROM[0x20] = 0xF0; // row 0: 3, 3, 1, 1, 2, 2, 0, 0
    project->ROM[0x28] = 0xCC;
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    Gfx::Surface s(40, 40, Back);
    Gfx::Painter p(s);
    DrawNESTile2x(p, 4, 4, *project, 0x20, palette);
    EXPECT_EQ(s.GetPixel(4, 4), BaseColour(0x30));
    EXPECT_EQ(s.GetPixel(4 + 5, 5), BaseColour(0x21));
    EXPECT_EQ(s.GetPixel(4 + 9, 4), BaseColour(0x16));
    EXPECT_EQ(s.GetPixel(4 + 15, 4), BaseColour(0x0F));
    EXPECT_EQ(s.GetPixel(4, 4 + 2), BaseColour(0x0F));
    Gfx::Surface t(40, 40, Back);
    Gfx::Painter q(t);
    DrawNESTile2x(q, 4, 4, *project, 0x31, palette);
    EXPECT_EQ(t, Gfx::Surface(40, 40, Back));
}

} // namespace
