// The tile-property records, the weight table and the party start, as the game stores them.
#include "editors/maps/OverworldRecords.h"

#include <gtest/gtest.h>

using namespace Maps;

namespace {

TEST(TileRecords, ShowAndStoreInThePartsForm)
{
    // 0x43 reads as a river but is written back as 0x41, so a record need not return byte for
    // byte. The backdrop is the low four bits of 0x1F.
    const TileProperties river = ReadTileProperties(0x00, 0x43, 0x1F);
    EXPECT_EQ(river.fight, FightKind::River);
    EXPECT_EQ(river.backdrop, 15);
    EXPECT_EQ(TileRecordBytes(river).second, 0x41);
    // In the first byte's low four bits a set bit forbids a way of moving, so 0x0F allows none.
    // The second byte has no 0x40, so no fight is read and the other bits of 0x3F are dropped on
    // storing.
    const TileProperties none = ReadTileProperties(0x0F, 0x3F, 0);
    EXPECT_EQ(none.fight, FightKind::None);
    EXPECT_FALSE(none.walk || none.canoe || none.ship || none.landAirship);
    EXPECT_EQ(TileRecordBytes(none), std::make_pair(std::uint8_t{0x0F}, std::uint8_t{0x00}));
    const TileProperties raise = ReadTileProperties(0xC0, 0x42, 0);
    EXPECT_EQ(raise.special, SpecialAction::RaiseAirship);
    EXPECT_EQ(raise.fight, FightKind::Ocean);
    // 0x80 marks the teleport and the bits below hold the index 0x1D. 0x35 sets two of the four
    // movement bits, which rules out walking and the ship.
    const TileProperties teleport = ReadTileProperties(0x35, 0x80 + 0x1D, 0);
    ASSERT_TRUE(teleport.teleport);
    EXPECT_EQ(teleport.teleportIndex, 0x1D);
    EXPECT_TRUE(teleport.dockShip && teleport.forest && teleport.landAirship && teleport.canoe);
    EXPECT_FALSE(teleport.walk || teleport.ship);
    EXPECT_EQ(TileRecordBytes(teleport), std::make_pair(std::uint8_t{0x35}, std::uint8_t{0x9D}));
}

TEST(WeightTable, CountsAndSlotOrder)
{
    // eight counts of 10: slots 0..5 get 10 each, slot 6 four, slot 7 none
    const auto table = WeightTable({10, 10, 10, 10, 10, 10, 10, 10});
    EXPECT_EQ(CountWeights(table), (std::array<int, 8>{10, 10, 10, 10, 10, 10, 4, 0}));
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[63], 6);
    // counts of 60 leave slot 0 four bytes more
    EXPECT_EQ(CountWeights(WeightTable({4, 8, 8, 8, 8, 8, 8, 8})), (std::array<int, 8>{8, 8, 8, 8, 8, 8, 8, 8}));
    std::array<std::uint8_t, 64> odd{};
    odd.fill(2);
    odd[5] = 8;
    odd[6] = 0xFF;
    EXPECT_EQ(CountWeights(odd), (std::array<int, 8>{0, 0, 62, 0, 0, 0, 0, 0})) << "bytes above 7 count for none";
}

TEST(PartyStart, KeptAsTheViewsTopLeft)
{
    // The stored value is 7 less than the shown one and stops at 0: a start of 3 is stored as 0
    // and comes back as 7.
    EXPECT_EQ(StartShown(0), 7);
    EXPECT_EQ(StartStored(3), 0);
    EXPECT_EQ(StartShown(StartStored(3)), 7);
    EXPECT_EQ(StartStored(StartShown(0x92)), 0x92);
    // A domain takes 8 bytes and a row of eight takes 64: column 2, row 3 is 0x100 + 192 + 16 =
    // 0x1D0.
    EXPECT_EQ(DomainOffset(0x100, 2, 3), 0x100 + 3 * 64 + 16);
}

} // namespace
