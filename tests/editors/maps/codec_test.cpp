// The overworld codec over small synthetic images: row encodings and decodings of every form, row
// sharing, the free-byte count at the edge of the area, the encoder's refusals and the decoder's
// reports of corrupt rows, none of which reads or writes outside the image.
#include "editors/maps/OverworldCodec.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Maps;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A small image: pointer table at 0x10, rows from 0x210 to 0x2210, adder -0x100 (stored pointers
// are offsets + 0x100, as the game's bank pointers are offsets moved by a constant).
constexpr int kTable = 0x10, kStart = 0x210, kEnd = 0x2210, kAdd = -0x100, kImage = 0x2300;
// The 256 two-byte pointers fill 0x10 to 0x20F, so the table ends right where the rows begin. The
// palette at 0x2280 lies behind the rows' end but still inside the 0x2300-byte image, which lets a
// test notice a write there.
const OverworldLayout kLayout{kTable, kAdd, kStart, kEnd, 0x2280};

std::unique_ptr<OverworldCells> Filled(std::uint8_t tile)
{
    auto cells = std::make_unique<OverworldCells>();
    cells->fill(tile);
    return cells;
}

// Every row points at `rowAt`, which holds `data`.
Bytes ImageWithRow(const Bytes& data, int rowAt = kStart)
{
    // The filler EE has bit 7 set, so a decoder that ran past `data` would take it for a run code
    // of tile 6E and produce cells no case expects.
    Bytes rom(kImage, 0xEE);
    std::copy(data.begin(), data.end(), rom.begin() + rowAt);
    for (int r = 0; r < 256; ++r) {
        // Subtracting the negative adder gives the stored form: a row at 0x210 is stored as 0x310,
        // low byte 10 first, then 03. The decoder adds kAdd to get back to 0x210.
        const int stored = rowAt - kAdd;
        rom[static_cast<std::size_t>(kTable + 2 * r)] = stored & 0xFF;
        rom[static_cast<std::size_t>(kTable + 2 * r + 1)] = stored >> 8;
    }
    return rom;
}

// Expands pairs of tile and count into plain cells. The counts are not checked here; a caller that
// needs a whole row has to make them add up to 256.
Bytes Row(std::initializer_list<std::pair<int, int>> runs)
{
    Bytes row;
    for (auto [tile, count] : runs)
        row.insert(row.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(tile));
    return row;
}

// One row in both forms, so a single case serves the encoder and the decoder. `encoded` includes
// the end byte FF.
struct RowCase {
    std::string name;
    Bytes cells; // 256
    Bytes encoded;
};

class RowEncoding : public ::testing::TestWithParam<RowCase> {};

// The encoder has to give exactly the listed bytes, not merely bytes that decode to the same
// cells, because the form chosen decides how much space a map takes.
TEST_P(RowEncoding, EncodesAndDecodesBack)
{
    const RowCase& c = GetParam();
    // The span below has a fixed extent of 256 and would reach past a shorter vector, so a
    // mistyped case has to stop here.
    ASSERT_EQ(c.cells.size(), 256u);
    EXPECT_EQ(EncodeOverworldRow(std::span<const std::uint8_t, 256>(c.cells.data(), 256)), c.encoded);
    const Bytes rom = ImageWithRow(c.encoded);
    OverworldCells cells;
    DecodeOverworldMap(rom, kLayout, cells);
    EXPECT_TRUE(std::equal(c.cells.begin(), c.cells.end(), cells.begin()));
    // All 256 pointers lead to the same bytes, so the last row must equal the first. This shows
    // that the decoder went through the table to its end.
    EXPECT_TRUE(std::equal(c.cells.begin(), c.cells.end(), cells.begin() + 255 * 256));
}

// The encoded form of 6, 5, 6, 5 and so on. No two neighbours are equal, so each cell stays a
// literal and the row takes 256 + 1 = 257 bytes.
Bytes Alternating()
{
    Bytes row;
    for (int i = 0; i < 256; ++i)
        row.push_back(static_cast<std::uint8_t>(i % 2 ? 5 : 6));
    Bytes enc = row;
    enc.push_back(0xFF);
    return enc;
}

// A byte below 80 is one literal cell. A byte with bit 7 set is a run of the tile in its low seven
// bits, with the count in the next byte and 00 meaning 256; FF ends the row. Tile 7F therefore has
// no run form, since 7F with bit 7 set is FF. A count of FF would also end the row, so 254 is the
// longest run below 256: 255 cells of 3 become 83 FE for 254 cells and a literal 03.
const RowCase kRows[] = {
    {"256 equal tiles as one run of count 0", Row({{0x12, 256}}), {0x92, 0x00, 0xFF}},
    {"256 cells of 7F as literals", Row({{0x7F, 256}}),
     [] {
         Bytes b(256, 0x7F);
         b.push_back(0xFF);
         return b;
     }()},
    {"a run of 255 as 254 and a literal", Row({{3, 255}, {4, 1}}), {0x83, 0xFE, 0x03, 0x04, 0xFF}},
    {"a run of 254", Row({{9, 254}, {1, 2}}), {0x89, 0xFE, 0x81, 0x02, 0xFF}},
    {"a run of 2 and single tiles", Row({{1, 1}, {2, 2}, {0, 253}}), {0x01, 0x82, 0x02, 0x80, 0xFD, 0xFF}},
    {"alternating tiles",
     [] {
         Bytes r;
         for (int i = 0; i < 256; ++i)
             r.push_back(static_cast<std::uint8_t>(i % 2 ? 5 : 6));
         return r;
     }(),
     Alternating()},
};
INSTANTIATE_TEST_SUITE_P(Rows, RowEncoding, ::testing::ValuesIn(kRows), TestSupport::RowNameOf<&RowCase::name>());

// Rows in forms that the encoding cases above do not produce but that the decoder has to accept:
// ended before the 256th cell, or full without an end byte.
struct DecodeCase {
    std::string name;
    Bytes data;
    Bytes cells; // the row's first cells; the rest are 0
};

class RowDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RowDecoding, EndsEarlyWithTileZero)
{
    const DecodeCase& c = GetParam();
    OverworldCells cells;
    DecodeOverworldMap(ImageWithRow(c.data), kLayout, cells);
    // Padding with 0 states the rule for a row that ends early: {1, 2} is expected as 1, 2 and 254
    // zeros. A case that lists all 256 cells is left as it is.
    Bytes expect = c.cells;
    expect.resize(256, 0);
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), cells.begin()));
}

// In the third case 83 04 gives four cells of 3; then 90 announces a run of tile 10, but its count
// FF ends the row and no cell of 10 appears. In the last case 81 00 fills the row with 256 cells,
// so decoding stops before 55 although no FF has come.
const DecodeCase kDecodes[] = {
    {"a run code with the count FF ends the row", {0x85, 0xFF}, {}},
    {"two literals then the end byte", {0x01, 0x02, 0xFF}, {1, 2}},
    {"a run then a count FF", {0x83, 0x04, 0x90, 0xFF}, {3, 3, 3, 3}},
    {"the bytes after the 256th cell are not read", {0x81, 0x00, 0x55}, Row({{1, 256}})},
};
INSTANTIATE_TEST_SUITE_P(Rows, RowDecoding, ::testing::ValuesIn(kDecodes), TestSupport::RowNameOf<&DecodeCase::name>());

struct CorruptCase {
    std::string name;
    int pointerAt; // offset the pointers of every row lead to
    Bytes data;
    std::string text; // the start of the report
};

class CorruptImage : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptImage, EndsTheDecodeWithTheRowAndTheOffset)
{
    const CorruptCase& c = GetParam();
    Bytes rom(kImage, 0);
    // The pointer itself is stored unclamped; clamping applies to where the data is put, so that
    // the copy stays inside the image whatever offset a case names.
    const int at = std::clamp(c.pointerAt, 0, kImage - static_cast<int>(c.data.size()));
    std::copy(c.data.begin(), c.data.end(), rom.begin() + at);
    // The table is written after the data and wins where they overlap. For the row at 0x20F, the
    // table's last byte, the 81 is replaced by 03, the high byte of 0x030F. The pointer has to be
    // refused before the row is read, so this does not change the report.
    for (int r = 0; r < 256; ++r) {
        const int stored = c.pointerAt - kAdd;
        rom[static_cast<std::size_t>(kTable + 2 * r)] = stored & 0xFF;
        rom[static_cast<std::size_t>(kTable + 2 * r + 1)] = (stored >> 8) & 0xFF;
    }
    // a shorter image ends right behind the area, so that a read past END would leave it
    rom.resize(kEnd);
    auto cells = Filled(9);
    try {
        DecodeOverworldMap(rom, kLayout, *cells);
        FAIL() << "decoded";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // prefix test. The cases may leave out the end of a long message.
        EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
    // Two of the cases decode good cells before they fail, starting with a literal 01. Cell 0
    // would then hold 1 if the decoder wrote into the caller's map as it went along.
    EXPECT_EQ((*cells)[0], 9) << "the map buffer is left as it was";
}

// END is exclusive: 0x220F is the last usable offset and a pointer to 0x2210 is already outside.
// In the overlong run, 01 takes the first cell and the 256 cells of 82 00 would make 257. In the
// last two cases the data stops at 0x220F, so the next literal or the count would have to come
// from 0x2210.
const CorruptCase kCorrupt[] = {
    {"pointer below START",
     kStart - 1,
     {0x81, 0x00, 0xFF},
     "Overworld row 0: the row pointer 0x030F leads to offset 0x20F, outside the map area [0x210, 0x2210)."},
    {"pointer at END", kEnd, {}, "Overworld row 0: the row pointer 0x2310 leads to offset 0x2210, outside"},
    {"pointer into the pointer table", kTable + 4, {}, "Overworld row 0: the row pointer 0x0114 leads to offset 0x14"},
    {"a run past the 256th cell",
     kStart,
     {0x01, 0x82, 0x00, 0xFF},
     "Overworld row 0: the run of 256 cells at offset 0x211 goes past the row's 256th cell"},
    {"literals running into END",
     kEnd - 3,
     {0x01, 0x02, 0x03},
     "Overworld row 0: the row is still open at the end of the map area (offset 0x2210, 3 cells decoded)."},
    {"a run code whose count would lie at END",
     kEnd - 1,
     {0x85},
     "Overworld row 0: the run code at offset 0x220F has no count before the end of the map area."},
};
INSTANTIATE_TEST_SUITE_P(Reports, CorruptImage, ::testing::ValuesIn(kCorrupt),
                         TestSupport::RowNameOf<&CorruptCase::name>());

TEST(OverworldCodec, ATableOutsideTheImageIsReportedNotRead)
{
    const Bytes rom(0x300, 0);
    OverworldCells cells;
    EXPECT_THROW(DecodeOverworldMap(rom, kLayout, cells), std::runtime_error);
    OverworldLayout table = kLayout;
    table.pointerTable = 0x2F0;
    EXPECT_THROW(DecodeOverworldMap(Bytes(kImage, 0), table, cells), std::runtime_error);
}

// A map of all-equal rows needs one row's bytes and every pointer holds the same value.
TEST(OverworldCodec, EqualRowsShareOneEncoding)
{
    const auto cells = Filled(0x21);
    // A1 is tile 21 with bit 7 set, 00 is the count of 256 and FF ends the row. The other 255 rows
    // add nothing, as they are equal to row 0.
    EXPECT_EQ(EncodedOverworldSize(*cells), 3);
    Bytes rom(kImage, 0xEE);
    EncodeOverworldMap(rom, kLayout, *cells);
    // The fourth byte is still the filler EE, so the encoder wrote one row and stopped.
    EXPECT_EQ(Bytes(rom.begin() + kStart, rom.begin() + kStart + 4), (Bytes{0xA1, 0x00, 0xFF, 0xEE}));
    for (int r = 0; r < 256; ++r) {
        EXPECT_EQ(rom[static_cast<std::size_t>(kTable + 2 * r)], (kStart - kAdd) & 0xFF);
        EXPECT_EQ(rom[static_cast<std::size_t>(kTable + 2 * r + 1)], (kStart - kAdd) >> 8);
    }
    EXPECT_EQ(rom[kLayout.palette], 0xEE) << "the palette is the editor's to write";
}

// Rows equal to an earlier one take the pointer of the first such row, whatever lies between.
TEST(OverworldCodec, ARowTakesThePointerOfTheFirstIdenticalEarlierRow)
{
    auto cells = Filled(1);
    for (int x = 0; x < 256; ++x) {
        (*cells)[static_cast<std::size_t>(1 * 256 + x)] = 2;
        (*cells)[static_cast<std::size_t>(3 * 256 + x)] = 2;
        (*cells)[static_cast<std::size_t>(2 * 256 + x)] = 3;
    }
    // The result gives for a row the index of the first row with the same cells, which is its own
    // index when no earlier row matches. Rows 1 and 3 hold tile 2, row 2 holds 3 and the others 1,
    // so row 3 gives 1 and row 200 gives 0.
    const auto shared = SharedOverworldRows(*cells);
    EXPECT_EQ(shared[0], 0);
    EXPECT_EQ(shared[1], 1);
    EXPECT_EQ(shared[2], 2);
    EXPECT_EQ(shared[3], 1);
    EXPECT_EQ(shared[200], 0);
    Bytes rom(kImage, 0);
    EncodeOverworldMap(rom, kLayout, *cells);
    // Entry 3 of the table is at kTable + 6 and entry 1 at kTable + 2; both bytes of the pointer
    // have to agree.
    EXPECT_EQ(rom[kTable + 6], rom[kTable + 2]);
    EXPECT_EQ(rom[kTable + 7], rom[kTable + 3]);
    // Row 0 takes three bytes, so row 1 starts at kStart + 3 = 0x213 and is stored as 0x313, with
    // the low byte 13.
    EXPECT_EQ(rom[kTable + 2], (kStart + 3 - kAdd) & 0xFF);
    OverworldCells back;
    DecodeOverworldMap(rom, kLayout, back);
    EXPECT_EQ(back, *cells);
}

// Seeded maps of long runs and of noise come back as they went in, in the space counted.
TEST(OverworldCodec, SeededMapsRoundTripInTheCountedSpace)
{
    for (const bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "runs");
        // Fixed seeds and plain remainders of the generator's output give the same maps on every
        // platform, so a failure can be repeated. The library's distributions would not promise
        // that.
        std::mt19937 rng(noise ? 7 : 3);
        auto cells = Filled(0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256;) {
                // Lengths go from 1 to 300 and are cut at the row's end, so they can reach past
                // the longest run a single count can state as well as fill a whole row.
                const int run = noise ? 1 : static_cast<int>(rng() % 300) + 1;
                // Tiles reach up to 7F, so the maps can also contain the tile that has no run
                // form.
                const auto tile = static_cast<std::uint8_t>(rng() % 128);
                for (int k = 0; k < run && x < 256; ++k, ++x)
                    (*cells)[static_cast<std::size_t>(y * 256 + x)] = tile;
            }
        OverworldLayout big = kLayout;
        // At no more than 257 bytes a row, 256 rows need at most 65,792 bytes, so 70,000 holds
        // either map.
        big.end = kStart + 70000;
        big.pointerAdd = kStart; // noise takes 257 bytes a row: the last row starts 65,535 bytes in
        Bytes rom(static_cast<std::size_t>(big.end) + 16, 0xEE);
        EncodeOverworldMap(rom, big, *cells);
        const int size = EncodedOverworldSize(*cells);
        // The last byte counted is the end byte of the last row stored, and the filler behind it
        // is untouched. Together the two checks tie the size reported to the bytes actually
        // written.
        EXPECT_EQ(rom[static_cast<std::size_t>(kStart + size - 1)], 0xFF);
        EXPECT_EQ(rom[static_cast<std::size_t>(kStart + size)], 0xEE) << "nothing written past the count";
        OverworldCells back;
        DecodeOverworldMap(rom, big, back);
        EXPECT_EQ(back, *cells);
    }
}

// A map that exactly fills the area saves with 0 free bytes; one byte more is -1 and refused.
TEST(OverworldCodec, FreeBytesZeroSavesAndMinusOneRefusesWithoutAWrite)
{
    auto cells = Filled(4);
    OverworldLayout exact = kLayout;
    // A map of equal rows takes three bytes, so this area is filled to its last byte.
    exact.end = kStart + 3;
    EXPECT_EQ(OverworldFreeBytes(*cells, exact), 0);
    Bytes rom(kImage, 0xEE);
    EXPECT_NO_THROW(EncodeOverworldMap(rom, exact, *cells));

    (*cells)[5] = 7; // row 0 now 4, 7, 4 x 250: one more row of 6 bytes
    // Row 0 becomes 84 05 07 84 FA FF, six bytes, and the remaining rows still share their three.
    // That makes 9 bytes for an area of 3, hence -6.
    EXPECT_EQ(OverworldFreeBytes(*cells, exact), -6);
    // The map now takes 9 bytes, so the area is given 8 to reach the first size that has to be
    // refused.
    exact.end = kStart + EncodedOverworldSize(*cells) - 1;
    EXPECT_EQ(OverworldFreeBytes(*cells, exact), -1);
    const Bytes before(kImage, 0xEE);
    rom = before;
    EXPECT_THROW(EncodeOverworldMap(rom, exact, *cells), std::runtime_error);
    // The whole image is compared, pointer table included, so the encoder has to know that the map
    // does not fit before it writes its first byte.
    EXPECT_EQ(rom, before);
}

struct RefusalCase {
    std::string name;
    OverworldLayout layout;
    std::uint8_t tile;
    std::string text;
};

class EncoderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EncoderRefusal, WritesNothing)
{
    const RefusalCase& c = GetParam();
    // Cell 0x1234 is column 34 of row 12, which the message names column first. The layout cases
    // put tile 2 there, the same as the rest of the map, so nothing but their layout can be the
    // cause of the refusal.
    auto cells = Filled(2);
    (*cells)[0x1234] = c.tile;
    const Bytes before(kImage, 0xEE);
    Bytes rom = before;
    try {
        EncodeOverworldMap(rom, c.layout, *cells);
        FAIL() << "encoded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
    EXPECT_EQ(rom, before);
}

// A stored pointer is the offset less the adder and has to fit 16 bits. With -0x10000 row 0 would
// be stored as 0x10210, and with 0x1000 as -0xDF0. The table moved to kStart - 2 reaches two bytes
// before the rows and runs on into them.
const RefusalCase kRefusals[] = {
    {"a tile above 7F", kLayout, 0x80, "Cell 34,12 holds 80; overworld tiles are 00 to 7F."},
    {"the table overlapping the rows", {kStart - 2, kAdd, kStart, kEnd, 0}, 2, "The overworld row pointer table"},
    {"the table leaving the image", {kImage - 4, kAdd, kStart, kEnd, 0}, 2, "The overworld row pointer table at"},
    {"the area leaving the image", {kTable, kAdd, kStart, kImage + 1, 0}, 2, "The overworld map area"},
    {"a pointer beyond 16 bits", {kTable, -0x10000, kStart, kEnd, 0}, 2, "Overworld row 0 would start at offset"},
    {"a negative pointer", {kTable, 0x1000, kStart, kEnd, 0}, 2, "Overworld row 0 would start at offset"},
};
INSTANTIATE_TEST_SUITE_P(Refusals, EncoderRefusal, ::testing::ValuesIn(kRefusals),
                         TestSupport::RowNameOf<&RefusalCase::name>());

TEST(OverworldDump, OnlyExactlyTheMapSizeOfTilesUpTo7F)
{
    Bytes dump(65536, 0x7F);
    EXPECT_EQ(CheckOverworldDump(dump), "");
    // Byte 0x0301 of a dump is row 3, column 1, reported as cell 1,3. 80 is the first value above
    // the range, while the 7F in all the other cells is the last one allowed.
    dump[0x0301] = 0x80;
    EXPECT_EQ(CheckOverworldDump(dump), "Error loading map: cell 1,3 holds 80; overworld tiles are 00 to 7F.");
    EXPECT_EQ(CheckOverworldDump(Bytes(100, 0)),
              "Error loading map: the file holds 100 bytes, a map dump exactly 65,536.");
    EXPECT_EQ(CheckOverworldDump(Bytes(65537, 0)),
              "Error loading map: the file holds 65537 bytes, a map dump exactly 65,536.");
}

} // namespace
