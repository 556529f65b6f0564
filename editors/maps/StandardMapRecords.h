#pragma once
// The standard maps editor's records as the game stores them: the 48-byte palette record in the
// editor's own order with its shared colour, a tile's property and parameter bytes as the Tile
// Data group's seven flags and lists, a sprite slot's three bytes, a domain slot, the encounter
// rate and a chest's item price. The weight table is the overworld's (OverworldRecords.h).
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace Maps {

// -- palettes ---------------------------------------------------------------------------------
// Editor bytes 0..15 "Standard" (ROM 0..15), 16..31 "In Room" (ROM 32..47), 32..39 "Sprite"
// (ROM 24..31), 40..47 "Control" (ROM 16..23). Colour 0 of each background group is the shared
// colour (ROM 16); sprite colours 0 (editor 32 and 36) are transparent (64).
inline constexpr int kMapPaletteBytes = 48;
inline constexpr std::uint8_t kTransparentColour = 64;
using MapPalette = std::array<std::uint8_t, kMapPaletteBytes>;
using PaletteChanges = std::bitset<kMapPaletteBytes>; // by editor byte

// The ROM byte of the record that editor byte j stands for.
int PaletteRecordByte(int editorByte);
MapPalette ReadMapPalette(std::span<const std::uint8_t, kMapPaletteBytes> record);
// Writes the changed editor bytes to their record bytes; the transparent sprite colours 0 never.
void StoreMapPalette(const MapPalette& palette, const PaletteChanges& changed,
                     std::span<std::uint8_t, kMapPaletteBytes> record);

// What a click in a palette area edits: the editor bytes the picked colour goes into (the shared
// colour fans out to nine places) and the record byte the colour picker starts from; none for the
// sprite colours 0.
struct PaletteTarget {
    std::array<int, 9> editorBytes{};
    int count = 0;
    int recordByte = -1;
};
// Area 1: row 0 "Standard", row 1 "In Room", column 0..15; area 2: row 0 "Sprite", row 1
// "Control", column 0..7.
PaletteTarget PaletteClick(int area, int row, int column);
void SetPaletteColour(MapPalette& palette, PaletteChanges& changed, const PaletteTarget& target, std::uint8_t colour);

// -- tile properties --------------------------------------------------------------------------
// The selections of the six lists; entry counts bound them (a selection outside a list is none).
struct TileLists {
    int fight = 0, shop = 0, treasure = 0, special = 0, teleport = 0, text = 0;
};

struct StandardTileData {
    bool move = false, fight = false, shop = false, treasure = false, special = false, warp = false, teleport = false;
    TileLists sel;
};

// Reads (property p, parameter q) as the Tile Data group shows it; the forced Move included.
StandardTileData ReadStandardTile(std::uint8_t p, std::uint8_t q, int nnTeleportCount, const TileLists& sizes);
// The two bytes in the Part's form.
std::pair<std::uint8_t, std::uint8_t> StandardTileBytes(const StandardTileData& tile, int nnTeleportCount);
// Move is set while any of Fight, Shop, Special, Warp or Teleport is.
void ForceMove(StandardTileData& tile);

enum TileFlag { kMove, kFight, kShop, kTreasure, kSpecial, kWarp, kTeleport, kTileFlagCount };
struct TileControlState {
    std::array<bool, kTileFlagCount> enabled{};
    // the lists of the flags shown while set, and the text list
    bool fightList = false, shopList = false, treasureList = false, specialList = false, teleportList = false;
    bool textList = false;
};
TileControlState TileControls(const StandardTileData& tile);

// The special codes of the special list's entries 0..12.
inline constexpr std::array<int, 13> kSpecialCodes{3, 6, 5, 14, 16, 19, 24, 26, 28, 30, 12, 20, 22};

// -- sprites, domain, rate, prices ------------------------------------------------------------
struct MapSprite {
    int id = 0; // 0 = no sprite
    int x = 0, y = 0;
    bool inRoom = false, still = false;
};
MapSprite ReadMapSprite(std::span<const std::uint8_t, 3> record);
std::array<std::uint8_t, 3> MapSpriteRecord(const MapSprite& sprite);

struct DomainSlot {
    int battle = 0; // 0..127
    bool secondFormation = false;
};
inline DomainSlot ReadDomainSlot(std::uint8_t b)
{
    return {b & 0x7F, (b & 0x80) != 0};
}
inline std::uint8_t DomainSlotByte(const DomainSlot& slot)
{
    return static_cast<std::uint8_t>((slot.battle & 0x7F) | (slot.secondFormation ? 0x80 : 0));
}

// The rate box's text: its digits as a decimal number, low 8 bits ("300" -> 44).
std::uint8_t RateByte(const std::string& text);
// The price box's text: its digits, at most 65,535.
int PriceValue(const std::string& text);
// The offset of the price of chest content byte b (item b - 1), -1 for an empty chest.
inline int ChestPriceOffset(int itemPriceOffset, std::uint8_t contentByte)
{
    return contentByte == 0 ? -1 : itemPriceOffset + 2 * (contentByte - 1);
}

} // namespace Maps
