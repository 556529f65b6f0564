// The overworld view's drawing without windows: the smart tools over maps of any size, the
// domain grid's place, the tile, marker and backdrop images by their pixels, and the renderer.
#include "editors/maps/DomainGrid.h"
#include "editors/maps/MapRenderer.h"
#include "editors/maps/OverworldImages.h"
#include "editors/maps/SmartFill.h"
#include "platform/gfx/nes_tile.h"
#include "project/VarnholdProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Maps;

namespace {

// T0..T8 = 0x10..0x18; 0x01 is a tile of no set.
const SmartRecord kTool{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};

// One run of the smart tool: the map's size, what lies on it beforehand, the dragged rectangle and
// the cells to look at afterwards. Later rectangles in before cover earlier ones.
struct SmartCase {
    const char* name;
    int width, height;
    std::vector<std::pair<CellRect, std::uint8_t>> before; // rectangles filled first
    CellRect rect;
    std::vector<std::pair<std::pair<int, int>, int>> expect; // cell -> T number (or -1 for 0x01)
};

// The T numbers form a 3 by 3 block: T = 3 * row + column, with row 0 the top edge, 1 the middle
// and 2 the bottom, and columns likewise from left to right. A neighbour that joins turns an edge
// into a middle, so the top left corner T0 becomes T3 when the cell above joins. Whether it joins
// depends on its own tile: 0x15, a right edge, does not join the cell to its right. The map's
// border does not join either.
TEST(SmartFill, LaysEdgesAndCornersByTheNeighboursThatJoin)
{
    const std::vector<SmartCase> cases = {
        {"one cell, nothing joins", 8, 8, {}, {3, 3, 3, 3}, {{{3, 3}, 8}, {{2, 3}, -1}, {{3, 2}, -1}}},
        {"dragged backwards",
         8,
         8,
         {},
         {5, 4, 3, 2},
         {{{3, 2}, 0}, {{5, 2}, 2}, {{3, 4}, 6}, {{5, 4}, 8}, {{4, 3}, 4}}},
        {"left map edge",
         8,
         8,
         {},
         {0, 2, 2, 5},
         {{{0, 2}, 0}, {{0, 3}, 3}, {{0, 4}, 3}, {{0, 5}, 6}, {{1, 2}, 1}, {{1, 3}, 4}, {{2, 5}, 8}}},
        {"left edge, the cell above joins", 8, 8, {{{0, 1, 0, 1}, 0x14}}, {0, 2, 2, 5}, {{{0, 2}, 3}, {{0, 5}, 6}}},
        {"left edge, the cell below joins", 8, 8, {{{0, 6, 0, 6}, 0x17}}, {0, 2, 2, 5}, {{{0, 2}, 0}, {{0, 5}, 3}}},
        {"3 by 3 inside an area of the tool's tiles",
         9,
         9,
         {{{0, 0, 8, 8}, 0x14}},
         {3, 3, 5, 5},
         {{{3, 3}, 4}, {{4, 3}, 4}, {{5, 3}, 4}, {{3, 4}, 4}, {{4, 4}, 4}, {{5, 5}, 4}, {{3, 5}, 4}}},
        {"the cells above join, those to the left do not",
         9,
         9,
         {{{0, 0, 8, 2}, 0x13}, {{0, 3, 2, 8}, 0x15}},
         {3, 3, 5, 5},
         {{{3, 3}, 3}, {{4, 3}, 4}, {{5, 3}, 5}, {{3, 4}, 3}, {{3, 5}, 6}, {{5, 5}, 8}}},
        {"edges at the far map edge",
         256,
         256,
         {},
         {250, 250, 255, 255},
         {{{255, 255}, 8}, {{255, 252}, 5}, {{252, 255}, 7}, {{250, 250}, 0}}},
        {"one row: the bottom edge and corners win",
         8,
         8,
         {},
         {1, 4, 5, 4},
         {{{1, 4}, 6}, {{2, 4}, 7}, {{4, 4}, 7}, {{5, 4}, 8}}},
        {"one column: the right edge and corners win",
         8,
         8,
         {},
         {4, 1, 4, 5},
         {{{4, 1}, 2}, {{4, 2}, 5}, {{4, 4}, 5}, {{4, 5}, 8}}},
        {"standard map size, the right neighbour joins",
         64,
         64,
         {{{63, 0, 63, 63}, 0x14}},
         {60, 10, 62, 12},
         {{{62, 10}, 1}, {{62, 11}, 4}, {{62, 12}, 7}, {{60, 10}, 0}}},
    };
    // Each case starts from a map full of 0x01, which belongs to no set, so only the tiles laid by
    // before can join.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> map(static_cast<std::size_t>(c.width * c.height), 0x01);
        for (const auto& [r, tile] : c.before)
            FillCells(map, c.width, c.height, r, tile);
        ApplySmartTool(map, c.width, c.height, c.rect, kTool);
        for (const auto& [cell, t] : c.expect)
            EXPECT_EQ(map[static_cast<std::size_t>(cell.second * c.width + cell.first)], t < 0 ? 0x01 : 0x10 + t)
                << cell.first << "," << cell.second;
        // nothing outside the rectangle changed
        const CellRect r = Normalised(c.rect);
        // The expected surroundings are rebuilt from before alone, without the tool. The rectangle
        // has to be normalised for the comparison, because the backwards drag {5, 4, 3, 2} covers
        // columns 3 to 5 and rows 2 to 4.
        std::vector<std::uint8_t> outside(static_cast<std::size_t>(c.width * c.height), 0x01);
        for (const auto& [b, tile] : c.before)
            FillCells(outside, c.width, c.height, b, tile);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) {
                    // Stops at the first difference; otherwise one stray fill on the 256 by 256
                    // map could report thousands of cells.
                    ASSERT_EQ(map[static_cast<std::size_t>(y * c.width + x)],
                              outside[static_cast<std::size_t>(y * c.width + x)]);
                }
    }
}

TEST(SmartFill, ARectangleIsCutToTheMapAndABufferTooSmallIsLeftAlone)
{
    std::vector<std::uint8_t> map(16, 0);
    // On the 4 by 4 map this leaves columns 0 to 3 of rows 2 and 3, which are the cells 8 to 15.
    FillCells(map, 4, 4, {-3, 2, 9, 9}, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(map.begin() + 8, map.end()), std::vector<std::uint8_t>(8, 7));
    EXPECT_EQ(std::vector<std::uint8_t>(map.begin(), map.begin() + 8), std::vector<std::uint8_t>(8, 0));
    // Ten cells are fewer than the 16 that a 4 by 4 map needs, so the tool must not write even the
    // cells that exist.
    std::vector<std::uint8_t> small(10, 0);
    ApplySmartTool(small, 4, 4, {0, 0, 3, 3}, kTool);
    EXPECT_EQ(small, std::vector<std::uint8_t>(10, 0));
}

// A line falls on cells that are multiples of 32, and the view shows 16 by 16 cells of 16 pixels.
// Scrolled to column 20, the line at cell 32 is 12 cells in, at x = 100 + 12 * 16. Scrolled to 16,
// cell 32 is just past the last visible column 31, so there is no line. The label counts domains
// of 32 cells: row 40 lies in domain 1 although no horizontal line shows.
TEST(DomainGrid, LinesFallOnEvenHalfDomainsAndTheLabelOnTheClientEdgeWithoutOne)
{
    const Gfx::Rect view{100, 50, 356, 306};
    struct Case {
        int sx, sy;
        bool vertical, horizontal;
        // x and y count only in a direction that has a line, and the label's place only if there
        // is at least one line. The other entries are never compared.
        int x, y, labelX, labelY;
        const char* text;
    } cases[] = {
        {0, 0, true, true, 100, 50, 100, 50, "0,0"},
        {8, 0, false, true, 100 + 8 * 16, 50, 0, 50, "0,0"},
        {0, 8, true, false, 100, 50 + 8 * 16, 100, 0, "0,0"},
        {20, 40, true, false, 100 + 12 * 16, 50 + 8 * 16, 100 + 12 * 16, 0, "1,1"},
        {16, 16, false, false, 100, 50, 0, 0, "0,0"},
        {240, 240, false, false, 100, 50, 0, 0, "7,7"},
        {224, 225, true, false, 100, 50 + 15 * 16, 100, 0, "7,7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
        const auto g = DomainGridAt(c.sx, c.sy, view);
        EXPECT_EQ(g.vertical, c.vertical);
        EXPECT_EQ(g.horizontal, c.horizontal);
        if (g.vertical) {
            EXPECT_EQ(g.x, c.x);
        }
        if (g.horizontal) {
            EXPECT_EQ(g.y, c.y);
        }
        // One line in either direction is enough for a label; the direction without a line puts it
        // at 0, not at the view's own edge.
        EXPECT_EQ(g.label, c.vertical || c.horizontal);
        if (g.label) {
            EXPECT_EQ(g.labelX, c.labelX);
            EXPECT_EQ(g.labelY, c.labelY);
            EXPECT_EQ(g.text, c.text);
        }
    }
}

// A project without files: a ROM image of known tables, palettes of distinct colours.
class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 128 KB of zeros, so a byte that a test does not set reads as pattern value 0 or table
        // entry 0.
        project.ROM.assign(0x20000, 0);
        // Red carries the entry and green the palette, so a pixel taken from the wrong palette or
        // the wrong entry shows as a different colour. Entry 64, the transparent one, also differs
        // in blue.
        for (std::size_t p = 0; p < CVarnholdProject::PALETTE_COUNT; ++p)
            for (std::size_t c = 0; c < 65; ++c)
                project.Palettes[p][c] = Gfx::Rgb(static_cast<unsigned>(c * 3), static_cast<unsigned>(p * 20),
                                                  static_cast<unsigned>(c == 64 ? 0xEE : 7));
        // The tables are spaced so that they do not overlap: the four pattern assignments of 128
        // bytes each fill 0x200 to 0x3FF, below the map-man's palette at 0x500.
        v.paletteAssignment = 0x100;
        v.patternAssignment = 0x200;
        v.patternTable = 0x1000;
        v.mapmanPalette = 0x500;
        v.mapmanGraphic = 0x3000;
        v.battlePatternTable = 0x4000;
        v.backdropPalette = 0x600;
        v.backdropCount = 2;
        // Entry i holds i + 1, so an index that is off by one changes the expected colour. Entries
        // 0 to 15 serve the tiles and 16 to 31 the sprite groups.
        for (int i = 0; i < 32; ++i)
            palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
        palette[20] = 0x40; // the transparent colour by its byte
    }
    // pattern n holds every pixel value n & 3 (solid), patterns 4.. value by column (x & 3)
    void SolidPattern(std::int64_t at, int value)
    {
        // A pattern is 16 bytes: eight rows of the low bit, then eight rows of the high bit. Value
        // 2 therefore fills only the second half with 0xFF.
        for (int r = 0; r < 8; ++r) {
            project.ROM[static_cast<std::size_t>(at + r)] = value & 1 ? 0xFF : 0;
            project.ROM[static_cast<std::size_t>(at + r + 8)] = value & 2 ? 0xFF : 0;
        }
    }
    void ColumnPattern(std::int64_t at)
    {
        // columns 0..7 hold 0, 1, 2, 3, 0, 1, 2, 3
        for (int r = 0; r < 8; ++r) {
            // The leftmost pixel is the highest bit. 0x55 gives the low bits 0, 1, 0, 1 and 0x33
            // the high bits 0, 0, 1, 1, which together read 0, 1, 2, 3 and then repeat.
            project.ROM[static_cast<std::size_t>(at + r)] = 0x55;
            project.ROM[static_cast<std::size_t>(at + r + 8)] = 0x33;
        }
    }
    // Goes from a palette byte to its colour through the project's own PaletteIndex, so tests
    // state expectations as bytes.
    Gfx::Colorref Colour(std::size_t p, std::uint8_t byte) const
    {
        return project.Palettes[p][CVarnholdProject::PaletteIndex(byte)];
    }

    CVarnholdProject project;
    OverworldValues v;
    std::array<std::uint8_t, kOverworldPaletteBytes> palette{};
};

TEST_F(Images, ATilesPixelIsItsTintsPaletteOfThePaletteCopyEntryOfItsGroup)
{
    // Pattern n is solid n, so the colour of a quarter tells which pattern was drawn there.
    for (int n = 0; n < 4; ++n)
        SolidPattern(v.patternTable + 16 * n, n);
    const int tile = 9;
    // Each quarter has its own table of 128 bytes, one per tile. Here quarter q of tile 9 takes
    // pattern q.
    for (int q = 0; q < 4; ++q)
        project.ROM[static_cast<std::size_t>(v.patternAssignment + 128 * q + tile)] = static_cast<std::uint8_t>(q);
    // 0xFE & 3 is 2, so the tile's colours are palette entries 8 to 11.
    project.ROM[static_cast<std::size_t>(v.paletteAssignment + tile)] = 0xFE; // group 2 in the low bits
    for (const int tint : {0, 4, 8}) {
        SCOPED_TRACE(tint);
        project.TintTiles[tile] = static_cast<std::uint8_t>(tint);
        const Gfx::Surface image = OverworldTileImage(project, v, palette, tile);
        // The sample lies off the quarter's centre and borders: for q = 3 it is pixel (11, 13),
        // with value 3 and so palette entry 11.
        for (int q = 0; q < 4; ++q) // quarter q is solid value q
            EXPECT_EQ(image.GetPixel(8 * (q & 1) + 3, 8 * (q >> 1) + 5),
                      Colour(static_cast<std::size_t>(tint), palette[static_cast<std::size_t>(2 * 4 + q)]))
                << q;
    }
    // Untinted means palette 0. Pixel (0, 0) is value 0 of group 2, hence palette entry 8.
    project.TintTiles[tile] = 200; // out of range draws untinted
    EXPECT_EQ(OverworldTileImage(project, v, palette, tile).GetPixel(0, 0), Colour(0, palette[8]));

    // The list must hold the same picture as the single tile, including this out of range tint.
    const Gfx::ImageList list = BuildOverworldTileList(project, v, palette);
    EXPECT_EQ(list.Count(), 128);
    EXPECT_FALSE(list.IsMasked());
    EXPECT_EQ(list.Image(tile), OverworldTileImage(project, v, palette, tile));
}

TEST_F(Images, MarkersWearTheirSpriteGroupsWithColourZeroLeftOut)
{
    // Four patterns make up the 16 by 16 marker, one per quarter, and all of them run 0, 1, 2, 3
    // across their columns.
    ColumnPattern(v.mapmanGraphic);
    ColumnPattern(v.mapmanGraphic + 16);
    ColumnPattern(v.mapmanGraphic + 32);
    ColumnPattern(v.mapmanGraphic + 48);
    // These two bytes take the place of palette entries 18 and 22, colour 2 of sprite groups 0 and
    // 1.
    project.ROM[static_cast<std::size_t>(v.mapmanPalette)] = 0x21;
    project.ROM[static_cast<std::size_t>(v.mapmanPalette + 1)] = 0x22;
    // Bytes that vary within a marker and between markers, so that a swapped quarter or a wrong
    // offset does not pass.
    for (std::size_t m = 0; m < kVehicleMarkerGraphics.size(); ++m)
        for (int i = 0; i < 64; ++i)
            project.ROM[static_cast<std::size_t>(kVehicleMarkerGraphics[m] + i)] =
                static_cast<std::uint8_t>(i * 7 + 13 * static_cast<int>(m));
    Gfx::ImageList list;
    int steps = 0;
    // The callback runs once per image: the start marker and the four vehicles.
    BuildOverworldMarkerImages(project, v, palette, list, [&] { ++steps; });
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(list.IsMasked());
    const Gfx::Colorref transparent = project.Palettes[0][64];
    // the start marker: upper half group 0 (colour 2 the map-man's first), lower half group 1
    const Gfx::Surface& start = list.Image(0);
    // Columns 0 to 3 of the top row hold the values 0 to 3. In the lower half the same columns
    // move to group 1, so column 9, value 1 of the right quarter, is entry 16 + 4 + 1 = 21.
    EXPECT_EQ(start.GetPixel(0, 0), transparent);
    EXPECT_EQ(start.GetPixel(1, 0), Colour(0, palette[17]));
    EXPECT_EQ(start.GetPixel(2, 0), Colour(0, 0x21));
    EXPECT_EQ(start.GetPixel(3, 0), Colour(0, palette[19]));
    EXPECT_EQ(start.GetPixel(8, 15), transparent);
    EXPECT_EQ(start.GetPixel(9, 15), Colour(0, palette[21]));
    EXPECT_EQ(start.GetPixel(2, 12), Colour(0, 0x22));
    EXPECT_EQ(start.GetPixel(11, 12), Colour(0, palette[23]));
    // colour 0 is left out when drawn
    Gfx::Surface target(16, 16, 0x123456);
    // The image itself stores the transparent colour for value 0; only drawing through the list
    // leaves the background there.
    Gfx::Painter painter(target);
    list.Draw(painter, 0, 0, 0);
    EXPECT_EQ(target.GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(target.GetPixel(1, 0), Colour(0, palette[17]));
    // vehicles: the graphics at the fixed offsets in groups 2, 2, 3, 3
    constexpr int groups[] = {2, 2, 3, 3};
    // The expected pixels are decoded here from the same ROM bytes. Images are offset by one
    // because the start marker is image 0.
    for (std::size_t m = 0; m < 4; ++m) {
        const auto bytes = project.GetRomBytes(kVehicleMarkerGraphics[m], 64);
        for (int q = 0; q < 4; ++q) {
            const auto values = Gfx::DecodeNesTile(std::span<const std::uint8_t, 16>(bytes.data() + 16 * q, 16));
            for (int i = 0; i < 64; ++i) {
                const int value = values[static_cast<std::size_t>(i)];
                // For the third vehicle, in group 3, value 1 is palette entry 16 + 12 + 1 = 29.
                const Gfx::Colorref want =
                    value == 0 ? transparent : Colour(0, palette[static_cast<std::size_t>(16 + 4 * groups[m] + value)]);
                ASSERT_EQ(list.Image(static_cast<int>(m) + 1).GetPixel(8 * (q & 1) + i % 8, 8 * (q >> 1) + i / 8), want)
                    << m << " " << q << " " << i;
            }
        }
    }
}

// The first build fills the list, and the failing one must leave it as it was instead of half
// replaced.
TEST_F(Images, AnImageTooShortForTheVehicleGraphicsFailsNamingTheOffsetAndKeepsTheMarkers)
{
    Gfx::ImageList list;
    BuildOverworldMarkerImages(project, v, palette, list);
    const Gfx::Surface before = list.Image(1);
    // One byte short: the 64 bytes at 0x9F90 end at 0x9FD0. The resize to exactly that length
    // further down has to succeed, which fixes the limit from both sides.
    project.ROM.resize(0x9FCF);
    try {
        BuildOverworldMarkerImages(project, v, palette, list);
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("0x9F90"), std::string::npos) << e.what();
    }
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Image(1), before);
    project.ROM.resize(0x9FD0);
    EXPECT_NO_THROW(BuildOverworldMarkerImages(project, v, palette, list));
}

TEST_F(Images, BackdropsShowTheirColumnsZeroOneTwoThreeTwoThreeZeroOne)
{
    // Each backdrop has 2048 bytes of patterns and four palette bytes. Patterns 1 to 16 are solid
    // with their column's value, and the second backdrop's bytes start at 0x34, so the two cannot
    // be mistaken for each other.
    for (int b = 0; b < 2; ++b) {
        // pattern 1 + k of backdrop b: solid value (k % 4) + ... : column c of row 0 is value c
        for (int k = 0; k < 16; ++k)
            SolidPattern(v.battlePatternTable + 2048 * b + 16 + 16 * k, k % 4);
        for (int c = 0; c < 4; ++c)
            project.ROM[static_cast<std::size_t>(v.backdropPalette + 4 * b + c)] =
                static_cast<std::uint8_t>(0x30 + 4 * b + c);
    }
    // Solid 3, so drawing would go wrong visibly in the first column if pattern 0 were used.
    SolidPattern(v.battlePatternTable, 3); // pattern 0 is not shown
    Gfx::ImageList list;
    BuildBackdropImages(project, v, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ImageWidth(), 64);
    EXPECT_EQ(list.ImageHeight(), 32);
    // Eight columns come from four pattern columns. Column 4 of the second backdrop shows value 2,
    // which is byte 0x30 + 4 + 2 = 0x36.
    constexpr int order[] = {0, 1, 2, 3, 2, 3, 0, 1};
    for (int b = 0; b < 2; ++b)
        for (int column = 0; column < 8; ++column)
            for (int y : {0, 31})
                EXPECT_EQ(list.Image(b).GetPixel(8 * column + 4, y),
                          Colour(0, static_cast<std::uint8_t>(0x30 + 4 * b + order[column])))
                    << b << " " << column;
    // With no backdrops the list is empty but keeps its image size, and drawing image 0 from it
    // must leave the target untouched.
    v.backdropCount = 0;
    Gfx::ImageList none;
    BuildBackdropImages(project, v, none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.ImageWidth(), 64);
    Gfx::Surface target(128, 32, 0x111111);
    Gfx::Painter painter(target);
    none.Draw(painter, 0, 0, 0);
    EXPECT_EQ(target, Gfx::Surface(128, 32, 0x111111));
}

TEST(MapRenderer, DrawsEachCellsImageAndLeavesOutTheSkippedRectangleAndTheCellsBeyondTheMap)
{
    Gfx::ImageList tiles(16, 16, false);
    Gfx::Surface strip(16 * 4, 16);
    // Every pixel encodes its image in red, its column in green and its row in blue, so a shifted
    // or exchanged image is noticed.
    for (int x = 0; x < strip.Width(); ++x)
        for (int y = 0; y < 16; ++y)
            strip.SetPixel(
                x, y,
                Gfx::Rgb(static_cast<unsigned>(x / 16 * 60), static_cast<unsigned>(x % 16), static_cast<unsigned>(y)));
    // The strip of 64 pixels is cut into four images of 16.
    tiles.Add(strip, 0);
    std::vector<std::uint8_t> cells(8 * 6);
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<std::uint8_t>(i * 5 % 7); // 4..6 are no image: nothing drawn
    const MapCells map{cells, 8, 6};
    // 8 by 6 cells of 16 pixels give 128 by 96. Cells without an image stay 0 here, since the
    // surface is a new one.
    const Gfx::Surface whole = RenderMap(map, tiles);
    ASSERT_EQ(whole.Width(), 128);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const int t = cells[static_cast<std::size_t>(y * 8 + x)];
            EXPECT_EQ(whole.GetPixel(16 * x + 3, 16 * y + 9), t < 4 ? tiles.Image(t).GetPixel(3, 9) : 0u)
                << x << "," << y;
        }
    Gfx::Surface view(64, 64, 0xABCDEF);
    Gfx::Painter painter(view);
    // Starts at cell (6, 4) and asks for 4 by 4 cells, of which only columns 6 and 7 and rows 4
    // and 5 exist. The skipped rectangle is given with its rows reversed and still covers column
    // 7, rows 4 to 5.
    DrawMapCells(painter, map, tiles, 6, 4, 4, 4, 0, 0, CellRect{7, 5, 7, 4});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const int mx = 6 + column, my = 4 + row;
            const bool drawn = mx < 8 && my < 6 && !(mx == 7 && my >= 4);
            // 9 stands for a cell that is not drawn. Of the two cells left, (6, 4) holds 38 * 5 %
            // 7 = 1 and is drawn, while (6, 5) holds 46 * 5 % 7 = 6, which has no image, so the
            // background remains.
            const int t = drawn ? cells[static_cast<std::size_t>(my * 8 + mx)] : 9;
            EXPECT_EQ(view.GetPixel(16 * column + 1, 16 * row + 1),
                      drawn && t < 4 ? tiles.Image(t).GetPixel(1, 1) : 0xABCDEFu)
                << mx << "," << my;
        }
}

} // namespace
