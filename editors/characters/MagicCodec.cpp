/*
 * Converts the bytes of spell and potion entries into the texts, radio numbers and combo items a
 * dialog shows, and edited values back into bytes. The text, radio, graphic and message
 * conversions work on their arguments alone. The functions taking a project read or write its ROM
 * image directly at the offsets in MagicTables, so the tables must be read and the image loaded
 * first. Record bytes exist for spells and potions alike, whereas price, message and permission
 * are used only for entries below magicCount.
 */
#include "editors/characters/MagicCodec.h"

#include "editors/characters/FieldText.h"
#include "project/VarnholdProject.h"

#include <cctype>
#include <cstdio>

namespace Characters {

EffectKind KindOfEffect(int effect)
{
    switch (effect) {
    case 3:
    case 18: return EffectKind::Ailments;
    case 8: return EffectKind::Cures;
    case 10: return EffectKind::Elements;
    default: return EffectKind::Number;
    }
}

bool IsFlagEffect(int effect)
{
    return KindOfEffect(effect) != EffectKind::Number;
}

// The gaps in the values shift the radios: effect 7 is radio 6 and effect 12 is radio 10, so the
// value itself can't serve as the index.
int EffectRadio(int effect)
{
    for (int k = 0; k < 17; ++k)
        if (kEffectValues[k] == effect)
            return k;
    return -1;
}

int TargetRadio(int target)
{
    for (int k = 0; k < 5; ++k)
        if (kTargetValues[k] == target)
            return k;
    return -1;
}

std::string AccuracyText(std::uint8_t accuracy)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", accuracy);
    return text;
}

std::uint8_t AccuracyFromText(const std::string& text)
{
    return static_cast<std::uint8_t>(HexFieldValue(text, 0xFF));
}

unsigned NumberFromText(const std::string& text, unsigned limit)
{
    return DecimalFieldValue(text, limit);
}

// Unsigned arithmetic wraps at a multiple of 256, so the low byte stays right for long or negative
// input: "-1" gives 0xFF and "300" gives 0x2C. Text without digits gives 0.
std::uint8_t Byte7FromText(const std::string& text)
{
    std::size_t k = 0;
    while (k < text.size() && text[k] == ' ')
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    unsigned value = 0;
    for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k)
        value = value * 10 + static_cast<unsigned>(text[k] - '0');
    return static_cast<std::uint8_t>(negative ? 0u - value : value);
}

// Byte 0x88 gives (0x88 - 0x80) >> 2 = 2, hence item 3, which GraphicItemByte turns back into
// 0x88. A graphic past the end of the list has no item either.
int GraphicItem(std::uint8_t graphicByte, int graphics)
{
    if (graphicByte == 0)
        return 0;
    if (graphicByte < 0x80 || (graphicByte & 3) != 0)
        return -1;
    const int g = (graphicByte - 0x80) >> 2;
    return g < graphics ? g + 1 : -1;
}

std::uint8_t GraphicItemByte(int item, std::uint8_t loaded)
{
    if (item < 0)
        return loaded;
    return item == 0 ? 0 : static_cast<std::uint8_t>(0x80 + 4 * (item - 1));
}

int MessageItem(std::uint8_t messageByte, int messages)
{
    return messageByte <= messages ? messageByte : -1;
}

MagicEntry ReadMagicEntry(const CVarnholdProject& project, const MagicTables& t, int entry)
{
    MagicEntry e;
    const long long r = t.records + static_cast<long long>(entry) * t.recordBytes;
    for (int b = 0; b < kMagicBytesUsed; ++b)
        e.bytes[b] = project.GetRomByte(r + b);
    // A potion keeps price 0 and message 0, because its index lies past the spells' part of those
    // tables.
    if (entry < t.magicCount) {
        e.price = project.GetRomWord(t.prices + 2LL * entry);
        e.message = project.GetRomByte(t.messages + entry);
    }
    return e;
}

namespace {

struct PermissionBit {
    long long at;
    std::uint8_t bit;
};

// Each class owns 8 bytes with one bit per entry, highest bit first, which is room for 64 entries.
// Entry 10 of class 2 is at byte 16 + 1 with mask 0x20.
PermissionBit BitOf(const MagicTables& t, int entry, int cls)
{
    return {t.permissions + 8LL * cls + (entry >> 3), static_cast<std::uint8_t>(1u << (7 - (entry & 7)))};
}

} // namespace

bool CanLearn(const CVarnholdProject& project, const MagicTables& t, int entry, int cls)
{
    const PermissionBit p = BitOf(t, entry, cls);
    return (project.GetRomByte(p.at) & p.bit) == 0;
}

// Only the one bit changes, so the other seven entries sharing the byte keep their permission.
void SetCanLearn(CVarnholdProject& project, const MagicTables& t, int entry, int cls, bool learn)
{
    const PermissionBit p = BitOf(t, entry, cls);
    const std::uint8_t b = project.GetRomByte(p.at);
    project.SetRomByte(p.at, static_cast<std::uint8_t>(learn ? b & ~p.bit : b | p.bit));
}

int OutOfBattleItem(const CVarnholdProject& project, const MagicTables& t, int entry)
{
    const auto id = static_cast<std::uint8_t>(t.mgStart + entry);
    for (int j = 0; j < t.oobCount; ++j)
        if (project.GetRomByte(t.oobSpellOffsets[j]) == id)
            return j + 1;
    return 0;
}

// Item 0 matches no slot and so just takes the entry out of the list. The chosen slot loses
// whatever id it held before.
void StoreOutOfBattleItem(CVarnholdProject& project, const MagicTables& t, int entry, int item)
{
    const auto id = static_cast<std::uint8_t>(t.mgStart + entry);
    for (int j = 0; j < t.oobCount; ++j) {
        if (item == j + 1)
            project.SetRomByte(t.oobSpellOffsets[j], id);
        else if (project.GetRomByte(t.oobSpellOffsets[j]) == id)
            project.SetRomByte(t.oobSpellOffsets[j], 0xFF);
    }
}

// Pair 3 is kPotionPair, which no item reaches; item 4 and items from 8 on have no pair.
int RangePairOfItem(int item)
{
    switch (item) {
    case 1: return 0; // CURE
    case 2: return 1; // CUR2
    case 3: return 2; // CUR3
    case 5: return 4; // HEAL
    case 6: return 6; // MG_HEL3: the HEL3 pair
    case 7: return 5; // MG_HEL2: the HEL2 pair
    default: return -1;
    }
}

void PasteFields(CVarnholdProject& project, const MagicTables& t, int src, int dst, unsigned flags)
{
    const long long from = t.records + static_cast<long long>(src) * t.recordBytes;
    const long long to = t.records + static_cast<long long>(dst) * t.recordBytes;
    for (int b = 0; b < kMagicBytesUsed; ++b)
        if (flags & (1u << b))
            project.SetRomByte(to + b, project.GetRomByte(from + b));
    // a potion's price, message and permission places belong to other tables
    if (dst >= t.magicCount || src >= t.magicCount)
        return;
    if (flags & kPasteMessage)
        project.SetRomByte(t.messages + dst, project.GetRomByte(t.messages + src));
    if (flags & kPastePrice)
        project.SetRomWord(t.prices + 2LL * dst, project.GetRomWord(t.prices + 2LL * src));
    // Copied bit by bit, since src and dst may sit at different positions within their bytes.
    if (flags & kPastePermissions)
        for (int c = 0; c < kMagicClasses; ++c)
            SetCanLearn(project, t, dst, c, CanLearn(project, t, src, c));
}

} // namespace Characters
