// The standard map codec against the fixture generator, its independent oracle: our decoder reads
// every generated map (every form of the format, one map moved behind a bank start) as the
// generator wrote it, and after our recompression of a middle map the generator reads the edited
// map as the buffer and every other map as before, in the writer's form, each inside one bank.
#include "editors/maps/StandardMapCodec.h"
#include "maps_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

using namespace Maps;
using MapsFixture::Bytes;

namespace {

StandardCells Cells(const Bytes& grid)
{
    StandardCells cells{};
    std::copy_n(grid.begin(), std::min<std::size_t>(grid.size(), cells.size()), cells.begin());
    return cells;
}

int Pointer(const Bytes& rom, const StandardMapLayout& layout, int m)
{
    return rom[static_cast<std::size_t>(layout.pointerTable + 2 * m)] |
           (rom[static_cast<std::size_t>(layout.pointerTable + 2 * m + 1)] << 8);
}

// The generator's reading of an image we wrote.
MapsFixture::Reading ReadBack(const Bytes& rom, const std::string& name)
{
    const std::string path = MapsFixture::Generated() + "/" + name + ".nes";
    MapsFixture::WriteBytes(path, rom);
    return MapsFixture::ReadMaps(path, MapsFixture::Generated() + "/game.values");
}

TEST(StandardOracle, TheGeneratedMapsDecodeToTheManifestsGrids)
{
    const auto& expect = MapsFixture::Expect();
    const StandardMapLayout layout = MapsFixture::StandardLayout();
    const Bytes rom = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    ASSERT_EQ(static_cast<int>(expect.standard.size()), layout.count);
    for (int m = 0; m < layout.count; ++m) {
        const auto& want = expect.standard[static_cast<std::size_t>(m)];
        EXPECT_EQ(CheckStandardMap(rom, layout, m), "") << m;
        StandardCells cells{};
        ReadStandardMap(rom, layout, m, cells);
        EXPECT_EQ(cells, Cells(want.grid)) << m;
        EXPECT_EQ(Pointer(rom, layout, m) + layout.pointerAdd, want.offset) << m;
        EXPECT_EQ(StoredStandardMapSize(rom, layout, m), want.size) << m;
        EXPECT_EQ(EncodedStandardMapSize(cells) + 1, want.size) << m;
    }
    EXPECT_EQ(StandardFreeBytes(rom, layout), expect.standardKab);
    ASSERT_FALSE(expect.standardGaps.empty());
    // the generator reads its own image so, with nothing to report
    const auto reading =
        MapsFixture::ReadMaps(MapsFixture::Generated() + "/game.nes", MapsFixture::Generated() + "/game.values");
    EXPECT_TRUE(reading.standardReports.empty());
    EXPECT_EQ(reading.standardKab, expect.standardKab);
}

// A map of runs of every length (7F runs, 255- and 256-runs, runs across rows).
StandardCells Seeded(unsigned seed)
{
    std::mt19937 rng(seed);
    StandardCells cells{};
    std::size_t i = 0;
    while (i < cells.size()) {
        const int pick = static_cast<int>(rng() % 40);
        const int run = pick == 0 ? 255 : pick == 1 ? 256 : static_cast<int>(rng() % 6) + 1;
        const auto tile = static_cast<std::uint8_t>(pick == 2 ? 0x7F : rng() % 128);
        for (int k = 0; k < run && i < cells.size(); ++k)
            cells[i++] = tile;
    }
    return cells;
}

// The first map behind the bank start the generator moved a map to.
int FirstMapBehindTheGap()
{
    const auto& expect = MapsFixture::Expect();
    const auto [gapOffset, gapSize] = expect.standardGaps.front();
    for (std::size_t m = 0; m < expect.standard.size(); ++m)
        if (expect.standard[m].offset == gapOffset + gapSize)
            return static_cast<int>(m);
    return -1;
}

class StandardOracleResize : public ::testing::TestWithParam<bool> {};

TEST_P(StandardOracleResize, TheGeneratorReadsTheEditedMapAndEveryOtherAsBefore)
{
    const auto& expect = MapsFixture::Expect();
    const StandardMapLayout layout = MapsFixture::StandardLayout();
    const Bytes before = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    const int m = FirstMapBehindTheGap() + 4;
    ASSERT_GT(m, 4);
    ASSERT_LT(m, layout.count - 1);
    StandardCells edited = GetParam() ? Seeded(5) : StandardCells{};
    if (!GetParam())
        edited.fill(3);
    const int d = EncodedStandardMapSize(edited) + 1 - expect.standard[static_cast<std::size_t>(m)].size;
    ASSERT_TRUE(GetParam() ? d > 0 : d < 0) << d;

    Bytes rom = before;
    CompressStandardMap(rom, layout, m, edited);

    const auto reading = ReadBack(rom, GetParam() ? "grown" : "shrunk");
    for (const auto& r : reading.standardReports)
        ADD_FAILURE() << "map " << r.row << ": " << r.kind << " " << r.text;
    ASSERT_EQ(static_cast<int>(reading.standard.size()), layout.count);
    for (int k = 0; k < layout.count; ++k) {
        const auto& info = reading.standard[static_cast<std::size_t>(k)];
        const auto& was = expect.standard[static_cast<std::size_t>(k)];
        EXPECT_EQ(info.grid, k == m ? Bytes(edited.begin(), edited.end()) : was.grid) << k;
        EXPECT_EQ(info.offset, was.offset + (k > m ? d : 0)) << k;
        EXPECT_EQ(Pointer(rom, layout, k), Pointer(before, layout, k) + (k > m ? d : 0)) << k;
    }
    EXPECT_EQ(reading.standardKab, expect.standardKab - d);
    // the maps before m and everything outside the area and the table are byte-identical
    const int start = expect.standard[static_cast<std::size_t>(m)].offset;
    EXPECT_TRUE(std::equal(before.begin() + layout.start, before.begin() + start, rom.begin() + layout.start));
    EXPECT_TRUE(std::equal(before.begin() + layout.end, before.end(), rom.begin() + layout.end));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + layout.pointerTable + 2 * (m + 1), rom.begin()));
    EXPECT_TRUE(std::equal(before.begin() + layout.pointerTable + 2 * layout.count, before.begin() + layout.start,
                           rom.begin() + layout.pointerTable + 2 * layout.count));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StandardOracleResize, ::testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "Grown" : "Shrunk"); });

TEST(StandardOracle, AGrowthPushingAMapAcrossTheBankStartIsRefused)
{
    const StandardMapLayout layout = MapsFixture::StandardLayout();
    const Bytes before = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    const int behind = FirstMapBehindTheGap();
    const auto [gapOffset, gapSize] = MapsFixture::Expect().standardGaps.front();
    // map 0 grows past the free bytes before the bank start: the map before it would cross
    StandardCells edited{};
    for (std::size_t i = 0; i < edited.size(); ++i)
        edited[i] = static_cast<std::uint8_t>(i % 2 ? 9 : 10);
    const int d = EncodedStandardMapSize(edited) + 1 - MapsFixture::Expect().standard[0].size;
    ASSERT_GT(d, gapSize);
    ASSERT_GE(StandardFreeBytes(before, layout, 0, &edited), 0);
    Bytes rom = before;
    try {
        CompressStandardMap(rom, layout, 0, edited);
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(" would cross the bank boundary at 0x14010; nothing was saved."),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(rom, before);
    // a map behind the bank start shrunk moves the maps behind it only: they stay in their bank
    (void)gapOffset;
    StandardCells small{};
    small.fill(1);
    rom = before;
    EXPECT_NO_THROW(CompressStandardMap(rom, layout, behind, small));
    // one before it shrunk would pull the map at the bank start across it
    rom = before;
    EXPECT_THROW(CompressStandardMap(rom, layout, behind - 1, small), std::runtime_error);
    EXPECT_EQ(rom, before);
}

} // namespace
