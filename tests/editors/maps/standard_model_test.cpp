// The standard maps editor's model over the generated game: every map shown and stored unchanged
// leaves the image byte-identical; a painted map with its other records changed reads back so in
// the generator's reading; refusals (a bank start, no space) write nothing, not even the records
// stored before the tiles; the weight table is rewritten only after a count was typed.
#include "editors/maps/StandardMapModel.h"
#include "maps_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Maps;
using MapsFixture::Bytes;

namespace {

class StandardModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        rom = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
        values = ReadStandardMapValues(MapsFixture::Generated() + "/game.values");
    }
    MapsFixture::Reading ReadBack(const std::string& name)
    {
        const std::string path = MapsFixture::Generated() + "/" + name + ".nes";
        MapsFixture::WriteBytes(path, Bytes(rom.begin(), rom.end()));
        return MapsFixture::ReadMaps(path, MapsFixture::Generated() + "/game.values");
    }
    static void Noise(StandardMapModel& model)
    {
        for (int y = 0; y < kStandardSide; ++y)
            for (int x = 0; x < kStandardSide; ++x)
                model.Paint(x, y, static_cast<std::uint8_t>((x + y) % 2 ? 9 : 10));
    }

    std::vector<unsigned char> rom;
    StandardMapValues values;
};

TEST_F(StandardModel, EveryMapShownAndStoredUnchangedLeavesTheImage)
{
    const auto before = rom;
    StandardMapModel model(rom, values);
    for (int m = 0; m < values.mapCount; ++m) {
        model.LoadMap(m);
        EXPECT_EQ(model.Kab(), MapsFixture::Expect().standardKab);
        model.StoreValues();
    }
    EXPECT_EQ(rom, before);
}

TEST_F(StandardModel, APaintedMapAndItsRecordsReadBackAsEdited)
{
    StandardMapModel model(rom, values);
    const int m = 50;
    model.LoadMap(m);
    model.Paint(63, 63, 0x7F);
    model.Paint(0, 1, 0x22);
    const StandardCells painted = model.Cells();
    const int d = model.GetMapDataSize(m, false) - model.GetMapDataSize(m, true);
    EXPECT_EQ(model.Kab(), MapsFixture::Expect().standardKab - d);
    model.SetTileset(5);
    model.SetRate(44);
    model.SetPaletteColour(PaletteClick(1, 0, 4), 0x21); // the shared colour: nine places
    model.Sprites()[3] = {0x42, 10, 20, true, false};
    model.Domain()[2] = {0x13, true};
    const auto before = rom;
    model.StoreValues();

    const auto reading = ReadBack("model");
    EXPECT_TRUE(reading.standardReports.empty());
    for (int k = 0; k < values.mapCount; ++k)
        EXPECT_EQ(reading.standard[static_cast<std::size_t>(k)].grid,
                  k == m ? Bytes(painted.begin(), painted.end())
                         : MapsFixture::Expect().standard[static_cast<std::size_t>(k)].grid)
            << k;
    EXPECT_EQ(rom[static_cast<std::size_t>(values.tilesetAssignment + m)], 5);
    EXPECT_EQ(rom[static_cast<std::size_t>(values.battleRate + 1 + m)], 44);
    const int pal = values.mapPalette + 48 * m;
    int changed = 0;
    for (int i = 0; i < 48; ++i)
        changed += rom[static_cast<std::size_t>(pal + i)] != before[static_cast<std::size_t>(pal + i)];
    EXPECT_LE(changed, 9);
    for (int r : {16, 0, 4, 8, 12, 32, 36, 40, 44})
        EXPECT_EQ(rom[static_cast<std::size_t>(pal + r)], 0x21) << r;
    const int spr = values.sprites + 48 * m + 9;
    EXPECT_EQ(rom[static_cast<std::size_t>(spr)], 0x42);
    EXPECT_EQ(rom[static_cast<std::size_t>(spr + 1)], 0x80 | 10);
    EXPECT_EQ(rom[static_cast<std::size_t>(spr + 2)], 20);
    EXPECT_EQ(rom[static_cast<std::size_t>(values.battleDomain + 512 + 8 * m + 2)], 0x93);
    // the weight table, not in slot order in the generated game, is kept
    EXPECT_TRUE(std::equal(before.begin() + values.battleProbability, before.begin() + values.battleProbability + 64,
                           rom.begin() + values.battleProbability));

    // shown again, the map is the painted one and counts its stored size
    model.LoadMap(m);
    EXPECT_EQ(model.Cells(), painted);
    EXPECT_FALSE(model.Painted());
}

TEST_F(StandardModel, RefusalsWriteNothingNotEvenTheRecordsBeforeTheTiles)
{
    StandardMapModel model(rom, values);
    // map 0 grown past the free bytes before the bank start: the maps behind it would cross it
    model.LoadMap(0);
    Noise(model);
    model.SetTileset(3);
    model.SetRate(1);
    auto before = rom;
    try {
        model.StoreValues();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("would cross the bank boundary at 0x14010; nothing was saved."),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(rom, before);

    // an area ending 10 bytes behind the last map: the last map grown does not fit
    const auto& last = MapsFixture::Expect().standard.back();
    StandardMapValues tight = values;
    tight.mapEnd = last.offset + last.size + 10;
    StandardMapModel small(rom, tight);
    small.LoadMap(tight.mapCount - 1);
    Noise(small);
    small.SetRate(2);
    EXPECT_LT(small.Kab(), 0);
    try {
        small.StoreValues();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Not enough KAB to store map data.");
    }
    EXPECT_EQ(rom, before);
}

TEST_F(StandardModel, WeightsTypedAreWrittenInSlotOrderAndTheSpritePaletteReloads)
{
    StandardMapModel model(rom, values);
    model.LoadMap(2);
    model.SetWeightCount(1, 70); // above 64: cut at entry 63
    model.StoreValues();
    const auto* table = rom.data() + values.battleProbability;
    const int zeros = model.WeightCounts()[0];
    ASSERT_GT(zeros, 0); // the generated table holds slot 0 sixteen times
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(table[i], i < zeros ? 0 : 1) << i;

    // the map-man editor changed the ROM's sprite palette: the editor takes it over
    const int pal = values.mapPalette + 48 * 2;
    rom[static_cast<std::size_t>(pal + 25)] = 0x33;
    model.ReloadSpritePalette();
    EXPECT_EQ(model.Palette()[33], 0x33);
    EXPECT_EQ(model.Palette()[32], kTransparentColour);
    model.StoreValues();
    EXPECT_EQ(rom[static_cast<std::size_t>(pal + 25)], 0x33);
}

TEST_F(StandardModel, ACorruptMapIsNamedAndTheShownMapKept)
{
    StandardMapModel model(rom, values);
    model.LoadMap(4);
    const StandardCells shown = model.Cells();
    // map 7's pointer past the area
    rom[static_cast<std::size_t>(values.mapOffset + 14)] = 0xFF;
    rom[static_cast<std::size_t>(values.mapOffset + 15)] = 0xFF;
    try {
        model.LoadMap(7);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Standard map 7: the pointer 0xFFFF leads to offset", 0), 0u) << e.what();
    }
    EXPECT_EQ(model.CurrentMap(), 4);
    EXPECT_EQ(model.Cells(), shown);
}

} // namespace
