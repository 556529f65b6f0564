// The codec against the fixture generator, its independent oracle: our decoder reads the generated
// overworld (every form of the format) as the generator wrote it, and what our encoder writes, the
// generator reads back to the same grid, shared by the first identical earlier row, with none of
// the writer's rules broken, in exactly the bytes the free-byte count says.
#include "editors/maps/OverworldCodec.h"
#include "maps_fixture.h"

#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace Maps;
using MapsFixture::Bytes;

namespace {

std::unique_ptr<OverworldCells> Cells(const Bytes& grid)
{
    auto cells = std::make_unique<OverworldCells>();
    std::copy(grid.begin(), grid.end(), cells->begin());
    return cells;
}

TEST(OverworldOracle, TheGeneratedMapDecodesToTheManifestsGrid)
{
    const auto& expect = MapsFixture::Expect();
    const Bytes rom = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    auto cells = std::make_unique<OverworldCells>();
    DecodeOverworldMap(rom, MapsFixture::Layout(), *cells);
    ASSERT_EQ(expect.grid.size(), cells->size());
    EXPECT_TRUE(std::equal(expect.grid.begin(), expect.grid.end(), cells->begin()));
    // every form is there: the early ends read as tile 0 to the row's end
    for (const char* form : {"count0", "run255", "literal7f", "endFF", "countFF", "shared"})
        EXPECT_TRUE(expect.forms.count(form)) << form;
    const int endFF = expect.forms.at("endFF")[0][0];
    EXPECT_EQ((*cells)[static_cast<std::size_t>(endFF * 256 + 255)], 0);
    // the generator reads its own image so, and names the rows our writer would not write
    const auto reading =
        MapsFixture::ReadMaps(MapsFixture::Generated() + "/game.nes", MapsFixture::Generated() + "/game.values");
    EXPECT_EQ(reading.grid, expect.grid);
    ASSERT_EQ(reading.reports.size(), 2u);
    EXPECT_EQ(reading.reports[0].kind, "endFF");
    EXPECT_EQ(reading.reports[1].kind, "countFF");
}

struct MapCase {
    std::string name;
    std::function<Bytes()> grid;
};

Bytes Seeded(bool noise, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes grid(65536);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256;) {
            const int run = noise ? 1 : static_cast<int>(rng() % 300) + 1;
            const auto tile = static_cast<std::uint8_t>(rng() % 128);
            for (int k = 0; k < run && x < 256; ++k, ++x)
                grid[static_cast<std::size_t>(y * 256 + x)] = tile;
        }
    // repeat some rows, so that sharing shows
    for (int y = 100; y < 256; y += 7)
        std::copy_n(grid.begin() + (y - 50) * 256, 256, grid.begin() + y * 256);
    return grid;
}

class EncoderOracle : public ::testing::TestWithParam<MapCase> {};

TEST_P(EncoderOracle, TheGeneratorReadsWhatWeWroteInTheWritersForm)
{
    const Bytes grid = GetParam().grid();
    auto cells = Cells(grid);
    Bytes rom = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    OverworldLayout layout = MapsFixture::Layout();
    const int free = OverworldFreeBytes(*cells, layout);
    if (free < 0) {
        // noise needs more than the game's area: the area grows over the banks behind it, and its
        // pointers count from its start so that they fit in 16 bits
        layout.end = layout.start + EncodedOverworldSize(*cells);
        layout.pointerAdd = layout.start;
    }
    const Bytes before = rom;
    EncodeOverworldMap(rom, layout, *cells);
    // what was written: the rows from START, in exactly the counted bytes, and the pointer table
    int last = -1;
    for (int i = 0; i < static_cast<int>(rom.size()); ++i)
        if (rom[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)] &&
            (i < layout.pointerTable || i >= layout.pointerTable + 512))
            last = i;
    EXPECT_LE(last, layout.start + EncodedOverworldSize(*cells) - 1);
    EXPECT_EQ(rom[static_cast<std::size_t>(layout.start + EncodedOverworldSize(*cells) - 1)], 0xFF);

    TestSupport::ScratchFolder scratch("oworacle");
    MapsFixture::WriteBytes(scratch / "out.nes", rom);
    std::string values = MapsFixture::Generated() + "/game.values";
    if (layout.end != MapsFixture::Layout().end) {
        const Bytes text = MapsFixture::ReadBytes(values);
        std::string s(text.begin(), text.end());
        for (const auto& [name, value] :
             {std::pair{"OVERWORLDMAP_END", layout.end}, std::pair{"OVERWORLDMAP_PTRADD", layout.pointerAdd}}) {
            const std::string key = std::string("[") + name + "]\r\nvalue=";
            const auto at = s.find(key) + key.size();
            char number[16];
            std::snprintf(number, sizeof number, "0x%X", value);
            s.replace(at, s.find("\r\n", at) - at, number);
        }
        MapsFixture::WriteBytes(scratch / "out.values", Bytes(s.begin(), s.end()));
        values = scratch / "out.values";
    }
    const auto reading = MapsFixture::ReadMaps(scratch / "out.nes", values);
    EXPECT_EQ(reading.grid, grid);
    for (const auto& r : reading.reports)
        ADD_FAILURE() << "row " << r.row << ": " << r.kind << " " << r.text;
    const auto shared = SharedOverworldRows(*cells);
    ASSERT_EQ(reading.rows.size(), 256u);
    int bytes = 0;
    for (int y = 0; y < 256; ++y) {
        const auto& row = reading.rows[static_cast<std::size_t>(y)];
        EXPECT_EQ(row.shared, shared[static_cast<std::size_t>(y)] == y ? -1 : shared[static_cast<std::size_t>(y)]) << y;
        if (row.shared == -1)
            bytes += row.length;
    }
    EXPECT_EQ(bytes, EncodedOverworldSize(*cells));
    // and our decoder gives the map back
    auto back = std::make_unique<OverworldCells>();
    DecodeOverworldMap(rom, layout, *back);
    EXPECT_EQ(*back, *cells);
}

const MapCase kMaps[] = {
    {"the edited map of the write case", [] { return MapsFixture::Expect().editedGrid; }},
    {"the generated map written again", [] { return MapsFixture::Expect().grid; }},
    {"seeded long runs", [] { return Seeded(false, 11); }},
    {"seeded noise", [] { return Seeded(true, 12); }},
    {"256 rows differing in the last cell",
     [] {
         Bytes g(65536, 0x21);
         for (int y = 0; y < 256; ++y)
             g[static_cast<std::size_t>(y * 256 + 255)] = static_cast<std::uint8_t>(y & 0x7F);
         return g;
     }},
};
INSTANTIATE_TEST_SUITE_P(Maps, EncoderOracle, ::testing::ValuesIn(kMaps), TestSupport::RowNameOf<&MapCase::name>());

} // namespace
