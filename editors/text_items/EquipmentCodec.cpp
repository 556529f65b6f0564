/*
 * Converts between the bytes and words of the item tables and what the controls show. The
 * functions come in opposite pairs and keep no state; loading uses one direction and storing the
 * other, so both must change together.
 */
#include "editors/text_items/EquipmentCodec.h"

#include "core/io_number_text.h"

namespace TextItems {

namespace {

// The readers wrap at 32 bits: a negative result came from a text too large.
int Clamped(int value, int max)
{
    // 70000 typed as a price becomes 65535, and so does 3000000000, which wraps to a negative
    // number.
    return value < 0 || value > max ? max : value;
}

} // namespace

int SpellRow(int spellByte, int rows)
{
    // The combo has no rows for two of the byte values, so attack bytes move down by two: byte 67
    // is row 65.
    const int row = spellByte < kFirstAttackSpellByte ? spellByte : spellByte - 2;
    return row >= 0 && row < rows ? row : -1;
}

std::optional<std::uint8_t> SpellByte(int row)
{
    if (row < 0)
        return std::nullopt;
    // The way back: row 64 stays 64, row 65 becomes 67.
    const int byte = row < kSpellRowsBeforeAttacks ? row : row + 2;
    return static_cast<std::uint8_t>(Clamped(byte, 0xFF));
}

std::uint16_t PriceFromText(const std::string& text)
{
    return static_cast<std::uint16_t>(Clamped(DecTextToInt(text), 0xFFFF));
}

std::uint8_t DecimalByteFromText(const std::string& text)
{
    return static_cast<std::uint8_t>(Clamped(DecTextToInt(text), 0xFF));
}

std::uint8_t HexByteFromText(const std::string& text)
{
    return static_cast<std::uint8_t>(Clamped(HexTextToInt(text), 0xFF));
}

std::uint16_t EquipClasses(std::uint16_t permission)
{
    std::uint16_t classes = 0;
    // Bit order and meaning are both reversed: a clear bit 11 allows class 0, a clear bit 0 allows
    // class 11. Word 0x0FFE gives 0x0800.
    for (int c = 0; c < kEquipClasses; ++c)
        if (!(permission & (1u << (11 - c))))
            classes |= static_cast<std::uint16_t>(1u << c);
    return classes;
}

std::uint16_t PermissionWord(std::uint16_t loaded, std::uint16_t classes)
{
    // Loaded 0xF123 with only class 0 allowed gives 0xF7FF.
    std::uint16_t word = loaded & 0xF000;
    for (int c = 0; c < kEquipClasses; ++c)
        if (!(classes & (1u << c)))
            word |= static_cast<std::uint16_t>(1u << (11 - c));
    return word;
}

int GraphicRow(int graphicByte, int labels)
{
    if (graphicByte == 0)
        return 0;
    // Byte 0x88 is graphic 2, row 3; 0x81 falls between graphics and has no row.
    if (graphicByte < 0x80 || (graphicByte - 0x80) % 4 != 0)
        return -1;
    const int n = (graphicByte - 0x80) / 4;
    return n < labels && n < kMaxWeaponGraphics ? n + 1 : -1;
}

std::uint8_t GraphicByte(int row)
{
    return row <= 0 ? 0 : static_cast<std::uint8_t>(0x80 + 4 * (row - 1));
}

int ColourColumn(std::uint8_t colourByte)
{
    return colourByte - kGraphicColourBase;
}

std::uint8_t ColourByte(int column)
{
    return static_cast<std::uint8_t>(column + kGraphicColourBase);
}

PreviewPalette WeaponPreviewPalette(int column)
{
    // Column 5 gives 0x25, 0x15 and 0x05 after the black.
    const int c = column + kGraphicColourBase;
    return {{0x0F, static_cast<std::uint8_t>(c & 0x3F), static_cast<std::uint8_t>((c - 0x10) & 0x3F),
             static_cast<std::uint8_t>((c - 0x20) & 0x3F)}};
}

} // namespace TextItems
