#pragma once
// The overworld's run-length format: 256 rows of 256 cells behind a table of 256 row pointers,
// identical rows sharing one encoding. Free functions over the ROM image and the layout of the
// five values that place the map; the editor (COverworldMap) wraps them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Maps {

inline constexpr int kOverworldSide = 256;
inline constexpr int kOverworldCells = kOverworldSide * kOverworldSide;
inline constexpr int kOverworldPaletteBytes = 32;
inline constexpr std::uint8_t kOverworldMaxTile = 0x7F;

// The decoded map: cell (x, y) at y * 256 + x.
using OverworldCells = std::array<std::uint8_t, kOverworldCells>;

// Where the map lies in the ROM image (values OVERWORLDMAP_OFFSET, OVERWORLDMAP_PTRADD,
// OVERWORLDMAP_START, OVERWORLDMAP_END, OVERWORLDPALETTE_OFFSET).
struct OverworldLayout {
    int pointerTable = -1; // 256 entries of 2 bytes, low byte first
    int pointerAdd = 0;    // stored pointer + adder = ROM-image offset of the row
    int start = -1;        // row area [start, end)
    int end = -1;
    int palette = -1; // the 32 palette bytes
};

// Fills cells from the image. Reads only inside [start, end) for the rows; a row ended early by
// 0xFF (or a run count 0xFF) has tile 0 in the rest. A row pointer outside the area, a run past
// the row's 256th cell or a row still open at the area's end throws std::runtime_error
// "Overworld row %d: ..." with the offset; a table outside the image throws too.
void DecodeOverworldMap(std::span<const std::uint8_t> rom, const OverworldLayout& layout, OverworldCells& cells);

// The bytes the encoding of the map needs in the row area (shared rows cost nothing).
int EncodedOverworldSize(const OverworldCells& cells);
// The free-byte count of the editor's KAB: (end - start) - the encoded size; negative when the
// map does not fit.
int OverworldFreeBytes(const OverworldCells& cells, const OverworldLayout& layout);

// Writes the rows from start on and the 256 pointer entries. The palette bytes are the editor's
// to write, entry by entry, where the user changed them. Refuses, writing nothing, with
// std::runtime_error: a tile above 0x7F, an encoding past end, a pointer table overlapping the
// row area or leaving the image, or a pointer that does not fit in 16 bits.
void EncodeOverworldMap(std::span<std::uint8_t> rom, const OverworldLayout& layout, const OverworldCells& cells);

// The encoding of one row, end byte included (for tests and the benchmark).
std::vector<std::uint8_t> EncodeOverworldRow(std::span<const std::uint8_t, kOverworldSide> row);

// For each row, the first earlier row with the same 256 cells, or the row itself.
std::array<int, kOverworldSide> SharedOverworldRows(const OverworldCells& cells);

// A map dump (".owm"): exactly 65,536 bytes of tiles 00..7F. The refusal's text, or empty when
// the dump can be taken.
std::string CheckOverworldDump(std::span<const std::uint8_t> dump);

} // namespace Maps
