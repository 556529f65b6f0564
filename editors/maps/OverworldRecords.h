#pragma once
// The overworld editor's records as the game stores them: the two bytes of a tile's properties
// with its backdrop byte, the 64-byte formation weight table as eight counts, the battle domain
// of a cell, and the party start kept as the top-left of the game's view.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace Maps {

enum class SpecialAction { None = 0, NeedChime = 1, Caravan = 2, RaiseAirship = 3 }; // bits 7-6 of byte 0
enum class FightKind { None, Fight, River, Ocean };

// What the tile-property controls show.
struct TileProperties {
    SpecialAction special = SpecialAction::None;
    bool dockShip = false, forest = false;
    // may enter: the record holds the inverted bits 3..0
    bool landAirship = false, ship = false, canoe = false, walk = false;
    bool teleport = false;
    int teleportIndex = 0; // bits 0-6 of byte 1 when teleport
    FightKind fight = FightKind::None;
    int backdrop = 0; // low 4 bits of the backdrop byte
};

TileProperties ReadTileProperties(std::uint8_t byte0, std::uint8_t byte1, std::uint8_t backdropByte);
// The record in its stored form: byte 1 is exactly 0x00, 0x40, 0x41, 0x42 or 0x80 + index.
std::pair<std::uint8_t, std::uint8_t> TileRecordBytes(const TileProperties& tile);

inline constexpr int kWeightSlots = 8;
inline constexpr int kWeightTableBytes = 64;
// How many bytes of the table hold each slot number; bytes above 7 count for no slot.
std::array<int, kWeightSlots> CountWeights(std::span<const std::uint8_t, kWeightTableBytes> table);
// The table in slot order: slot 0 count 0 times, then slot 1, ..., cut at 64 bytes; the rest 0.
std::array<std::uint8_t, kWeightTableBytes> WeightTable(const std::array<int, kWeightSlots>& counts);

// The eight slot bytes of the domain (x >> 5, y >> 5) of a 32 by 32 cell block.
inline constexpr int kDomainSlots = 8;
inline int DomainOffset(int domainBase, int dx, int dy)
{
    return domainBase + dy * 64 + dx * 8;
}

// The party start: the ROM holds (x - 7, y - 7) of the party's cell, never below 0.
inline constexpr int kStartViewOffset = 7;
inline int StartShown(std::uint8_t stored)
{
    return stored + kStartViewOffset;
}
inline std::uint8_t StartStored(int shown)
{
    const int v = shown - kStartViewOffset;
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace Maps
