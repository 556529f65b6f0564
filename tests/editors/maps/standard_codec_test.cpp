// The standard map codec over synthetic images placed as the game's are (pointer table and map
// area in bank 04 on): the encodings of every run form, the decoder's edge results, the corrupt
// streams the editor refuses, the recompression of a middle map with the maps behind it moving,
// and every refusal of the recompression, after which the image is byte-identical.
#include "editors/maps/StandardMapCodec.h"
#include "project/VarnholdProject.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Maps;

using Bytes = std::vector<std::uint8_t>;

namespace {

// A stored pointer plus kAdd is an image offset, so the area's first byte has the pointer 0x0080
// and its end 0xC000. kEnd is exclusive, and 240 bytes of image follow it to show writes past the
// area.
constexpr int kTable = 0x10010, kAdd = 0x10010, kStart = 0x10090, kEnd = 0x1C010, kImage = 0x1C100;
constexpr int kCount = 4;
const StandardMapLayout kLayout{kTable, kAdd, kStart, kEnd, kCount};

StandardCells Filled(std::uint8_t tile)
{
    StandardCells cells;
    cells.fill(tile);
    return cells;
}

// Cells from runs (tile, count); the rest keeps `rest`.
StandardCells Runs(std::initializer_list<std::pair<int, int>> runs, std::uint8_t rest = 0x11)
{
    StandardCells cells = Filled(rest);
    std::size_t i = 0;
    for (auto [tile, count] : runs)
        for (int k = 0; k < count; ++k)
            cells[i++] = static_cast<std::uint8_t>(tile);
    return cells;
}

Bytes Repeat(std::initializer_list<std::uint8_t> bytes, int times)
{
    Bytes out;
    for (int k = 0; k < times; ++k)
        out.insert(out.end(), bytes);
    return out;
}

// The left side is taken by value, so the caller's bytes stay as they are while the copy grows.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stores the offset less kAdd, low byte first: 0x10090 becomes 0x0080, written as 80 00.
void SetPointer(Bytes& rom, int m, int offset)
{
    const int stored = offset - kAdd;
    rom[static_cast<std::size_t>(kTable + 2 * m)] = stored & 0xFF;
    rom[static_cast<std::size_t>(kTable + 2 * m + 1)] = (stored >> 8) & 0xFF;
}

// Returns the stored value; callers add kAdd to get an image offset.
int Pointer(const Bytes& rom, int m)
{
    return rom[static_cast<std::size_t>(kTable + 2 * m)] | (rom[static_cast<std::size_t>(kTable + 2 * m + 1)] << 8);
}

struct Placed {
    int offset;
    Bytes data;
};

// Maps at given offsets; the area's other bytes 0, the image's others 0xEE.
Bytes Image(const std::vector<Placed>& maps)
{
    // The two fills differ on purpose: zeros are the area's free bytes, while 0xEE makes a stray
    // write elsewhere visible. Table entries without a map keep 0xEEEE, which leads outside the
    // area.
    Bytes rom(kImage, 0xEE);
    std::fill(rom.begin() + kStart, rom.begin() + kEnd, std::uint8_t{0});
    // The position in the list is the map number, whatever the offsets, so a test can place maps
    // out of order or on the same data.
    for (std::size_t m = 0; m < maps.size(); ++m) {
        SetPointer(rom, static_cast<int>(m), maps[m].offset);
        std::copy(maps[m].data.begin(), maps[m].data.end(), rom.begin() + maps[m].offset);
    }
    return rom;
}

// Maps back to back from the area's start.
Bytes Packed(const std::vector<StandardCells>& maps)
{
    std::vector<Placed> placed;
    int at = kStart;
    for (const auto& cells : maps) {
        placed.push_back({at, EncodeStandardMap(cells)});
        // The encoding includes its end byte, so the next map starts right behind it with no gap.
        at += static_cast<int>(placed.back().data.size());
    }
    return Image(placed);
}

StandardCells Decoded(const Bytes& rom, int m)
{
    // 0xEE is above 0x7F and so no map tile: a cell the decoder left out cannot pass for a decoded
    // one.
    StandardCells cells = Filled(0xEE);
    ReadStandardMap(rom, kLayout, m, cells);
    return cells;
}

// A seeded map of runs of every length, with 0x7F runs and runs across row ends.
StandardCells Seeded(unsigned seed)
{
    // The standard fixes the output of mt19937, and plain remainders are used instead of a library
    // distribution, so a seed gives the same map on every platform.
    std::mt19937 rng(seed);
    StandardCells cells;
    std::size_t i = 0;
    while (i < cells.size()) {
        const int pick = static_cast<int>(rng() % 10);
        // Three picks in ten force the lengths around the count byte's limits: 255 would need the
        // count 0xFF, 256 is stored as 0, and 257 needs a second piece. The others give 1 to 300.
        const int run = pick == 0 ? 255 : pick == 1 ? 256 : pick == 2 ? 257 : static_cast<int>(rng() % 300) + 1;
        const auto tile = static_cast<std::uint8_t>(pick == 3 ? 0x7F : rng() % 128);
        // The last run is cut at cell 4,096. Neighbouring runs may draw the same tile and then
        // form one longer run.
        for (int k = 0; k < run && i < cells.size(); ++k)
            cells[i++] = tile;
    }
    return cells;
}

// n spots of tile b, each behind 100 cells of tile a, then tile a: 3 bytes a spot.
StandardCells Spots(int n, std::uint8_t a = 5, std::uint8_t b = 6)
{
    StandardCells cells = Filled(a);
    for (int k = 0; k < n; ++k)
        cells[static_cast<std::size_t>(101 * k + 100)] = b;
    return cells;
}

// -- encodings ----------------------------------------------------------------------------------

struct EncodeCase {
    std::string name;
    StandardCells cells;
    Bytes prefix; // the first bytes of the encoding
    Bytes suffix; // its last bytes, end byte included
    int size;     // with the end byte
};

class StandardEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(StandardEncoding, WritesTheGamesFormAndDecodesBack)
{
    const EncodeCase& c = GetParam();
    const Bytes encoded = EncodeStandardMap(c.cells);
    // This must stop the test on a mismatch, because the comparisons below read as many bytes from
    // the encoding as the prefix and suffix have.
    ASSERT_EQ(static_cast<int>(encoded.size()), c.size);
    // EncodedStandardMapSize leaves the end byte out, while the encoding and StoredStandardMapSize
    // include it.
    EXPECT_EQ(EncodedStandardMapSize(c.cells) + 1, c.size);
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), encoded.begin()));
    // Reverse iterators line the suffix up with the end of the encoding, whatever its length.
    EXPECT_TRUE(std::equal(c.suffix.rbegin(), c.suffix.rend(), encoded.rbegin()));
    // no count byte and no tile byte is 0xFF but the end
    EXPECT_EQ(std::count(encoded.begin(), encoded.end(), 0xFF), 1);
    const Bytes rom = Packed({c.cells});
    EXPECT_EQ(CheckStandardMap(rom, kLayout, 0), "");
    EXPECT_EQ(Decoded(rom, 0), c.cells);
    EXPECT_EQ(StoredStandardMapSize(rom, kLayout, 0), c.size);
}

// A run is the tile plus 0x80 and a count, where 0 means 256; a single cell is the tile alone. A
// count of 0xFF would read as the end, so 255 cells of tile 3 become the literal 03 and a run of
// 254 (83 FE). The 3,841 cells of tile 4 behind them are 15 runs of 256 and one literal, in all 3
// + 30 + 1 + 1 = 35 bytes. Tile 0x7F as a run code would be 0xFF too, so it is written cell by
// cell: 4,096 bytes and the end.
INSTANTIATE_TEST_SUITE_P(
    Forms, StandardEncoding,
    ::testing::Values(
        EncodeCase{"AllFiveAs256Runs", Filled(5), Repeat({0x85, 0x00}, 16), {0x85, 0x00, 0xFF}, 33},
        EncodeCase{"Run255IsLiteralFirst",
                   Runs({{3, 255}, {4, 3841}}),
                   {0x03, 0x83, 0xFE, 0x84, 0x00},
                   {0x84, 0x00, 0x04, 0xFF},
                   3 + 15 * 2 + 1 + 1},
        EncodeCase{
            "Run254", Runs({{3, 254}, {4, 3842}}), {0x83, 0xFE, 0x84, 0x00}, {0x84, 0x02, 0xFF}, 2 + 15 * 2 + 2 + 1},
        EncodeCase{"Run2", Runs({{3, 2}, {4, 4094}}), {0x83, 0x02, 0x84, 0x00}, {0x84, 0xFE, 0xFF}, 2 + 15 * 2 + 2 + 1},
        EncodeCase{"Tile7FAlwaysAlone", Filled(0x7F), {0x7F, 0x7F, 0x7F}, {0x7F, 0x7F, 0xFF}, 4097},
        EncodeCase{"RunsCrossRowEnds",
                   Runs({{9, 100}, {10, 3996}}),
                   {0x89, 0x64, 0x8A, 0x00},
                   {0x8A, 0x9C, 0xFF},
                   2 + 15 * 2 + 2 + 1},
        EncodeCase{"RunEndsAtTheLastCell",
                   Runs({{6, 4086}, {8, 10}}),
                   {0x86, 0x00},
                   {0x86, 0xF6, 0x88, 0x0A, 0xFF},
                   15 * 2 + 2 + 2 + 1},
        EncodeCase{"Run257IsRun256AndLiteral",
                   Runs({{2, 257}, {0x7F, 1}, {4, 3838}}),
                   {0x82, 0x00, 0x02, 0x7F, 0x84},
                   {0x84, 0xFE, 0xFF},
                   2 + 1 + 1 + 14 * 2 + 2 + 1}),
    TestSupport::RowNameOf<&EncodeCase::name>());

TEST(StandardEncoding, SeededMapsDecodeToThemselves)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const StandardCells cells = Seeded(seed);
        // The seeded map goes second, behind 33 bytes, so its pointer is not simply the area's
        // start.
        const Bytes rom = Packed({Filled(1), cells});
        ASSERT_EQ(CheckStandardMap(rom, kLayout, 1), "") << seed;
        EXPECT_EQ(Decoded(rom, 1), cells) << seed;
        EXPECT_EQ(StoredStandardMapSize(rom, kLayout, 1), EncodedStandardMapSize(cells) + 1) << seed;
    }
}

// -- the decoder's own results ----------------------------------------------------------------

TEST(StandardDecoder, KeepsTheGamesResultsAtItsEdges)
{
    // 100 literals and the end byte: cell 100 takes 0x7F, the rest stays
    Bytes stream;
    // The literals stay below 0x7F, so the 0x7F found in cell 100 can come only from the end byte.
    for (int i = 0; i < 100; ++i)
        stream.push_back(static_cast<std::uint8_t>(i % 0x7F));
    stream.push_back(0xFF);
    Bytes rom = Image({{kStart, stream}});
    StandardCells out = Filled(0xEE);
    StandardDecode r = DecodeStandardMap(rom, 0, kTable, kAdd, out);
    EXPECT_EQ(r.end, StandardStreamEnd::EndByte);
    // The end byte is taken as a run code first: 0xFF without its top bit is tile 0x7F, which is
    // written and counted before the stop.
    EXPECT_EQ(r.cells, 101);
    EXPECT_EQ(out[99], 99 % 0x7F);
    EXPECT_EQ(out[100], 0x7F);
    EXPECT_EQ(out[101], 0xEE);
    EXPECT_EQ(out[4095], 0xEE);

    // 0x85 0xFF: one tile 5, then stop
    rom = Image({{kStart, {0x85, 0xFF, 0x86, 0x00}}});
    out = Filled(0xEE);
    r = DecodeStandardMap(rom, 0, kTable, kAdd, out);
    EXPECT_EQ(r.end, StandardStreamEnd::CountFF);
    EXPECT_EQ(r.cells, 1);
    EXPECT_EQ(r.left, 254);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 0xEE);

    // a last run past cell 4,095 stops with its tiles left
    rom = Image({{kStart, Repeat({0x85, 0x00}, 15) + Bytes{0x86, 0x10, 0x87, 0x00}}});
    r = DecodeStandardMap(rom, 0, kTable, kAdd, out);
    EXPECT_EQ(r.end, StandardStreamEnd::Complete);
    EXPECT_EQ(r.cells, 4096);
    EXPECT_EQ(r.left, 256 - (4096 - 15 * 256 - 16));

    // the project's image, as the usage index decodes it, gives the same count
    CVarnholdProject project;
    project.ROM.assign(rom.begin(), rom.end());
    StandardCells viaProject = Filled(0xEE);
    // This overload takes the project and a bare cell pointer and returns the number of tiles
    // left, here 16, instead of the full result.
    EXPECT_EQ(DecodeStandardMap(project, 0, kTable, kAdd, viaProject.data()), r.left);
    EXPECT_EQ(viaProject, out);

    // an entry past the image stops the decode inside it
    rom = Image({{kStart, {}}});
    // The pointer leads to the image's very last byte, so the run code set below is the last thing
    // that can be read.
    SetPointer(rom, 0, kImage - 1 - 0);
    rom.back() = 0x85; // a run code without its count inside the image
    out = Filled(0xEE);
    r = DecodeStandardMap(rom, 0, kTable, kAdd, out);
    EXPECT_EQ(r.end, StandardStreamEnd::ImageEnd);
    // A run code whose count cannot be read writes no tile at all, so the buffer stays as filled.
    EXPECT_EQ(r.cells, 0);
    EXPECT_EQ(out, Filled(0xEE));
    // Here the pointer itself would have to come from behind the image, so the decode ends before
    // there is a stream.
    r = DecodeStandardMap(rom, 0, kImage, kAdd, out); // a table past the image
    EXPECT_EQ(r.end, StandardStreamEnd::ImageEnd);
}

// -- corrupt streams ------------------------------------------------------------------------------

struct CorruptCase {
    std::string name;
    // A function, so that the image is built when the row runs and each row starts from fresh
    // bytes.
    std::function<Bytes()> image; // map 1 is the corrupt one
    std::string text;             // after "Standard map 1: "
};

// The smallest whole stream used here: 16 runs of 256 cells and the end byte, 33 bytes.
Bytes Good()
{
    return EncodeStandardMap(Filled(5));
}

// By default the stream starts at 0x100B1, right behind map 0, and the offsets in the expected
// messages count from there. Map 2 sits far off near the area's end, so a longer stream does not
// run into it.
Bytes WithMap1(Bytes stream, int at = kStart + 33)
{
    return Image({{kStart, Good()}, {at, std::move(stream)}, {kEnd - 40, Good()}});
}

class CorruptStandardMap : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStandardMap, IsNamedAndRefusedWithNothingWritten)
{
    const CorruptCase& c = GetParam();
    Bytes rom = c.image();
    EXPECT_EQ(CheckStandardMap(rom, kLayout, 1), "Standard map 1: " + c.text);
    // Map 0 still checks as good, so the message belongs to the map asked for and not to the image
    // as a whole.
    EXPECT_EQ(CheckStandardMap(rom, kLayout, 0), "");
    StandardCells out = Filled(0xEE);
    try {
        ReadStandardMap(rom, kLayout, 1, out);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Standard map 1: " + c.text);
    }
    // The cells that decode before the fault is found must not reach the caller's buffer either.
    EXPECT_EQ(out, Filled(0xEE));
    // the stored size stays inside the area; a recompression of any map refuses
    EXPECT_LE(StoredStandardMapSize(rom, kLayout, 1), kEnd - kStart);
    const Bytes before = rom;
    // Map 1 is refused as well, although the new cells would replace its corrupt data.
    for (int m : {0, 1, 2})
        EXPECT_THROW(CompressStandardMap(rom, kLayout, m, Filled(6)), std::runtime_error);
    EXPECT_EQ(rom, before);
}

// The messages follow from the start at 0x100B1. Three runs take 6 bytes, so the end byte is at
// 0x100B7 after 768 cells. Fifteen runs take 30 bytes, so the next run is at 0x100CF; its 240
// cells lead to cell 4,080, and the run of 32 at 0x100D1 has room for only 16.
INSTANTIATE_TEST_SUITE_P(
    Streams, CorruptStandardMap,
    ::testing::Values(
        CorruptCase{"PointerBeforeTheArea",
                    [] {
                        // The stream itself stays good; the pointer alone, one byte before the
                        // area, makes the map corrupt.
                        Bytes rom = WithMap1(Good());
                        SetPointer(rom, 1, kStart - 1);
                        return rom;
                    },
                    "the pointer 0x007F leads to offset 0x1008F, outside the map area [0x10090, 0x1C010)."},
        CorruptCase{"PointerAtTheAreaEnd",
                    [] {
                        // The area's end is exclusive, so a pointer to exactly kEnd is already
                        // outside.
                        Bytes rom = WithMap1(Good());
                        SetPointer(rom, 1, kEnd);
                        return rom;
                    },
                    "the pointer 0xC000 leads to offset 0x1C010, outside the map area [0x10090, 0x1C010)."},
        CorruptCase{"EndsBeforeTheLastCell",
                    [] {
                        return WithMap1(Repeat({0x85, 0x00}, 3) + Bytes{0xFF});
                    },
                    "the data end at offset 0x100B7 after 768 cells; a map has 4,096."},
        CorruptCase{"CountFFBeforeTheLastCell",
                    [] {
                        // The literal is one cell and the run ended by its count 0xFF still gives
                        // one tile, hence 2 cells. The message names the run code at 0x100B2, not
                        // the count.
                        return WithMap1(Bytes{0x01, 0x85, 0xFF, 0xFF});
                    },
                    "the run at offset 0x100B2 has the count 0xFF, which ends the data after 2 cells; a map has "
                    "4,096."},
        CorruptCase{"LastRunPastTheLastCell",
                    [] {
                        return WithMap1(Repeat({0x85, 0x00}, 15) + Bytes{0x85, 0xF0, 0x86, 0x20, 0xFF});
                    },
                    "the run of 32 cells at offset 0x100D1 goes past the map's last cell (it starts at cell 4080)."},
        CorruptCase{"NoEndByteBehindTheLastCell",
                    [] {
                        // All 4,096 cells are there after 32 bytes; only the end byte at 0x100D1
                        // is replaced by a tile.
                        return WithMap1(Repeat({0x85, 0x00}, 16) + Bytes{0x05});
                    },
                    "the data have no end byte behind the map's last cell (offset 0x100D1 holds 0x05)."},
        CorruptCase{
            "ReachesTheAreaEndUnended",
            [] {
                // The stream takes the area's last four bytes and ends in a run code. Map 2 ends 7
                // bytes before the area's end, so the two do not overlap.
                Bytes rom = Image({{kStart, Good()}, {kEnd - 4, {0x01, 0x02, 0x03, 0x84}}, {kEnd - 40, Good()}});
                // A decoder that read on would find a valid count of 256 here, so the row shows
                // that the area's end is the limit, not the image's.
                rom[kEnd] = 0x00; // the count lies past the area
                return rom;
            },
            "the data reach the end of the map area at 0x1C010 unended (3 cells decoded)."}),
    TestSupport::RowNameOf<&CorruptCase::name>());

// -- recompression --------------------------------------------------------------------------------

struct ResizeCase {
    std::string name;
    // Maps 0, 2 and 3 stay the same for all rows; only this size against the 57 bytes of Spots(10)
    // decides which way the later maps move.
    StandardCells edited; // map 1, stored as Spots(10)
};

class MiddleMapResized : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(MiddleMapResized, MovesTheLaterMapsAndTheirPointersOnly)
{
    const std::vector<StandardCells> maps{Seeded(7), Spots(10), Seeded(8), Seeded(9)};
    Bytes rom = Packed(maps);
    const Bytes before = rom;
    const int kabBefore = StandardFreeBytes(rom, kLayout);
    const StandardCells& edited = GetParam().edited;
    // Both sizes leave out the end byte, so the difference is the true change: Filled(9) gives 32
    // - 56 = -24, and equal spots with other tiles give 0.
    const int d = EncodedStandardMapSize(edited) - EncodedStandardMapSize(maps[1]);
    // Asked before the write, with the edited buffer in place of map 1's stored data, the free
    // count must already be the one found after the recompression.
    EXPECT_EQ(StandardFreeBytes(rom, kLayout, 1, &edited), kabBefore - d);

    CompressStandardMap(rom, kLayout, 1, edited);

    // map 0 and its pointer byte-identical; the later pointers moved by d
    const int start1 = Pointer(before, 1) + kAdd;
    EXPECT_EQ(Pointer(rom, 0), Pointer(before, 0));
    EXPECT_EQ(Pointer(rom, 1), Pointer(before, 1));
    for (int m = 2; m < kCount; ++m)
        EXPECT_EQ(Pointer(rom, m), Pointer(before, m) + d) << m;
    EXPECT_TRUE(std::equal(before.begin() + kStart, before.begin() + start1, rom.begin() + kStart));
    // every map decodes as before but the edited one, which decodes to the buffer
    for (int m = 0; m < kCount; ++m)
        EXPECT_EQ(Decoded(rom, m), m == 1 ? edited : maps[static_cast<std::size_t>(m)]) << m;
    EXPECT_EQ(StandardFreeBytes(rom, kLayout), kabBefore - d);
    // the bytes outside the area are untouched but for the later pointers; the freed tail is 0
    EXPECT_TRUE(std::equal(before.begin() + kEnd, before.end(), rom.begin() + kEnd));
    // Four bytes of the table belong to this range: the pointers of maps 0 and 1, which do not
    // move. The next check covers the bytes between the table and the area.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kTable + 4, rom.begin()));
    EXPECT_TRUE(
        std::equal(before.begin() + kTable + 2 * kCount, before.begin() + kStart, rom.begin() + kTable + 2 * kCount));
    // The first byte behind the last map's end byte. In the Shrunk row the last map moves 24 bytes
    // down, and what it leaves behind must be cleared.
    const int usedEnd = Pointer(rom, 3) + kAdd + StoredStandardMapSize(rom, kLayout, 3);
    EXPECT_TRUE(std::all_of(rom.begin() + usedEnd, rom.begin() + kEnd, [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MiddleMapResized,
                         ::testing::Values(ResizeCase{"Grown", Seeded(11)}, ResizeCase{"Shrunk", Filled(9)},
                                           ResizeCase{"SameSize", Spots(10, 7, 8)}),
                         TestSupport::RowNameOf<&ResizeCase::name>());

TEST(StandardCompress, ShrinkingTheLastMapZeroesTheFreedTailAndGrowingBackFillsTheArea)
{
    // the area filled to its last byte by map 2
    const StandardCells big = Seeded(3);
    const int bigSize = EncodedStandardMapSize(big) + 1;
    // Map 1 ends exactly where the big map begins, and the big map ends at the area's last byte,
    // so there are no free bytes behind it.
    Bytes rom = Image({{kStart, Good()}, {kEnd - bigSize - 33, Good()}, {kEnd - bigSize, EncodeStandardMap(big)}});
    const Bytes full = rom;
    // Only three maps are placed, so the layout must not count the fourth table entry, which holds
    // filler.
    const StandardMapLayout three{kTable, kAdd, kStart, kEnd, 3};
    StandardCells shrunk = big;
    shrunk.fill(1);
    CompressStandardMap(rom, three, 2, shrunk);
    // The map of one tile takes 33 bytes from the same start, so its end byte is at offset 32 and
    // the zeros begin at 33.
    EXPECT_EQ(rom[static_cast<std::size_t>(kEnd - bigSize + 32)], 0xFF);
    EXPECT_TRUE(
        std::all_of(rom.begin() + kEnd - bigSize + 33, rom.begin() + kEnd, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(rom[kEnd], 0xEE);
    // the map grows back to the area's last byte
    CompressStandardMap(rom, three, 2, big);
    // The whole image comes back, pointers included: the encoding depends on the cells alone, and
    // the cleared tail is usable again.
    EXPECT_EQ(rom, full);
}

// -- refusals -------------------------------------------------------------------------------------

struct RefusalCase {
    std::string name;
    std::function<Bytes()> image;
    int map;
    std::function<StandardCells()> cells;
    // The whole message, unlike in CorruptCase, since refusals do not share one opening.
    std::string text;
    // A row can move the area's end to set the free space to the byte; the rows that leave it out
    // use the full area.
    int end = kEnd; // of the area
};

class StandardCompressRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StandardCompressRefusal, WritesNothing)
{
    const RefusalCase& c = GetParam();
    Bytes rom = c.image();
    const Bytes before = rom;
    try {
        StandardMapLayout layout = kLayout;
        layout.end = c.end;
        CompressStandardMap(rom, layout, c.map, c.cells());
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.text);
    }
    // Compared after the exception, so a refusal found late must not leave moved data or pointers
    // behind.
    EXPECT_EQ(rom, before);
}

Bytes Spaced()
{
    // maps 0..3 of 33 bytes with gaps; map 3 ends 10 bytes before the area's end
    return Image({{kStart, Good()}, {kStart + 100, Good()}, {kStart + 200, Good()}, {kEnd - 43, Good()}});
}

const std::string kNothing = "; nothing was saved.";

// KabMinusOne: four maps of 33 bytes take 132, and Spots(10) needs 57 instead of 33, so 156 bytes
// are needed and the area is given 155. UsedTail: Spots(5) takes 46 bytes and grows map 0 by 13,
// but only 10 bytes are free behind map 3. The gaps between the maps do not help, as the later
// maps move as one block.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StandardCompressRefusal,
    ::testing::Values(
        RefusalCase{"KabMinusOne",
                    [] {
                        return Packed({Filled(5), Filled(5), Filled(5), Filled(5)});
                    },
                    0, [] { return Spots(10); }, "Not enough KAB to store map data.",
                    kStart + 4 * 33 + (EncodedStandardMapSize(Spots(10)) + 1 - 33) - 1},
        RefusalCase{"UsedTail", [] { return Spaced(); }, 0, [] { return Spots(5); },
                    "The last 13 bytes of the map area are in use; map 0 cannot grow into them. Nothing was saved."},
        RefusalCase{
            "LaterMapBefore",
            [] {
                // Map 2 is stored before map 1. Filled(6) has the same size as the old data, so
                // the order alone is refused, not a lack of space.
                return Image({{kStart, Good()}, {kStart + 66, Good()}, {kStart + 33, Good()}, {kStart + 99, Good()}});
            },
            1, [] { return Filled(6); },
            "Standard map 2 lies before map 1 or shares its data; the later maps' pointers cannot be "
            "corrected. Nothing was saved."},
        RefusalCase{
            "LaterMapShared",
            [] {
                return Image({{kStart, Good()}, {kStart + 33, Good()}, {kStart + 33, Good()}, {kStart + 66, Good()}});
            },
            1, [] { return Filled(6); },
            "Standard map 2 lies before map 1 or shares its data; the later maps' pointers cannot be "
            "corrected. Nothing was saved."},
        RefusalCase{
            "EarlierMapBehind",
            [] {
                // Map 0 comes first in the table but its data lie behind map 1, where a move would
                // reach them; only the pointers of later table entries are corrected.
                return Image({{kStart + 33, Good()}, {kStart, Good()}, {kStart + 66, Good()}, {kStart + 99, Good()}});
            },
            1, [] { return Filled(6); },
            "Standard map 0 lies behind map 1 but comes before it in the map table; its pointer cannot be "
            "corrected. Nothing was saved."},
        RefusalCase{"GrowthPushesALaterMapAcrossTheBank",
                    [] {
                        // Spots(8) takes 51 bytes, 18 more than before. Map 2 would then run from
                        // 0x13FF2 up to 0x14013, past the boundary at 0x14010.
                        return Image({{kStart, Good()}, {0x13F00, Good()}, {0x13FE0, Good()}, {0x15000, Good()}});
                    },
                    1, [] { return Spots(8); }, "Standard map 2 would cross the bank boundary at 0x14010" + kNothing},
        RefusalCase{"TheEditedMapAcrossTheBank",
                    [] {
                        // Map 2 keeps its start at 0x13FE0, but its 57 bytes would reach 0x14019.
                        return Image({{kStart, Good()}, {0x13F00, Good()}, {0x13FE0, Good()}, {0x15000, Good()}});
                    },
                    2, [] { return Spots(10); }, "Standard map 2 would cross the bank boundary at 0x14010" + kNothing},
        RefusalCase{"ATileAbove7F",
                    [] {
                        return Packed({Filled(5), Filled(5), Filled(5), Filled(5)});
                    },
                    2,
                    [] {
                        // Only cell 0 holds 0x80, the first value above the tile range; as a tile
                        // byte it would read as a run code.
                        return Runs({{0x80, 1}}, 5);
                    },
                    "Cell 0,0 of standard map 2 holds 80; map tiles are 00 to 7F."},
        RefusalCase{
            "ACorruptLaterMap",
            [] {
                // Map 0 is edited and would keep its size, yet the corrupt map 2 at 0x100D2 stops
                // it: one literal, then the end byte at 0x100D3.
                return Image(
                    {{kStart, Good()}, {kStart + 33, Good()}, {kStart + 66, {0x01, 0xFF}}, {kStart + 99, Good()}});
            },
            0, [] { return Filled(6); },
            "Standard map 2: the data end at offset 0x100D3 after 1 cells; a map has 4,096."}),
    TestSupport::RowNameOf<&RefusalCase::name>());

TEST(StandardFreeBytes, CountsStoredDataOrTheEditedBuffer)
{
    const Bytes rom = Packed({Filled(5), Seeded(2), Filled(7), Filled(8)});
    const int stored = 33 * 3 + EncodedStandardMapSize(Seeded(2)) + 1;
    EXPECT_EQ(StandardFreeBytes(rom, kLayout), (kEnd - kStart) - stored);
    const StandardCells edited = Filled(0x7F);
    // Map 0's 33 stored bytes are replaced in the sum by the buffer's 4,097, since tile 0x7F has
    // no run form.
    EXPECT_EQ(StandardFreeBytes(rom, kLayout, 0, &edited), (kEnd - kStart) - stored + 33 - 4097);
    // A null buffer means that the map's stored data count, as without a map number.
    EXPECT_EQ(StandardFreeBytes(rom, kLayout, 0, nullptr), StandardFreeBytes(rom, kLayout));
}

} // namespace
