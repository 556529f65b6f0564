/*
 * Converts between the packed two-bit palette numbers of an attribute table and one palette number
 * per picture cell. The layout chosen by picture kind drives both directions: it gives the cell
 * grid and where the picture's window starts in the quadrant grid. Unpacking fills whole 2 x 2
 * blocks, and packing reads one cell of each block, so the two agree only while a block's cells
 * are equal. The functions keep no state between calls.
 */
#include "editors/maps/BattlePictureRules.h"

#include <stdexcept>
#include <string>

namespace {

// The top four rows hold two 4 x 4 groups, tiles 12 to 21 and 22 to 31, beside four empty columns.
// The lower six rows hold two 6 x 6 groups, 32 to 55 and 56 to 79. No tile appears twice.
constexpr std::array<std::uint8_t, 120> kNormal = {
    0x12, 0x13, 0x14, 0x15, 0x22, 0x23, 0x24, 0x25, 0xFF, 0xFF, 0xFF, 0xFF, //
    0x16, 0x17, 0x18, 0x19, 0x26, 0x27, 0x28, 0x29, 0xFF, 0xFF, 0xFF, 0xFF, //
    0x1A, 0x1B, 0x1C, 0x1D, 0x2A, 0x2B, 0x2C, 0x2D, 0xFF, 0xFF, 0xFF, 0xFF, //
    0x1E, 0x1F, 0x20, 0x21, 0x2E, 0x2F, 0x30, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, //
    0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, //
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, //
    0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, //
    0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, //
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x73, //
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79};

// The byte and bit position of a quadrant of the 8 x 8 grid.
std::size_t QuadrantByte(int quadrantRow, int quadrantColumn)
{
    // Negative values are refused before the cast to an unsigned index below.
    if (quadrantRow < 0 || quadrantRow > 7 || quadrantColumn < 0 || quadrantColumn > 7)
        throw std::out_of_range("attribute quadrant outside the 8 x 8 grid");
    // Quadrant (3, 5) is in byte 4 x 1 + 2 = 6, and QuadrantShift gives 2 x (2 + 1) = 6, so its
    // value is bits 6 and 7 of that byte.
    return static_cast<std::size_t>(4 * (quadrantRow / 2) + quadrantColumn / 2);
}

// Makes no range check of its own; its callers also call QuadrantByte, which does.
int QuadrantShift(int quadrantRow, int quadrantColumn)
{
    return 2 * (2 * (quadrantRow & 1) + (quadrantColumn & 1));
}

void CheckAttributes(std::size_t size)
{
    // A longer table is accepted, but only its first 16 bytes are used.
    if (size < kAttributeBytes)
        throw std::invalid_argument("an attribute table holds 16 bytes");
}

} // namespace

sBattlePictureLayout BattlePictureLayout(int pictureKind)
{
    if (pictureKind == kBattlePictureNormal)
        return {12, 10, 0, 0, false};
    if (pictureKind >= 1 && pictureKind <= 4)
        return {8, 8, 2, 2, true};
    // The window is half the cell grid each way: 6 x 7 quadrants from (1, 1) end at row 6, column
    // 7, the last column of the grid.
    if (pictureKind == kBattlePictureChaos)
        return {14, 12, 1, 1, true};
    throw std::out_of_range("picture kind " + std::to_string(pictureKind) + " is not 0 to 5");
}

const std::array<std::uint8_t, 120>& NormalBattleArrangement()
{
    return kNormal;
}

std::int64_t FiendTableOffset(std::int64_t base, std::int64_t shift, int fiend)
{
    // Fiends count from 1, so fiend 1 sits at the base itself; with a shift of 0x50, fiend 3 is at
    // base + 0xA0.
    return base + (fiend - 1) * shift;
}

int AttributeQuadrant(std::span<const std::uint8_t> attributes, int quadrantRow, int quadrantColumn)
{
    CheckAttributes(attributes.size());
    return (attributes[QuadrantByte(quadrantRow, quadrantColumn)] >> QuadrantShift(quadrantRow, quadrantColumn)) & 3;
}

void SetAttributeQuadrant(std::span<std::uint8_t> attributes, int quadrantRow, int quadrantColumn, int value)
{
    CheckAttributes(attributes.size());
    auto& byte = attributes[QuadrantByte(quadrantRow, quadrantColumn)];
    const int shift = QuadrantShift(quadrantRow, quadrantColumn);
    // Clears the two bits, then sets them, leaving the byte's other three quadrants alone. Byte
    // 0xE4 with shift 2 and value 3 becomes 0xE0, then 0xEC.
    byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((value & 3) << shift));
}

void AttributesToCellPalettes(const sBattlePictureLayout& layout, std::span<const std::uint8_t> attributes,
                              std::span<std::uint8_t> cells)
{
    // Returns before the size checks, so a normal picture leaves the cells as they were whatever
    // the spans hold.
    if (!layout.hasAttributes)
        return;
    if (cells.size() < static_cast<std::size_t>(layout.CellCount()))
        throw std::invalid_argument("the cell palettes are shorter than the picture");
    // In a fiend's picture, a = 1 and b = 2 take quadrant (3, 4) to the block whose top-left cell
    // is 2 x 8 + 4 = 20.
    for (int a = 0; a < layout.rows / 2; ++a)
        for (int b = 0; b < layout.columns / 2; ++b)
            SetBlockPalette(layout, cells, 2 * a * layout.columns + 2 * b,
                            AttributeQuadrant(attributes, layout.quadrantRow + a, layout.quadrantColumn + b));
}

void CellPalettesToAttributes(const sBattlePictureLayout& layout, std::span<const std::uint8_t> cells,
                              std::span<std::uint8_t> attributes)
{
    if (!layout.hasAttributes)
        return;
    if (cells.size() < static_cast<std::size_t>(layout.CellCount()))
        throw std::invalid_argument("the cell palettes are shorter than the picture");
    // Only the top-left cell of each block is read, so a palette change has to go through
    // SetBlockPalette to be stored faithfully.
    for (int a = 0; a < layout.rows / 2; ++a)
        for (int b = 0; b < layout.columns / 2; ++b)
            SetAttributeQuadrant(attributes, layout.quadrantRow + a, layout.quadrantColumn + b,
                                 cells[static_cast<std::size_t>(2 * a * layout.columns + 2 * b)]);
}

int PictureBlockCell(const sBattlePictureLayout& layout, int cell)
{
    const int row = cell / layout.columns;
    const int column = cell % layout.columns;
    // Clearing the lowest bit rounds row and column down to even. With 14 columns, cell 47 is row
    // 3, column 5, and its block starts at row 2, column 4, which is cell 32.
    return (row & ~1) * layout.columns + (column & ~1);
}

void SetBlockPalette(const sBattlePictureLayout& layout, std::span<std::uint8_t> cells, int blockCell, int row)
{
    const auto value = static_cast<std::uint8_t>(row & 3);
    // The start must be a block's top-left cell, as PictureBlockCell returns: from the last
    // column, offset 1 would reach into the next row. Positions outside the picture or the span
    // are skipped.
    for (const int offset : {0, 1, static_cast<int>(layout.columns), layout.columns + 1}) {
        const auto at = static_cast<std::size_t>(blockCell + offset);
        if (at < cells.size() && blockCell + offset < layout.CellCount())
            cells[at] = value;
    }
}

int NextPictureCell(const sBattlePictureLayout& layout, int cell)
{
    const int next = cell + 1;
    return next >= layout.CellCount() ? 0 : next;
}
