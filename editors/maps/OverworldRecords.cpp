/*
 * Converts between the stored bytes of a tile or weight table and the values the editor shows,
 * with pure functions that share no state. Reading normalises, so a record written back need not
 * equal the bytes it came from.
 */
#include "editors/maps/OverworldRecords.h"

namespace Maps {

TileProperties ReadTileProperties(std::uint8_t byte0, std::uint8_t byte1, std::uint8_t backdropByte)
{
    TileProperties t;
    t.special = static_cast<SpecialAction>(byte0 >> 6);
    t.dockShip = byte0 & 0x20;
    t.forest = byte0 & 0x10;
    // These four bits forbid when set, so each is inverted: a low nibble of 0x0E leaves only walk
    // true.
    t.landAirship = !(byte0 & 0x08);
    t.ship = !(byte0 & 0x04);
    t.canoe = !(byte0 & 0x02);
    t.walk = !(byte0 & 0x01);
    t.teleport = byte1 & 0x80;
    if (t.teleport) {
        t.teleportIndex = byte1 & 0x7F;
    } else {
        // Only bits 6, 1 and 0 choose the fight kind. Thus 0x43 becomes River and is written back
        // as 0x41, while 0x03 without bit 6 is None.
        const int c = byte1 & 0x43;
        t.fight = c < 0x40    ? FightKind::None
                  : c == 0x40 ? FightKind::Fight
                  : c == 0x42 ? FightKind::Ocean
                              : FightKind::River;
    }
    t.backdrop = backdropByte & 0x0F;
    return t;
}

std::pair<std::uint8_t, std::uint8_t> TileRecordBytes(const TileProperties& t)
{
    int b0 = static_cast<int>(t.special) << 6;
    b0 |= t.dockShip ? 0x20 : 0;
    b0 |= t.forest ? 0x10 : 0;
    b0 |= t.landAirship ? 0 : 0x08;
    b0 |= t.ship ? 0 : 0x04;
    b0 |= t.canoe ? 0 : 0x02;
    b0 |= t.walk ? 0 : 0x01;
    int b1 = 0;
    // Teleport wins over any fight kind because both share byte 1; index 5 gives 0x85.
    if (t.teleport)
        b1 = 0x80 + (t.teleportIndex & 0x7F);
    else if (t.fight == FightKind::River)
        b1 = 0x41;
    else if (t.fight == FightKind::Ocean)
        b1 = 0x42;
    else if (t.fight == FightKind::Fight)
        b1 = 0x40;
    return {static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1)};
}

std::array<int, kWeightSlots> CountWeights(std::span<const std::uint8_t, kWeightTableBytes> table)
{
    std::array<int, kWeightSlots> counts{};
    for (const std::uint8_t b : table)
        if (b < kWeightSlots)
            ++counts[b];
    return counts;
}

std::array<std::uint8_t, kWeightTableBytes> WeightTable(const std::array<int, kWeightSlots>& counts)
{
    std::array<std::uint8_t, kWeightTableBytes> table{};
    // Counts that sum below 64 leave zero bytes, which CountWeights then counts as slot 0.
    int at = 0;
    for (int slot = 0; slot < kWeightSlots && at < kWeightTableBytes; ++slot)
        for (int k = 0; k < counts[static_cast<std::size_t>(slot)] && at < kWeightTableBytes; ++k)
            table[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(slot);
    return table;
}

} // namespace Maps
