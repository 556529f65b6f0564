/*
 * Converts between a 256 by 256 grid of tile bytes and a pointer table with run-length coded rows.
 * Decoding follows one pointer per row; encoding stores each distinct row once and lets identical
 * rows share its pointer. Both build their result in local buffers and copy it out after the last
 * check, so a thrown error leaves the target as it was. The size functions use the same row
 * encoder as the save, which keeps the free-byte figure in step with what a save needs.
 */
#include "editors/maps/OverworldCodec.h"

#include "core/error_lines.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Maps {

namespace {

constexpr std::uint8_t kEnd = 0xFF;
constexpr std::uint8_t kRunBit = 0x80;

template <class... Args>
std::string Format(const char* format, Args... args)
{
    // Text longer than 255 characters is cut off by snprintf, so messages must stay short to
    // arrive whole.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Logs at the caller's place, as ErrorLines::Throw does.
[[noreturn]] void Fail(const char* function, const std::string& message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
{
    ErrorLines::Throw<std::runtime_error>(function, message, file, line);
}

// An offset in the reports: "0x20F", or "-0x100" before the image.
std::string Hex(std::int64_t v)
{
    return Format("%s0x%llX", v < 0 ? "-" : "", static_cast<unsigned long long>(v < 0 ? -v : v));
}

bool Inside(std::int64_t offset, std::int64_t count, std::size_t size)
{
    // The sum is made in 64 bits, so an offset near the 32-bit limit does not wrap around and
    // pass.
    return offset >= 0 && count >= 0 && offset + count <= static_cast<std::int64_t>(size);
}

std::span<const std::uint8_t, kOverworldSide> Row(const OverworldCells& cells, int y)
{
    return std::span<const std::uint8_t, kOverworldSide>(cells.data() + y * kOverworldSide, kOverworldSide);
}

// Calls out(byte) for each byte of the row's encoding, end byte included: 0x7F always alone
// (its run code would be the end byte), a run of 255 as 254 and a literal (the count 0xFF ends a
// row), a run of 256 with the count 0.
template <class Out>
void EncodeRow(std::span<const std::uint8_t, kOverworldSide> row, Out&& out)
{
    int x = 0;
    while (x < kOverworldSide) {
        const std::uint8_t t = row[static_cast<std::size_t>(x)];
        if (t == kOverworldMaxTile) {
            out(t);
            ++x;
            continue;
        }
        // The scan stops at the row's end, so a run is 1 to 256 cells long and never carries over
        // into the next row.
        int run = 1;
        while (x + run < kOverworldSide && row[static_cast<std::size_t>(x + run)] == t)
            ++run;
        x += run;
        if (run == 1) {
            out(t);
        } else if (run == 255) {
            // 255 cells of tile 5 become 0x85 0xFE 0x05: a run of 254, then one literal cell.
            out(static_cast<std::uint8_t>(t | kRunBit));
            out(0xFE);
            out(t);
        } else {
            // Three cells of tile 5 become 0x85 0x03. A whole row of one tile has the run 256,
            // whose low byte is 0; the decoder reads that count back as 256.
            out(static_cast<std::uint8_t>(t | kRunBit));
            out(static_cast<std::uint8_t>(run & 0xFF));
        }
    }
    // The end byte is written even though the decoder stops by itself after 256 cells, so it
    // counts towards the size of each stored row.
    out(kEnd);
}

int RowSize(std::span<const std::uint8_t, kOverworldSide> row)
{
    int size = 0;
    EncodeRow(row, [&size](std::uint8_t) { ++size; });
    return size;
}

} // namespace

// Gives each row the number of the first row with the same cells, its own number if there is none
// before it. If rows 0, 4 and 9 are alike, all three get 0.
std::array<int, kOverworldSide> SharedOverworldRows(const OverworldCells& cells)
{
    // The hash only finds the candidate; equal views compare all 256 bytes, and the first row with
    // these cells is the one kept, so sharing follows the first identical earlier row.
    std::unordered_map<std::string_view, int> first;
    first.reserve(kOverworldSide * 2);
    std::array<int, kOverworldSide> shared{};
    for (int y = 0; y < kOverworldSide; ++y) {
        const std::string_view key(reinterpret_cast<const char*>(cells.data()) + y * kOverworldSide, kOverworldSide);
        // try_emplace leaves an existing entry alone, so the number returned is never greater than
        // y; EncodeOverworldMap depends on that.
        shared[static_cast<std::size_t>(y)] = first.try_emplace(key, y).first->second;
    }
    return shared;
}

void DecodeOverworldMap(std::span<const std::uint8_t> rom, const OverworldLayout& layout, OverworldCells& cells)
{
    static constexpr char kFunction[] = "Maps::DecodeOverworldMap";
    if (!Inside(layout.pointerTable, 2 * kOverworldSide, rom.size()))
        Fail(kFunction,
             Format("The overworld row pointer table at 0x%X lies outside the ROM image.", layout.pointerTable));
    if (layout.start < 0 || layout.end <= layout.start || !Inside(layout.start, layout.end - layout.start, rom.size()))
        Fail(kFunction,
             Format("The overworld map area [0x%X, 0x%X) lies outside the ROM image.", layout.start, layout.end));
    // Starts as all zeros, which is what gives tile 0 to the cells behind an early end byte.
    OverworldCells out{};
    for (int y = 0; y < kOverworldSide; ++y) {
        const std::size_t entry = static_cast<std::size_t>(layout.pointerTable + 2 * y);
        // The pointer is stored low byte first, and pointerAdd turns it into an image offset: with
        // a pointerAdd of -0x4000, a stored 0x8030 leads to 0x4030.
        const int stored = rom[entry] | (rom[entry + 1] << 8);
        const std::int64_t first = static_cast<std::int64_t>(stored) + layout.pointerAdd;
        if (first < layout.start || first >= layout.end)
            Fail(kFunction, Format("Overworld row %d: the row pointer 0x%04X leads to offset %s, outside the map "
                                   "area [0x%X, 0x%X).",
                                   y, stored, Hex(first).c_str(), layout.start, layout.end));
        std::int64_t p = first;
        std::uint8_t* row = out.data() + y * kOverworldSide;
        int x = 0;
        while (x < kOverworldSide) {
            // Reads are bounded by the map area rather than by the image, so a row without an end
            // cannot run on into whatever follows the area.
            if (p >= layout.end)
                Fail(kFunction, Format("Overworld row %d: the row is still open at the end of the map area (offset "
                                       "0x%llX, %d cells decoded).",
                                       y, static_cast<long long>(p), x));
            const std::uint8_t b = rom[static_cast<std::size_t>(p)];
            if (b < kRunBit) {
                row[x++] = b;
                ++p;
                continue;
            }
            if (b == kEnd)
                break; // the rest of the row stays tile 0
            if (p + 1 >= layout.end)
                Fail(kFunction, Format("Overworld row %d: the run code at offset 0x%llX has no count before the end "
                                       "of the map area.",
                                       y, static_cast<long long>(p)));
            const std::uint8_t n = rom[static_cast<std::size_t>(p + 1)];
            // A count of 0xFF also ends the row, and the run's tile is then not written at all.
            // This is why the encoder has to split a run of 255.
            if (n == kEnd)
                break;
            const int run = n == 0 ? 256 : n;
            // Checked before the fill, which would otherwise write into the next row or, in row
            // 255, past the array.
            if (x + run > kOverworldSide)
                Fail(kFunction, Format("Overworld row %d: the run of %d cells at offset 0x%llX goes past the row's "
                                       "256th cell (it starts at cell %d).",
                                       y, run, static_cast<long long>(p), x));
            // The end byte was handled above, so b is 0x80 to 0xFE here and the tile 0x00 to 0x7E.
            std::fill(row + x, row + x + run, static_cast<std::uint8_t>(b - kRunBit));
            x += run;
            p += 2;
        }
    }
    cells = out;
}

int EncodedOverworldSize(const OverworldCells& cells)
{
    const auto shared = SharedOverworldRows(cells);
    int size = 0;
    // A row costs bytes only where it first appears; repeats need just their pointer, which lies
    // in the table and is not counted.
    for (int y = 0; y < kOverworldSide; ++y)
        if (shared[static_cast<std::size_t>(y)] == y)
            size += RowSize(Row(cells, y));
    return size;
}

// Zero means the map fits exactly; a negative result is the number of bytes by which it is too
// large, and EncodeOverworldMap then refuses it.
int OverworldFreeBytes(const OverworldCells& cells, const OverworldLayout& layout)
{
    return (layout.end - layout.start) - EncodedOverworldSize(cells);
}

std::vector<std::uint8_t> EncodeOverworldRow(std::span<const std::uint8_t, kOverworldSide> row)
{
    std::vector<std::uint8_t> out;
    EncodeRow(row, [&out](std::uint8_t b) { out.push_back(b); });
    return out;
}

void EncodeOverworldMap(std::span<std::uint8_t> rom, const OverworldLayout& layout, const OverworldCells& cells)
{
    static constexpr char kFunction[] = "Maps::EncodeOverworldMap";
    // A tile above 0x7F already has the run bit set and would be read back as a run code or an end
    // byte, so it is refused before anything is encoded.
    for (int i = 0; i < kOverworldCells; ++i)
        if (cells[static_cast<std::size_t>(i)] > kOverworldMaxTile)
            Fail(kFunction, Format("Cell %X,%X holds %02X; overworld tiles are 00 to 7F. Did not save the map.",
                                   i % kOverworldSide, i / kOverworldSide, cells[static_cast<std::size_t>(i)]));
    if (layout.start < 0 || layout.end <= layout.start || !Inside(layout.start, layout.end - layout.start, rom.size()))
        Fail(kFunction,
             Format("The overworld map area [0x%X, 0x%X) lies outside the ROM image.", layout.start, layout.end));
    const std::int64_t tableEnd = static_cast<std::int64_t>(layout.pointerTable) + 2 * kOverworldSide;
    if (!Inside(layout.pointerTable, 2 * kOverworldSide, rom.size()))
        Fail(kFunction,
             Format("The overworld row pointer table at 0x%X lies outside the ROM image.", layout.pointerTable));
    // Both ranges exclude their end, so a table that ends exactly where the map area starts is
    // accepted. With an overlap, the pointers written last would overwrite row data.
    if (layout.pointerTable < layout.end && tableEnd > layout.start)
        Fail(kFunction, Format("The overworld row pointer table [0x%X, 0x%llX) overlaps the map area [0x%X, 0x%X).",
                               layout.pointerTable, static_cast<long long>(tableEnd), layout.start, layout.end));

    // Everything is laid out first; the image changes only once nothing can refuse.
    const auto shared = SharedOverworldRows(cells);
    std::vector<std::uint8_t> body;
    body.reserve(static_cast<std::size_t>(layout.end - layout.start));
    std::array<std::uint16_t, kOverworldSide> pointers{};
    for (int y = 0; y < kOverworldSide; ++y) {
        const int j = shared[static_cast<std::size_t>(y)];
        if (j != y) {
            // j is smaller than y here, so its pointer has already been filled in.
            pointers[static_cast<std::size_t>(y)] = pointers[static_cast<std::size_t>(j)];
            continue;
        }
        // The reverse of the decoder's step: with the area at 0x4000, 0x30 bytes laid out so far
        // and a pointerAdd of -0x4000, the row starts at 0x4030 and its pointer is 0x8030.
        const std::int64_t stored =
            static_cast<std::int64_t>(layout.start) + static_cast<std::int64_t>(body.size()) - layout.pointerAdd;
        if (stored < 0 || stored > 0xFFFF)
            Fail(kFunction, Format("Overworld row %d would start at offset 0x%llX, whose pointer %s0x%llX does not "
                                   "fit in 16 bits. Did not save the map.",
                                   y, static_cast<long long>(layout.start + static_cast<std::int64_t>(body.size())),
                                   stored < 0 ? "-" : "", static_cast<long long>(stored < 0 ? -stored : stored)));
        pointers[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(stored);
        EncodeRow(Row(cells, y), [&body](std::uint8_t b) { body.push_back(b); });
    }
    // The body may grow beyond the reserved size while rows are added; only the total decides
    // whether the map fits.
    if (static_cast<std::int64_t>(body.size()) > layout.end - layout.start)
        Fail(kFunction, "Map is too complex to save.\nDid not save to ROM.");

    // Bytes between the new data and the end of the area keep their old values; no row pointer
    // leads to them.
    std::copy(body.begin(), body.end(), rom.begin() + layout.start);
    for (int y = 0; y < kOverworldSide; ++y) {
        rom[static_cast<std::size_t>(layout.pointerTable + 2 * y)] = pointers[static_cast<std::size_t>(y)] & 0xFF;
        rom[static_cast<std::size_t>(layout.pointerTable + 2 * y + 1)] = pointers[static_cast<std::size_t>(y)] >> 8;
    }
}

// Returns the message instead of throwing; an empty string means the dump can be used. Only the
// first bad cell is reported, column before row and in hexadecimal: byte 0x1234 is cell 34,12.
std::string CheckOverworldDump(std::span<const std::uint8_t> dump)
{
    if (dump.size() != static_cast<std::size_t>(kOverworldCells))
        return Format("Error loading map: the file holds %zu bytes, a map dump exactly 65,536.", dump.size());
    for (std::size_t i = 0; i < dump.size(); ++i)
        if (dump[i] > kOverworldMaxTile)
            return Format("Error loading map: cell %X,%X holds %02X; overworld tiles are 00 to 7F.",
                          static_cast<unsigned>(i % kOverworldSide), static_cast<unsigned>(i / kOverworldSide),
                          dump[i]);
    return {};
}

} // namespace Maps
