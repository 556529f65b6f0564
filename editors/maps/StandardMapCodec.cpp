/*
 * Decodes, checks, measures, encodes and replaces run-length map streams inside a ROM image. A map
 * number is looked up in the pointer table, and the stored pointer plus pointerAdd gives the
 * offset where its stream starts. The decoder takes damaged data and reports how it stopped, while
 * CheckStandardMap demands a complete stream before a map is read strictly or saved. One encoder
 * does both the measuring and the writing, so sizes and bytes agree. Saving shifts the bytes
 * behind the edited map and the pointers of the later ones.
 */
#include "editors/maps/StandardMapCodec.h"

#include "core/error_lines.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Maps {

namespace {

constexpr std::uint8_t kEnd = 0xFF;
constexpr std::uint8_t kRunBit = 0x80;

template <class... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

[[noreturn]] void Fail(const char* function, const std::string& message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
{
    ErrorLines::Throw<std::runtime_error>(function, message, file, line);
}

bool Inside(std::int64_t offset, std::int64_t count, std::size_t size)
{
    return offset >= 0 && count >= 0 && offset + count <= static_cast<std::int64_t>(size);
}

bool AreaInImage(std::span<const std::uint8_t> rom, const StandardMapLayout& layout)
{
    return layout.start >= 0 && layout.end > layout.start &&
           Inside(layout.start, layout.end - layout.start, rom.size());
}

// The stored pointer of map m, -1 when its entry lies outside the image.
int StoredPointer(std::span<const std::uint8_t> rom, int table, int m)
{
    const std::int64_t entry = static_cast<std::int64_t>(table) + 2 * static_cast<std::int64_t>(m);
    if (!Inside(entry, 2, rom.size()))
        return -1;
    return rom[static_cast<std::size_t>(entry)] | (rom[static_cast<std::size_t>(entry + 1)] << 8);
}

std::int64_t DataStart(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m)
{
    const int stored = StoredPointer(rom, layout.pointerTable, m);
    return stored < 0 ? -1 : static_cast<std::int64_t>(stored) + layout.pointerAdd;
}

bool InArea(std::int64_t offset, const StandardMapLayout& layout)
{
    return offset >= layout.start && offset < layout.end;
}

// Calls out(byte) for each byte of the encoding, end byte excluded. Runs cross row ends.
template <class Out>
void EncodeCells(const StandardCells& cells, Out&& out)
{
    int i = 0;
    while (i < kStandardCells) {
        const std::uint8_t t = cells[static_cast<std::size_t>(i)];
        // The run form of 0x7F would begin with 0x7F | 0x80 = 0xFF, the end byte, so each such
        // cell is written as one plain byte: five of them take five bytes.
        if (t == kStandardMaxTile) {
            out(t);
            ++i;
            continue;
        }
        int run = 1;
        // A run stops at 256, the most one count byte can express, with 0 standing for it. 300
        // cells of tile 05 become 85 00 85 2C, that is 256 + 44.
        while (run < 256 && i + run < kStandardCells && cells[static_cast<std::size_t>(i + run)] == t)
            ++run;
        i += run;
        if (run == 1) {
            out(t);
        } else if (run == 255) {
            // The count 255 would be 0xFF and end the data, so one cell goes out plain and the
            // other 254 as a run with the count 0xFE.
            out(t);
            out(static_cast<std::uint8_t>(t | kRunBit));
            out(0xFE);
        } else {
            out(static_cast<std::uint8_t>(t | kRunBit));
            out(static_cast<std::uint8_t>(run & 0xFF));
        }
    }
}

// The end of map m's stored data (one past its first 0xFF), or -1 when none lies before the
// area's end; the pointer must lead into the area.
std::int64_t StoredEnd(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, std::int64_t first)
{
    // In a stream that passed CheckStandardMap the first 0xFF is where decoding ends, be it the
    // end byte or the last run's count. The reads are not bounds-tested, so the area must lie
    // inside the image.
    for (std::int64_t p = first; p < layout.end; ++p)
        if (rom[static_cast<std::size_t>(p)] == kEnd)
            return p + 1;
    return -1;
}

} // namespace

// left holds the cells the current entry still owes, and a new entry is fetched only when it
// reaches 0. Reading is limited by the image, not by the map area.
StandardDecode DecodeStandardMap(std::span<const std::uint8_t> rom, int m, int mapOffset, int pointerAdd,
                                 std::span<std::uint8_t, kStandardCells> out)
{
    StandardDecode result;
    const int stored = StoredPointer(rom, mapOffset, m);
    if (stored < 0) {
        result.end = StandardStreamEnd::ImageEnd;
        return result;
    }
    std::int64_t p = static_cast<std::int64_t>(stored) + pointerAdd;
    const auto size = static_cast<std::int64_t>(rom.size());
    std::uint8_t tile = 0;
    bool last = false;
    for (int c = 0; c < kStandardCells; ++c) {
        if (result.left == 0) {
            if (p < 0 || p >= size) {
                result.end = StandardStreamEnd::ImageEnd;
                return result;
            }
            const std::uint8_t b = rom[static_cast<std::size_t>(p)];
            if (b < kRunBit) {
                tile = b;
                result.left = 1;
                ++p;
            } else {
                if (p + 1 >= size) {
                    result.end = StandardStreamEnd::ImageEnd;
                    return result;
                }
                const std::uint8_t n = rom[static_cast<std::size_t>(p + 1)];
                tile = static_cast<std::uint8_t>(b - kRunBit);
                result.left = n == 0 ? 256 : n;
                p += 2;
                // The stop takes effect after one more cell is written, so the bytes FF 05 store a
                // single 0x7F and return with left = 4.
                if (b == kEnd)
                    result.end = StandardStreamEnd::EndByte, last = true;
                else if (n == kEnd)
                    result.end = StandardStreamEnd::CountFF, last = true;
            }
        }
        out[static_cast<std::size_t>(c)] = tile;
        --result.left;
        result.cells = c + 1;
        if (last)
            return result;
    }
    // left can still be above 0 here: a run of 10 starting at cell 4,090 writes 6 cells and leaves
    // 4.
    result.end = StandardStreamEnd::Complete;
    return result;
}

int DecodeStandardMap(CVarnholdProject& project, int m, int mapOffset, int pointerAdd, std::uint8_t* out)
{
    return DecodeStandardMap(project.ROM, m, mapOffset, pointerAdd,
                             std::span<std::uint8_t, kStandardCells>(out, kStandardCells))
        .left;
}

// Walks the entries like the decoder but stores no cells and stops at the area's end. The area and
// pointer tests come first because the walk indexes rom without testing its size.
std::string CheckStandardMap(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m)
{
    const std::string head = Format("Standard map %d: ", m);
    if (!AreaInImage(rom, layout))
        return head + Format("the map area [0x%X, 0x%X) lies outside the ROM image.", layout.start, layout.end);
    const int stored = StoredPointer(rom, layout.pointerTable, m);
    if (stored < 0)
        return head + Format("its pointer at 0x%X lies outside the ROM image.", layout.pointerTable + 2 * m);
    const std::int64_t first = static_cast<std::int64_t>(stored) + layout.pointerAdd;
    if (!InArea(first, layout))
        return head + Format("the pointer 0x%04X leads to offset 0x%llX, outside the map area [0x%X, 0x%X).", stored,
                             static_cast<long long>(first), layout.start, layout.end);
    std::int64_t p = first;
    int c = 0;
    const auto unended = [&] {
        return head +
               Format("the data reach the end of the map area at 0x%X unended (%d cells decoded).", layout.end, c);
    };
    while (c < kStandardCells) {
        if (p >= layout.end)
            return unended();
        const std::uint8_t b = rom[static_cast<std::size_t>(p)];
        // Must come before the run handling below, which would take 0xFF as a run of tile 0x7F.
        if (b == kEnd)
            return head + Format("the data end at offset 0x%llX after %d cells; a map has 4,096.",
                                 static_cast<long long>(p), c);
        if (b < kRunBit) {
            ++c;
            ++p;
            continue;
        }
        if (p + 1 >= layout.end)
            return unended();
        const std::uint8_t n = rom[static_cast<std::size_t>(p + 1)];
        if (n == kEnd) {
            // the game's decoder stops after this run's first cell
            if (c + 1 < kStandardCells)
                return head + Format("the run at offset 0x%llX has the count 0xFF, which ends the data after %d "
                                     "cells; a map has 4,096.",
                                     static_cast<long long>(p), c + 1);
            // Reached only when this run starts at cell 4,095. Its count byte then doubles as the
            // end byte, so no other 0xFF is looked for.
            return {};
        }
        const int run = n == 0 ? 256 : n;
        if (c + run > kStandardCells)
            return head + Format("the run of %d cells at offset 0x%llX goes past the map's last cell (it starts at "
                                 "cell %d).",
                                 run, static_cast<long long>(p), c);
        c += run;
        p += 2;
    }
    if (p >= layout.end)
        return unended();
    // StoredEnd takes the first 0xFF it meets, so without one right here it would count the bytes
    // that follow as part of this map.
    if (rom[static_cast<std::size_t>(p)] != kEnd)
        return head + Format("the data have no end byte behind the map's last cell (offset 0x%llX holds 0x%02X).",
                             static_cast<long long>(p), rom[static_cast<std::size_t>(p)]);
    return {};
}

void ReadStandardMap(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m, StandardCells& out)
{
    const std::string wrong = CheckStandardMap(rom, layout, m);
    if (!wrong.empty())
        Fail("Maps::ReadStandardMap", wrong);
    // The passed check means all 4,096 cells get written, so the decode result can be ignored; a
    // refusal leaves out unchanged.
    DecodeStandardMap(rom, m, layout.pointerTable, layout.pointerAdd, out);
}

int StoredStandardMapSize(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int m)
{
    if (!AreaInImage(rom, layout))
        return 0;
    const std::int64_t first = DataStart(rom, layout, m);
    if (!InArea(first, layout))
        return 0;
    const std::int64_t end = StoredEnd(rom, layout, first);
    return static_cast<int>((end < 0 ? layout.end : end) - first);
}

int EncodedStandardMapSize(const StandardCells& cells)
{
    int size = 0;
    EncodeCells(cells, [&size](std::uint8_t) { ++size; });
    return size;
}

std::vector<std::uint8_t> EncodeStandardMap(const StandardCells& cells)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(EncodedStandardMapSize(cells)) + 1);
    EncodeCells(cells, [&out](std::uint8_t b) { out.push_back(b); });
    out.push_back(kEnd);
    return out;
}

int StandardFreeBytes(std::span<const std::uint8_t> rom, const StandardMapLayout& layout, int current,
                      const StandardCells* cells)
{
    std::int64_t free = static_cast<std::int64_t>(layout.end) - layout.start;
    // Gaps between maps count as free too. The total drops below 0 when the maps need more than
    // the area holds, which CompressStandardMap tests. The + 1 is the end byte, which stored sizes
    // already include.
    for (int m = 0; m < layout.count; ++m)
        free -= (m == current && cells) ? EncodedStandardMapSize(*cells) + 1 : StoredStandardMapSize(rom, layout, m);
    return static_cast<int>(std::clamp<std::int64_t>(free, INT32_MIN, INT32_MAX));
}

void CompressStandardMap(std::span<std::uint8_t> rom, const StandardMapLayout& layout, int m,
                         const StandardCells& cells)
{
    static constexpr char kFunction[] = "Maps::CompressStandardMap";
    // Tiles from 0x80 up would be read back as run entries, so they are refused before anything is
    // measured or encoded.
    for (int i = 0; i < kStandardCells; ++i)
        if (cells[static_cast<std::size_t>(i)] > kStandardMaxTile)
            Fail(kFunction, Format("Cell %X,%X of standard map %d holds %02X; map tiles are 00 to 7F.",
                                   i % kStandardSide, i / kStandardSide, m, cells[static_cast<std::size_t>(i)]));
    if (m < 0 || m >= layout.count)
        Fail(kFunction, Format("There is no standard map %d.", m));
    const std::int64_t tableEnd = static_cast<std::int64_t>(layout.pointerTable) + 2 * layout.count;
    // The area's bytes get shifted and the table's entries rewritten, so the two must not overlap.
    // A table that ends exactly at start, or begins exactly at end, is accepted.
    if (!Inside(layout.pointerTable, 2 * layout.count, rom.size()) ||
        (layout.pointerTable < layout.end && tableEnd > layout.start))
        Fail(kFunction, Format("The standard map pointer table [0x%X, 0x%llX) lies outside the ROM image or overlaps "
                               "the map area [0x%X, 0x%X). Nothing was saved.",
                               layout.pointerTable, static_cast<long long>(tableEnd), layout.start, layout.end));
    // Every map must be a stream the editor can take: the moving below relies on the end bytes.
    for (int k = 0; k < layout.count; ++k) {
        // Once this has passed, DataStart and StoredEnd give real offsets for every map, so their
        // -1 results need no handling below.
        const std::string wrong = CheckStandardMap(rom, layout, k);
        if (!wrong.empty())
            Fail(kFunction, wrong);
    }
    if (StandardFreeBytes(rom, layout, m, &cells) < 0)
        Fail(kFunction, "Not enough KAB to store map data.");

    const std::int64_t start = DataStart(rom, layout, m);
    const std::int64_t oldEnd = StoredEnd(rom, layout, start); // one past the old end byte
    const int S = EncodedStandardMapSize(cells);
    // The change in stream length, end bytes left out on both sides: with start 0x1000, oldEnd
    // 0x1065 and S = 110, the old stream had 100 bytes and d is 10.
    const std::int64_t d = static_cast<std::int64_t>(S) - (oldEnd - 1 - start);

    // The pointer correction goes by table order: the maps behind m must be exactly the later ones.
    std::int64_t usedEnd = oldEnd;
    for (int k = 0; k < layout.count; ++k) {
        if (k == m)
            continue;
        const std::int64_t s = DataStart(rom, layout, k);
        const std::int64_t e = StoredEnd(rom, layout, s);
        usedEnd = std::max(usedEnd, e);
        // Later maps get d added to their pointers, so their data must start at or behind oldEnd,
        // where the bytes move.
        if (k > m && s < oldEnd)
            Fail(kFunction, Format("Standard map %d lies before map %d or shares its data; the later maps' pointers "
                                   "cannot be corrected. Nothing was saved.",
                                   k, m));
        // Earlier maps keep their pointers, so one that starts in the moving part would be left
        // pointing at the wrong bytes.
        if (k < m && s >= oldEnd)
            Fail(kFunction, Format("Standard map %d lies behind map %d but comes before it in the map table; its "
                                   "pointer cannot be corrected. Nothing was saved.",
                                   k, m));
    }
    // Growing pushes the last d bytes out of the area. The free total cannot replace this test
    // because it also counts gaps between maps: with end 0x2000 and d = 10, no map may end past
    // 0x1FF6.
    if (d > 0 && usedEnd > layout.end - d)
        Fail(kFunction, Format("The last %lld bytes of the map area are in use; map %d cannot grow into them. Nothing "
                               "was saved.",
                               static_cast<long long>(d), m));

    // The game reads each map from one bank: neither the edited map nor a moved one may cross a
    // bank start. The end byte is not read by the game.
    const auto crossing = [&](std::int64_t a, std::int64_t size) -> std::int64_t {
        if (layout.bankSize <= 0 || size <= 0)
            return -1;
        const std::int64_t last = a + size - 1;
        // With bankBase 0x10 and bankSize 0x4000, 10 bytes at 0x400C end at 0x4015: banks 0 and 1,
        // so the boundary 0x4010 is returned.
        const std::int64_t bankOfFirst = (a - layout.bankBase) / layout.bankSize;
        const std::int64_t bankOfLast = (last - layout.bankBase) / layout.bankSize;
        if (a < layout.bankBase || bankOfFirst == bankOfLast)
            return -1;
        return layout.bankBase + (bankOfFirst + 1) * layout.bankSize;
    };
    const auto refuseCrossing = [&](int k, std::int64_t a, std::int64_t size) {
        const std::int64_t at = crossing(a, size);
        if (at >= 0)
            Fail(kFunction, Format("Standard map %d would cross the bank boundary at 0x%llX; nothing was saved.", k,
                                   static_cast<long long>(at)));
    };
    refuseCrossing(m, start, S);
    std::vector<std::uint16_t> pointers(static_cast<std::size_t>(layout.count));
    for (int k = m + 1; k < layout.count && d != 0; ++k) {
        const std::int64_t s = DataStart(rom, layout, k);
        refuseCrossing(k, s + d, StoredEnd(rom, layout, s) - 1 - s);
        // pointerAdd is the same for all maps, so data moved by d needs its stored pointer moved
        // by d. The values are kept aside because a later map may still be refused.
        const std::int64_t moved = StoredPointer(rom, layout.pointerTable, k) + d;
        if (moved < 0 || moved > 0xFFFF)
            Fail(kFunction, Format("The pointer of standard map %d would not fit in 16 bits. Nothing was saved.", k));
        pointers[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(moved);
    }

    // Nothing can refuse any more. Move the bytes behind the old end byte, then write the stream.
    const auto at = [&](std::int64_t j) { return rom.begin() + static_cast<std::ptrdiff_t>(j); };
    if (d > 0) {
        // Source and target overlap with the target further right, so copying starts from the last
        // byte; a forward copy would overwrite bytes not yet moved.
        std::copy_backward(at(oldEnd), at(layout.end - d), at(layout.end));
    } else if (d < 0) {
        std::copy(at(oldEnd), at(layout.end), at(oldEnd + d));
        std::fill(at(layout.end + d), at(layout.end), std::uint8_t{0});
    }
    for (int k = m + 1; k < layout.count && d != 0; ++k) {
        const auto entry = static_cast<std::size_t>(layout.pointerTable + 2 * k);
        rom[entry] = pointers[static_cast<std::size_t>(k)] & 0xFF;
        rom[entry + 1] = pointers[static_cast<std::size_t>(k)] >> 8;
    }
    std::int64_t w = start;
    EncodeCells(cells, [&](std::uint8_t b) { rom[static_cast<std::size_t>(w++)] = b; });
    // w is now start + S, which equals oldEnd + d - 1, the byte just before the moved data, so the
    // end byte does not touch the next map.
    rom[static_cast<std::size_t>(w)] = kEnd;
}

} // namespace Maps
