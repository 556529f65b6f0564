// The battle picture rules without a dialog: attribute quadrants both ways, the windows of the
// fiends and Chaos, the 2 x 2 blocks of Re-palette and the wrap of Re-shape.
#include "editors/maps/BattlePictureRules.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One quadrant of the 8 x 8 grid and where its two bits lie: byte (row / 2) * 4 + column / 2,
// shift 4 * (row % 2) + 2 * (column % 2). Quadrant (6, 7) gives byte 3 * 4 + 3 = 15 and shift 0 +
// 2 = 2.
struct QuadrantCase {
    int row, column;
    std::size_t byte;
    int shift;
};

TEST(BattlePictureRules, QuadrantsLieInByte4iPlusJAtTheirBits)
{
    const QuadrantCase cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 2},  {1, 0, 0, 4},  {1, 1, 0, 6},  {2, 2, 5, 0},
        {3, 2, 5, 4}, {6, 7, 15, 2}, {7, 7, 15, 6}, {5, 4, 10, 4}, {1, 7, 3, 6},
    };
    for (const auto& c : cases) {
        Bytes attributes(16, 0);
        SetAttributeQuadrant(attributes, c.row, c.column, 3);
        // Comparing all 16 bytes, not just the one written, also catches a write that spills into
        // a neighbouring pair of bits.
        Bytes expected(16, 0);
        expected[c.byte] = static_cast<std::uint8_t>(3 << c.shift);
        EXPECT_EQ(attributes, expected) << c.row << "," << c.column;
        // Clearing only the upper bit of the pair leaves 01 there. For shift 4 the byte is 0xFF ^
        // 0x20 = 0xDF, so a read from a wrong shift in this byte gives 3.
        attributes[c.byte] = static_cast<std::uint8_t>(0xFF ^ (1 << (c.shift + 1))); // value 1 there, 3 elsewhere
        EXPECT_EQ(AttributeQuadrant(attributes, c.row, c.column), 1) << c.row << "," << c.column;
    }
    Bytes attributes(16, 0);
    // Rows run from 0 to 7. A table of 15 bytes is refused even for quadrant (0, 0), whose bits
    // lie in byte 0, so the size is checked whatever the quadrant.
    EXPECT_THROW(SetAttributeQuadrant(attributes, 8, 0, 1), std::out_of_range);
    EXPECT_THROW(AttributeQuadrant(Bytes(15, 0), 0, 0), std::invalid_argument);
}

// Columns and rows count cells, the window counts quadrants of 2 x 2 cells: 14 x 12 cells need 7 x
// 6 quadrants, hence columns 1 to 7 and rows 1 to 6.
struct LayoutCase {
    int kind;
    int columns, rows;
    int firstRow, lastRow, firstColumn, lastColumn; // quadrants used, inclusive
};

TEST(BattlePictureRules, EachKindReadsItsQuadrantWindowAndWritesOnlyIt)
{
    const LayoutCase cases[] = {
        {1, 8, 8, 2, 5, 2, 5},
        {4, 8, 8, 2, 5, 2, 5},
        {5, 14, 12, 1, 6, 1, 7},
    };
    for (const auto& c : cases) {
        const auto layout = BattlePictureLayout(c.kind);
        ASSERT_EQ(layout.columns, c.columns);
        ASSERT_EQ(layout.rows, c.rows);
        // Seeded bytes: every quadrant holds some value.
        Bytes attributes(16);
        for (std::size_t i = 0; i < attributes.size(); ++i)
            attributes[i] = static_cast<std::uint8_t>(0x1B * (i + 3) ^ 0x5A);
        // The extra byte keeps the index CellCount() valid even for a picture of kMaxPictureCells
        // cells; its 0xEE must survive the conversion.
        Bytes cells(kMaxPictureCells + 1, 0xEE);
        AttributesToCellPalettes(layout, attributes, cells);
        for (int cell = 0; cell < layout.CellCount(); ++cell) {
            // The divisions run left to right: the cell row first, then its half. In the 14-column
            // picture cell 31 is row 2, column 3, so it reads quadrant (1 + 1, 1 + 1) = (2, 2).
            const int qr = c.firstRow + cell / c.columns / 2;
            const int qc = c.firstColumn + cell % c.columns / 2;
            ASSERT_EQ(cells[static_cast<std::size_t>(cell)], AttributeQuadrant(attributes, qr, qc))
                << "kind " << c.kind << " cell " << cell;
        }
        EXPECT_EQ(cells[static_cast<std::size_t>(layout.CellCount())], 0xEE) << "past the picture";
        // Every used quadrant set to 2 (through the top-left cell of its block only), then stored.
        for (int cell = 0; cell < layout.CellCount(); ++cell)
            cells[static_cast<std::size_t>(cell)] = PictureBlockCell(layout, cell) == cell ? 2 : 1;
        // Storing starts from the seeded bytes, so quadrants outside the window have known values
        // to keep.
        Bytes stored = attributes;
        CellPalettesToAttributes(layout, cells, stored);
        for (int qr = 0; qr < 8; ++qr)
            for (int qc = 0; qc < 8; ++qc) {
                const bool used = qr >= c.firstRow && qr <= c.lastRow && qc >= c.firstColumn && qc <= c.lastColumn;
                // The window of kind 5 starts at odd row 1 and column 1, so quadrant (0, 0) shares
                // byte 0 with the used (1, 1). Storing must therefore replace single bit pairs,
                // not whole bytes.
                EXPECT_EQ(AttributeQuadrant(stored, qr, qc), used ? 2 : AttributeQuadrant(attributes, qr, qc))
                    << "kind " << c.kind << " quadrant " << qr << "," << qc;
            }
    }
    EXPECT_FALSE(BattlePictureLayout(0).hasAttributes);
    EXPECT_THROW(BattlePictureLayout(6), std::out_of_range);
}

TEST(BattlePictureRules, ChaosBorderPaletteOnTheClickedBlockReachesQuadrant3_2)
{
    const auto layout = BattlePictureLayout(kBattlePictureChaos);
    // Cell row 5, column 3, the bottom-right cell of its block, so both coordinates have to be
    // rounded down.
    const int clicked = 5 * 14 + 3;
    const int block = PictureBlockCell(layout, clicked);
    EXPECT_EQ(block, 4 * 14 + 2);
    Bytes attributes(16, 0);
    Bytes cells(kMaxPictureCells, 0);
    AttributesToCellPalettes(layout, attributes, cells);
    SetBlockPalette(layout, cells, block, 3);
    for (const int cell : {4 * 14 + 2, 4 * 14 + 3, 5 * 14 + 2, 5 * 14 + 3})
        EXPECT_EQ(cells[static_cast<std::size_t>(cell)], 3) << cell;
    // Four cells of value 3 make 12, and the all-zero attributes gave 0 to the rest.
    EXPECT_EQ(std::accumulate(cells.begin(), cells.end(), 0), 12) << "no other cell";
    CellPalettesToAttributes(layout, cells, attributes);
    Bytes expected(16, 0);
    expected[4 * 1 + 1] = 3 << 4; // quadrant (3, 2): byte 5, bits 4-5
    EXPECT_EQ(attributes, expected);
}

TEST(BattlePictureRules, BlocksRoundDownToEvenRowAndColumn)
{
    const auto fiend = BattlePictureLayout(2);
    // With 8 columns, cell 27 is row 3, column 3; its block starts at row 2, column 2, which is 2
    // * 8 + 2 = 18.
    const int cases[][2] = {{0, 0}, {1, 0}, {8, 0}, {9, 0}, {63, 54}, {18, 18}, {27, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureBlockCell(fiend, c[0]), c[1]) << c[0];
}

TEST(BattlePictureRules, FiendTablesLieAShiftApartAndReShapeWrapsAfterTheLastCell)
{
    EXPECT_EQ(FiendTableOffset(0x2C000, 0x50, 1), 0x2C000);
    EXPECT_EQ(FiendTableOffset(0x2C000, 0x50, 3), 0x2C000 + 2 * 0x50);
    // The wrap follows each layout's own cell count: 8 * 8 = 64 for kind 1, 14 * 12 = 168 for kind
    // 5 and 120 for kind 0.
    const int cases[][3] = {{1, 0, 1}, {1, 62, 63}, {1, 63, 0}, {5, 166, 167}, {5, 167, 0}, {0, 119, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPictureCell(BattlePictureLayout(c[0]), c[1]), c[2]) << c[0] << ": " << c[1];
}

TEST(BattlePictureRules, TheNormalArrangementLeavesTheTopRightEmpty)
{
    const auto& a = NormalBattleArrangement();
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 12; ++column) {
            const auto tile = a[static_cast<std::size_t>(row * 12 + column)];
            EXPECT_EQ(tile == 0xFF, row < 4 && column >= 8) << row << "," << column;
        }
    // The 120 cells less the 4 x 4 empty corner leave 104, as many as there are values from 0x12
    // to 0x79.
    EXPECT_EQ(a[0], 0x12);
    EXPECT_EQ(a[119], 0x79);
}

} // namespace
