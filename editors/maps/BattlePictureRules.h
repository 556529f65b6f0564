#pragma once
// How a battle lays out its pattern table: the picture kinds (a normal battle, the four fiends and
// Chaos), their cell grids, and the attribute bytes that give each 2 x 2 block of cells one of the
// four background palettes. Sixteen attribute bytes describe an 8 x 8 grid of quadrants: in byte
// 4i + j, bits 0-1 are quadrant (2i, 2j), bits 2-3 (2i, 2j + 1), bits 4-5 (2i + 1, 2j) and bits
// 6-7 (2i + 1, 2j + 1). A picture uses a window of that grid; the quadrants outside it belong to
// the rest of the screen and are kept byte for byte.
#include <array>
#include <cstdint>
#include <span>

inline constexpr int kBattlePictureNormal = 0;
inline constexpr int kBattlePictureChaos = 5;
inline constexpr int kAttributeBytes = 16;
inline constexpr int kMaxPictureCells = 14 * 12;

struct sBattlePictureLayout {
    std::uint8_t columns = 0;
    std::uint8_t rows = 0;
    // The quadrant of the picture's top-left block; 0 quadrants for the normal picture.
    int quadrantRow = 0;
    int quadrantColumn = 0;
    bool hasAttributes = false;
    int CellCount() const { return columns * rows; }
};

// Kind 0 normal (12 x 10), 1 to 4 the fiends (8 x 8, quadrants rows and columns 2 to 5), 5 Chaos
// (14 x 12, quadrant rows 1 to 6, columns 1 to 7). Other kinds are std::out_of_range.
sBattlePictureLayout BattlePictureLayout(int pictureKind);

// The built-in arrangement of a normal battle, 12 x 10 tile numbers (0xFF empty).
const std::array<std::uint8_t, 120>& NormalBattleArrangement();

// Fiend k's draw or palette table: base + (k - 1) x shift.
std::int64_t FiendTableOffset(std::int64_t base, std::int64_t shift, int fiend);

int AttributeQuadrant(std::span<const std::uint8_t> attributes, int quadrantRow, int quadrantColumn);
void SetAttributeQuadrant(std::span<std::uint8_t> attributes, int quadrantRow, int quadrantColumn, int value);

// Each used quadrant's value into the four cells of its block (cells is at least CellCount long).
void AttributesToCellPalettes(const sBattlePictureLayout& layout, std::span<const std::uint8_t> attributes,
                              std::span<std::uint8_t> cells);
// Each used quadrant from the palette of its block's top-left cell; the others stay.
void CellPalettesToAttributes(const sBattlePictureLayout& layout, std::span<const std::uint8_t> cells,
                              std::span<std::uint8_t> attributes);

// Re-palette: the top-left cell of the 2 x 2 block that holds the cell.
int PictureBlockCell(const sBattlePictureLayout& layout, int cell);
// Writes the palette row into the four cells of the block whose top-left cell is given.
void SetBlockPalette(const sBattlePictureLayout& layout, std::span<std::uint8_t> cells, int blockCell, int row);
// Re-shape: the cell after the given one, back to 0 after the last.
int NextPictureCell(const sBattlePictureLayout& layout, int cell);
