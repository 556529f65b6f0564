// The standard maps editor's records: the Tile Data group's reading and writing of a tile's two
// bytes with its enable and show rules, the palette record in the editor's order with the shared
// colour's nine places, sprite slots, domain slots, the rate and the price boxes, empty chests.
#include "editors/maps/StandardMapRecords.h"
#include "editors/maps/OverworldRecords.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using namespace Maps;

namespace {

constexpr int kNN = 20; // map-to-map teleports; the map-to-overworld ones follow in the list
const TileLists kSizes{129, 70, 256, 13, kNN + 16, 200};

struct TileCase {
    std::string name;
    std::uint8_t p, q;
    std::string flags;   // of "MFSTPWL": Move Fight Shop Treasure sPecial Warp teLeport
    int list;            // the selection of the shown flag's list (text list when none)
    std::uint8_t p2, q2; // written back unedited
};

std::string Flags(const StandardTileData& t)
{
    std::string s;
    for (auto [on, c] : {std::pair{t.move, 'M'},
                         {t.fight, 'F'},
                         {t.shop, 'S'},
                         {t.treasure, 'T'},
                         {t.special, 'P'},
                         {t.warp, 'W'},
                         {t.teleport, 'L'}})
        if (on)
            s += c;
    return s;
}

int ShownList(const StandardTileData& t)
{
    return t.teleport   ? t.sel.teleport
           : t.fight    ? t.sel.fight
           : t.shop     ? t.sel.shop
           : t.treasure ? t.sel.treasure
           : t.special  ? t.sel.special
                        : t.sel.text;
}

class StandardTile : public ::testing::TestWithParam<TileCase> {};

TEST_P(StandardTile, ShowsTheFlagsAndWritesThePartsForm)
{
    const TileCase& c = GetParam();
    const StandardTileData t = ReadStandardTile(c.p, c.q, kNN, kSizes);
    EXPECT_EQ(Flags(t), c.flags);
    EXPECT_EQ(ShownList(t), c.list);
    const auto [p, q] = StandardTileBytes(t, kNN);
    EXPECT_EQ(p, c.p2);
    EXPECT_EQ(q, c.q2);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, StandardTile,
    ::testing::Values(TileCase{"TeleportToTheOverworldC0", 0xC0, 0, "ML", kNN, 0xC0, 0},
                      TileCase{"TeleportToAMap", 0x80, 7, "ML", 7, 0x80, 7},
                      TileCase{"OnlyExact0AIsFight0BShowsNothing", 0x0B, 9, "", 9, 0x01, 9},
                      TileCase{"FightWithItsBattle", 0x0A, 5, "MF", 6, 0x0A, 5},
                      TileCase{"FightRandomEncounters", 0x0A, 128, "MF", 0, 0x0A, 128},
                      TileCase{"Special3WithAParameterIsAShopWrittenAs02", 0x03, 4, "MS", 3, 0x02, 4},
                      TileCase{"P2Q0IsSpecial0WrittenAs3", 0x02, 0, "MP", 0, 0x03, 0},
                      TileCase{"Treasure", 0x08, 33, "MT", 33, 0x08, 33},
                      TileCase{"SpecialCode14", 0x0E, 2, "MP", 3, 0x0E, 2}, TileCase{"Warp", 0x40, 1, "MW", 1, 0x40, 1},
                      TileCase{"BlockedNoFlag", 0x01, 2, "", 2, 0x01, 2},
                      TileCase{"WalkableNoFlag", 0x00, 2, "M", 2, 0x00, 2}),
    TestSupport::RowNameOf<&TileCase::name>());

TEST(StandardTile, AShopParameterOutsideTheListSelectsEntry0)
{
    // shop q - 1 = 80 is past the 70 shops
    const StandardTileData t = ReadStandardTile(0x02, 81, kNN, kSizes);
    EXPECT_TRUE(t.shop);
    EXPECT_EQ(t.sel.shop, 0);
}

TEST(StandardTile, EnableAndShowRules)
{
    StandardTileData t;
    auto s = TileControls(t);
    for (int f = 0; f < kTileFlagCount; ++f)
        EXPECT_TRUE(s.enabled[static_cast<std::size_t>(f)]) << f;
    EXPECT_TRUE(s.textList);
    t.treasure = true;
    s = TileControls(t);
    EXPECT_TRUE(s.enabled[kMove]);
    EXPECT_FALSE(s.enabled[kFight]);
    EXPECT_FALSE(s.enabled[kShop]);
    EXPECT_TRUE(s.enabled[kTreasure]);
    EXPECT_FALSE(s.enabled[kSpecial]);
    EXPECT_FALSE(s.enabled[kWarp]);
    EXPECT_FALSE(s.enabled[kTeleport]);
    EXPECT_TRUE(s.treasureList);
    EXPECT_FALSE(s.textList);
    t = {};
    t.special = true;
    ForceMove(t);
    EXPECT_TRUE(t.move);
    s = TileControls(t);
    EXPECT_FALSE(s.enabled[kMove]);
    EXPECT_TRUE(s.enabled[kSpecial]);
    EXPECT_TRUE(s.enabled[kWarp]);
    EXPECT_TRUE(s.enabled[kTeleport]);
    EXPECT_TRUE(s.specialList);
    EXPECT_TRUE(s.textList); // a special tile still talks
    t.warp = true;
    s = TileControls(t);
    EXPECT_FALSE(s.enabled[kTeleport]);
    EXPECT_FALSE(s.textList);
}

TEST(MapPaletteRecord, LoadsInTheEditorsOrderAndStoresOnlyWhatChanged)
{
    std::array<std::uint8_t, 48> record{};
    std::iota(record.begin(), record.end(), std::uint8_t{0x10});
    const MapPalette p = ReadMapPalette(record);
    EXPECT_EQ(p[40], record[16]); // shared colour
    for (int j = 0; j < 32; j += 4)
        EXPECT_EQ(p[static_cast<std::size_t>(j)], record[16]) << j;
    EXPECT_EQ(p[1], record[1]);
    EXPECT_EQ(p[17], record[33]);
    EXPECT_EQ(p[32], kTransparentColour);
    EXPECT_EQ(p[36], kTransparentColour);
    EXPECT_EQ(p[33], record[25]);
    EXPECT_EQ(p[47], record[23]);

    // stored unchanged: nothing moves, ROM 24 and 28 (the sprite colours 0) are kept
    auto stored = record;
    StoreMapPalette(p, PaletteChanges{}, stored);
    EXPECT_EQ(stored, record);

    // a click on a group's colour 0 is the shared colour: nine places
    MapPalette edited = p;
    PaletteChanges changed;
    const PaletteTarget shared = PaletteClick(1, 1, 8);
    EXPECT_EQ(shared.count, 9);
    EXPECT_EQ(shared.recordByte, 16);
    SetPaletteColour(edited, changed, shared, 0x2A);
    EXPECT_EQ(changed.count(), 9u);
    StoreMapPalette(edited, changed, stored);
    for (int r : {16, 0, 4, 8, 12, 32, 36, 40, 44})
        EXPECT_EQ(stored[static_cast<std::size_t>(r)], 0x2A) << r;
    int others = 0;
    for (int r = 0; r < 48; ++r)
        others += stored[static_cast<std::size_t>(r)] != record[static_cast<std::size_t>(r)];
    EXPECT_EQ(others, 9);
    EXPECT_EQ(PaletteClick(2, 1, 0).count, 9); // "Control" colour 0 too

    // a sprite colour: one place; the colours 0 of the sprite rows are not editable
    const PaletteTarget sprite = PaletteClick(2, 0, 5);
    EXPECT_EQ(sprite.count, 1);
    EXPECT_EQ(sprite.editorBytes[0], 37);
    EXPECT_EQ(sprite.recordByte, 29);
    EXPECT_EQ(PaletteClick(2, 0, 0).count, 0);
    EXPECT_EQ(PaletteClick(2, 0, 4).count, 0);
    EXPECT_EQ(PaletteClick(1, 0, 3).editorBytes[0], 3);
    EXPECT_EQ(PaletteClick(1, 1, 3).recordByte, 35);
    EXPECT_EQ(PaletteClick(2, 1, 3).recordByte, 19);
}

TEST(MapSpriteRecord, ReadsAndWritesTheSlotsThreeBytes)
{
    const std::array<std::uint8_t, 3> rec{0x5A, 0xC0 | 0x21, 0x3E};
    const MapSprite s = ReadMapSprite(rec);
    EXPECT_EQ(s.id, 0x5A);
    EXPECT_EQ(s.x, 0x21);
    EXPECT_EQ(s.y, 0x3E);
    EXPECT_TRUE(s.inRoom);
    EXPECT_TRUE(s.still);
    EXPECT_EQ(MapSpriteRecord(s), rec);
    EXPECT_EQ(MapSpriteRecord({0x105, 0x40 + 3, 7, false, true}), (std::array<std::uint8_t, 3>{0x05, 0x43, 7}));
    EXPECT_EQ(DomainSlotByte(ReadDomainSlot(0x93)), 0x93);
    EXPECT_EQ(ReadDomainSlot(0x93).battle, 0x13);
    EXPECT_TRUE(ReadDomainSlot(0x93).secondFormation);
}

TEST(StandardBoxes, RateAndPriceAndAnEmptyChest)
{
    EXPECT_EQ(RateByte("300"), 44);
    EXPECT_EQ(RateByte("x2y5"), 25);
    EXPECT_EQ(RateByte("4294967296"), 0);
    EXPECT_EQ(PriceValue("12,345"), 12345);
    EXPECT_EQ(PriceValue("70000"), 65535);
    EXPECT_EQ(PriceValue("99999999999999"), 65535);
    EXPECT_EQ(ChestPriceOffset(0x100, 0), -1);
    EXPECT_EQ(ChestPriceOffset(0x100, 1), 0x100);
    EXPECT_EQ(ChestPriceOffset(0x100, 5), 0x108);
}

TEST(StandardWeights, BelowAndAbove64AndEntriesAbove7)
{
    // the overworld's table in slot order: counts below 64 leave slot 0, above are cut at entry 63
    std::array<int, 8> counts{1, 2, 3, 0, 0, 0, 0, 4};
    auto table = WeightTable(counts);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[6], 7);
    EXPECT_EQ(table[9], 7);
    EXPECT_EQ(table[10], 0);
    counts = {60, 10, 0, 0, 0, 0, 0, 0};
    table = WeightTable(counts);
    EXPECT_EQ(table[59], 0);
    EXPECT_EQ(table[63], 1);
    table[5] = 9; // belongs to no slot
    const auto back = CountWeights(table);
    EXPECT_EQ(back[0], 59);
    EXPECT_EQ(back[1], 4);
}

} // namespace
