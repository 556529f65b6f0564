#pragma once
// The standard maps' run-length format: one stream of 4,096 cells (64 rows of 64, runs crossing
// row ends) per map, behind a table of 16-bit pointers, the maps lying one after the other in a
// shared map area with the free bytes at its end. Free functions over the ROM image and the
// layout of the values that place the area; the standard maps editor (CMaps) and the battle usage
// index use them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CVarnholdProject;

namespace Maps {

inline constexpr int kStandardSide = 64;
inline constexpr int kStandardCells = kStandardSide * kStandardSide;
inline constexpr std::uint8_t kStandardMaxTile = 0x7F;

// The decoded map: cell (x, y) at y * 64 + x.
using StandardCells = std::array<std::uint8_t, kStandardCells>;

// Where the maps lie (values MAP_OFFSET, MAP_PTRADD, MAP_START, MAP_END, MAP_COUNT). The game
// reads a map from one 16 KB bank; banks start at bankBase + k * bankSize in the image.
struct StandardMapLayout {
    int pointerTable = -1; // count entries of 2 bytes, low byte first
    int pointerAdd = 0;    // stored pointer + adder = ROM-image offset of the map's data
    int start = -1;        // map area [start, end)
    int end = -1;
    int count = 0;
    int bankBase = 0x10;
    int bankSize = 0x4000;
};

// How a decode stopped.
enum class StandardStreamEnd {
    Complete, // after cell 4,095
    EndByte,  // an entry's first byte 0xFF (its cell took 0x7F)
    CountFF,  // a run's count byte 0xFF (one cell of the run)
    ImageEnd, // the next entry lay past the image; the rest of the cells untouched
};

struct StandardDecode {
    int left = 0;  // tiles left unused in the entry decoding stopped in
    int cells = 0; // cells written
    StandardStreamEnd end = StandardStreamEnd::Complete;
};

// The game's reading of map m, as the editor and the usage index decode it: cells not reached
// keep what `out` held. Never reads outside the image (an entry there stops the decode).
StandardDecode DecodeStandardMap(std::span<const std::uint8_t> rom, int m, int mapOffset, int pointerAdd,
                                 std::span<std::uint8_t, kStandardCells> out);
// The same over the project's ROM image; the result is the tiles left in the last entry.
int DecodeStandardMap(CVarnholdProject& project, int m, int mapOffset, int pointerAdd, std::uint8_t* out);

// What is wrong with map m's stored data, "Standard map %d: ..." (empty when it is a stream the
// editor can take): a pointer outside the area, data reaching the area's end unended, ending
// before 4,096 cells, a last entry past cell 4,095, no end byte behind the last cell.
std::string CheckStandardMap(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m);
// The same, throwing std::runtime_error with the text.
void ReadStandardMap(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m, StandardCells& out);

// The bytes of map m's stored data up to and including the first 0xFF, counted no further than
// the area's end (0 for a pointer outside the area).
int StoredStandardMapSize(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m);
// The bytes of the cells' encoding without the end byte.
int EncodedStandardMapSize(const StandardCells& cells);
// The encoding with its end byte: 0x7F always alone, a run of 255 as the tile and a run of 254
// (no count byte is 0xFF), a run of 256 with the count 0.
std::vector<std::uint8_t> EncodeStandardMap(const StandardCells& cells);

// The free bytes of the area, the editor's KAB: (end - start) minus every map's stored size, map
// `current` counted as the encoding of `cells` with its end byte when cells is given.
int StandardFreeBytes(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int current = -1,
                      const StandardCells* cells = nullptr);

// Writes cells as map m's data: the bytes behind its old end byte move by the size difference,
// the pointers of the later maps follow, freed bytes at the area's end become 0. Refuses with
// std::runtime_error, writing nothing: "Not enough KAB to store map data."; a tile above 0x7F;
// corrupt stored data; bytes in use where the area's end would drop them; a later map of the
// table lying before m or sharing its data, or an earlier one lying behind it; a pointer that
// would leave 16 bits; the edited map or a moved one crossing a bank start ("Standard map %d
// would cross the bank boundary at 0x%X; nothing was saved.").
void CompressStandardMap(std::span<std::uint8_t> rom, const StandardMapLayout& layout, int m,
                         const StandardCells& cells);

} // namespace Maps
