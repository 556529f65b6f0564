/*
 * Calls the canvas functions directly on small in-memory canvases, with no window involved. A
 * press goes through CanvasMouseDown, which picks a colour, picks a tile or starts painting, and
 * reports colour, tiles or nothing as changed. CanvasMouseMove carries the drag on, depending on
 * the dragMode that the press left behind. The drag table replays such sequences and compares the
 * pixels at the end, and the last test takes project bytes through the canvas pixels and back.
 */
#include "editors/maps/TileCanvas.h"

#include "canvas_fixture.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CanvasTest::Canvas;
using CanvasTest::MakeProject;

// Swatches are 16 pixels wide and the colour is the column plus 1. x = 54 is 19 pixels in, so
// column 1 and colour 2, although y lies in the fourth row. x = 82 is the last pixel inside the
// right edge: 47 / 16 = 2 gives colour 3, and the right button picks like the left.
TEST(CanvasMouseDown, SwatchesPickTheColourByColumnOnly)
{
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    k.c.swatchRect = {35, 97, 83, 161}; // four rows of swatches, as the tile editor has them
    EXPECT_EQ(CanvasMouseDown(k.c, 35 + 16 + 3, 97 + 48 + 2, false), CanvasColourChanged);
    EXPECT_EQ(k.c.currentColor, 2);
    EXPECT_EQ(CanvasMouseDown(k.c, 82, 97, true), CanvasColourChanged);
    EXPECT_EQ(k.c.currentColor, 3);
}

TEST(CanvasMouseDown, EmptyCellsAndTilesPastTheCountAreNotPicked)
{
    // Cells: tile 1, empty, tile 9 of a 4-tile canvas, tile 2.
    Canvas k(4, 2, 2, {1, 0xFF, 9, 2});
    EXPECT_EQ(CanvasMouseDown(k.c, Canvas::CellX(0), Canvas::CellY(0), false), CanvasTilesChanged);
    EXPECT_EQ(k.c.selectedTile, 1);
    EXPECT_EQ(CanvasMouseDown(k.c, Canvas::CellX(1), Canvas::CellY(0), false), CanvasNothing);
    EXPECT_EQ(CanvasMouseDown(k.c, Canvas::CellX(0), Canvas::CellY(1), false), CanvasNothing);
    // The two refused presses must leave the selection alone, so it is still the 1 picked first.
    EXPECT_EQ(k.c.selectedTile, 1);
    EXPECT_EQ(CanvasMouseDown(k.c, Canvas::CellX(1), Canvas::CellY(1), true), CanvasTilesChanged);
    EXPECT_EQ(k.c.selectedTile, 2);
    EXPECT_EQ(CanvasMouseDown(k.c, 5, 5, false), CanvasNothing);
    EXPECT_EQ(k.arrangement, (std::vector<std::uint8_t>{1, 0xFF, 9, 2})) << "stored numbers stay";
}

TEST(CanvasMouseDown, SelectedTilePastTheCountTakesNoPaint)
{
    std::vector<std::uint8_t> pixels(8 * 64, 0);
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    k.c.selectedTile = 4; // the buffer holds 8 tiles, the canvas only 4
    EXPECT_EQ(CanvasMouseDown(k.c, Canvas::EditX(0), Canvas::EditY(0), false), CanvasNothing);
    // The refused press must not start a drag; otherwise the move below would paint past the tile
    // count.
    EXPECT_EQ(k.c.dragMode, 0);
    EXPECT_FALSE(CanvasMouseMove(k.c, Canvas::EditX(1), Canvas::EditY(0)));
}

// A drag: each step is a press (left or right), a move or a release, and what it should report.
struct DragStep {
    char kind; // 'L', 'R' press, 'M' move, 'U' release
    int x, y;
    bool changed;
};
struct DragCase {
    std::string name;
    std::uint8_t colour;
    std::vector<DragStep> steps;
    // Squares of tile 0 (row * 8 + column) and the value each holds afterwards; every other stays 0.
    std::vector<std::pair<int, int>> painted;
};

class CanvasDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(CanvasDrag, PaintsEachSquareEnteredOnce)
{
    // One tile in one cell, all pixels 0 at the start, so the final comparison sees nothing but
    // what the steps painted.
    Canvas k(1, 1, 1, {0});
    k.c.currentColor = GetParam().colour;
    int counter = 0;
    for (const DragStep& s : GetParam().steps) {
        bool changed = false;
        if (s.kind == 'L' || s.kind == 'R')
            changed = CanvasMouseDown(k.c, s.x, s.y, s.kind == 'R') == CanvasTilesChanged;
        else if (s.kind == 'M')
            changed = CanvasMouseMove(k.c, s.x, s.y);
        else
            k.c.dragMode = 0;
        EXPECT_EQ(changed, s.changed) << "step " << counter;
        ++counter;
    }
    std::vector<std::uint8_t> want(64, 0);
    for (auto [square, value] : GetParam().painted)
        want[static_cast<std::size_t>(square)] = static_cast<std::uint8_t>(value);
    EXPECT_EQ(k.pixels, want);
}

constexpr int X0 = Canvas::EditX(0), X1 = Canvas::EditX(1), X7 = Canvas::EditX(7);
constexpr int Y0 = Canvas::EditY(0), Y1 = Canvas::EditY(1);

// A step reports true when a square is entered, even if its value stays the same: going back to
// square 0 with colour 3 counts, and so does the right-button drag into square 8, which already
// holds 0.
const DragCase kDrags[] = {
    {"moves within one square paint it once",
     2,
     {{'L', X0, Y0, true}, {'M', X0 + 3, Y0 + 2, false}, {'M', X0 + 9, Y0, false}},
     {{0, 2}}},
    {"re-entering a square paints it again only after another",
     3,
     {{'L', X0, Y0, true}, {'M', X1, Y0, true}, {'M', X0, Y0, true}},
     {{0, 3}, {1, 3}}},
    {"right button paints zero whatever the colour",
     3,
     {{'L', X0, Y0, true}, {'M', X1, Y0, true}, {'U', 0, 0, false}, {'R', X0, Y0, true}, {'M', X0, Y1, true}},
     {{1, 3}}},
    {"a drag leaving the grid paints nothing until it comes back",
     1,
     {{'L', X7, Y0, true}, {'M', 148, Y0, false}, {'M', 400, Y0, false}, {'M', X7, Y1, true}},
     {{7, 1}, {15, 1}}},
    {"moves after the release paint nothing",
     1,
     {{'L', X0, Y0, true}, {'U', 0, 0, false}, {'M', X1, Y0, false}},
     {{0, 1}}},
    {"moves without a press paint nothing", 1, {{'M', X0, Y0, false}, {'M', X1, Y0, false}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Steps, CanvasDrag, ::testing::ValuesIn(kDrags), TestSupport::RowNameOf<&DragCase::name>());

TEST(CanvasPaint, ATileInSeveralCellsChangesInAll)
{
    // Tile 1 sits in cells 0 and 2. It is picked through cell 2, and the single stored tile
    // changes while tile 0 stays as it was.
    Canvas k(2, 3, 1, {1, 0, 1});
    ASSERT_EQ(CanvasMouseDown(k.c, Canvas::CellX(2), Canvas::CellY(0), false), CanvasTilesChanged);
    ASSERT_EQ(CanvasMouseDown(k.c, Canvas::EditX(3), Canvas::EditY(4), false), CanvasTilesChanged);
    EXPECT_EQ(k.Pixel(1, 4, 3), 1);
    EXPECT_EQ(k.Pixel(0, 4, 3), 0);
}

TEST(CanvasCodec, DecodeThenEncodeGivesTheBytesBackAndChecksTheRange)
{
    auto project = MakeProject(0x300);
    for (std::size_t i = 0; i < project->ROM.size(); ++i)
        project->ROM[i] = static_cast<unsigned char>(i * 29 + 7);
    const std::vector<unsigned char> before = project->ROM;
    Canvas k(16, 4, 4, {});
    DecodeTiles(*project, 0x100, k.c);
    // Bit 7 of each plane is the leftmost pixel, and the second plane starts 8 bytes after the
    // first. The bytes are 0x07 and 0xEF here, so the pixel is 0 + 2 = 2.
    EXPECT_EQ(k.Pixel(0, 0, 0), ((before[0x100] >> 7) & 1) | (((before[0x108] >> 7) & 1) << 1));
    // Clearing the 16 * 16 bytes first proves that EncodeTiles writes them all, rather than the
    // old bytes having survived.
    std::fill(project->ROM.begin() + 0x100, project->ROM.begin() + 0x200, 0);
    EncodeTiles(*project, 0x100, k.c);
    EXPECT_EQ(project->ROM, before);

    // A range past the image fails before anything changes.
    const std::vector<std::uint8_t> pixels = k.pixels;
    EXPECT_THROW(DecodeTiles(*project, 0x201, k.c), std::out_of_range);
    EXPECT_THROW(EncodeTiles(*project, -16, k.c), std::out_of_range);
    EXPECT_EQ(k.pixels, pixels);
    EXPECT_EQ(project->ROM, before);
    // 17 tiles need 272 bytes, which fit in the image from offset 0, so this refusal is about the
    // canvas and has its own exception type.
    k.c.tileCount = 17;
    EXPECT_THROW(DecodeTiles(*project, 0, k.c), std::invalid_argument);
}

} // namespace
