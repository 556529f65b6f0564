#pragma once
// What the weapon and armor editors share, and the weapon's graphic bytes, without windows: the
// spell byte and its combo row, the price and permission words, and the graphic byte and colour.
// A row of -1 stands for "no row of the combo shows this byte": the editors then keep the byte.
#include <cstdint>
#include <optional>
#include <string>

namespace TextItems {

// Class c may equip an item when bit 11 - c of its permission word is clear.
inline constexpr int kEquipClasses = 12;
// The game's spell table: 64 spells and 2 potions, then the attacks; fixed, not MAGIC_COUNT.
inline constexpr int kSpellRowsBeforeAttacks = 65;
inline constexpr int kFirstAttackSpellByte = 67;
// Graphic n is byte 0x80 + 4n; 32 graphics keep that inside a byte.
inline constexpr int kMaxWeaponGraphics = 32;
inline constexpr int kGraphicColourBase = 0x20;

// The spell combo lists "--None--", the magic names, then the attack names (rows in all).
// The row showing a spell byte, or -1 when the combo has no such row.
int SpellRow(int spellByte, int rows);
// The byte a row stands for; nothing for no row.
std::optional<std::uint8_t> SpellByte(int row);

// A price typed: its decimal digits, 0xFFFF when larger.
std::uint16_t PriceFromText(const std::string& text);
// A byte typed in decimal, 255 when larger.
std::uint8_t DecimalByteFromText(const std::string& text);
// A byte typed in hexadecimal, 255 when larger.
std::uint8_t HexByteFromText(const std::string& text);

// The classes that may equip, as the twelve "Equipped by:" boxes show them: bit c for class c.
std::uint16_t EquipClasses(std::uint16_t permission);
// The permission word for the classes that may equip (bit c for class c); bits 12 to 15 stay as
// loaded, the game never reads them.
std::uint16_t PermissionWord(std::uint16_t loaded, std::uint16_t classes);

// The graphic combo lists "--None--", then `labels` graphic labels (at most kMaxWeaponGraphics
// of them listed). Row 0 for byte 0, row n + 1 for byte 0x80 + 4n, -1 for any other byte.
int GraphicRow(int graphicByte, int labels);
// The byte of a row other than -1: 0 for row 0, 0x80 + 4 (row - 1) otherwise.
std::uint8_t GraphicByte(int row);

// The colour column of a colour byte (byte - 0x20, any value kept so that it stores back as it
// came), and the byte of a column.
int ColourColumn(std::uint8_t colourByte);
std::uint8_t ColourByte(int column);
// The four colour bytes of the preview: black, then the column's colour in its three lighter rows,
// each masked to the six bits of an NES colour.
struct PreviewPalette {
    std::uint8_t bytes[4];
};
PreviewPalette WeaponPreviewPalette(int column);

} // namespace TextItems
