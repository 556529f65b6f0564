/*
 * Reads, writes and offers choices for the values that talk routine elements hold in the ROM
 * image, driven by one table that gives each marker a reader kind and a byte width. Reading and
 * writing both turn the marker and its location text into an image offset through Location, which
 * checks the bounds; the kind then picks the label source that words the value, or the way a text
 * is parsed back. A marker without the "hc" prefix needs SetSprite called beforehand, because the
 * sprite's number is part of the address.
 */
#include "editors/text_items/TalkElementValues.h"

#include "core/error_lines.h"
#include "core/type_support.h"
#include "labels/EntriesLoader.h"
#include "project/VarnholdProject.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace {

// The way a value is worded and parsed. The width stays with the marker instead, because one kind
// can have both: Item is one byte wide for "item" and two for "hcitem".
enum class Reader {
    Dialogue,
    Sprite,
    Battle,
    Item,
    Map,
    Weapon,
    ItemOrMap,
    Fanfare,
    NNTele,
    NOTele,
    Uint8,
    Byte,
    Gold
};

struct Marker {
    Reader reader;
    int width;
};

// Exact, case-sensitive marker names.
const std::map<std::string, Marker, std::less<>>& Vocabulary()
{
    // Built on the first call and not changed afterwards, so the pointers Find returns into it
    // stay valid.
    static const std::map<std::string, Marker, std::less<>> table = {
        {"text", {Reader::Dialogue, 1}},
        {"hctext", {Reader::Dialogue, 1}},
        {"obj", {Reader::Sprite, 1}},
        {"hcobj", {Reader::Sprite, 1}},
        {"event", {Reader::Sprite, 1}},
        {"hcevent", {Reader::Sprite, 1}},
        {"spr", {Reader::Sprite, 1}},
        {"hcspr", {Reader::Sprite, 1}},
        {"battle", {Reader::Battle, 1}},
        {"hcbattle", {Reader::Battle, 1}},
        {"item", {Reader::Item, 1}},
        {"hcitem", {Reader::Item, 2}},
        {"hcmap", {Reader::Map, 2}},
        {"weapon", {Reader::Weapon, 1}},
        {"hcweapon", {Reader::Weapon, 1}},
        {"hcitemormap", {Reader::ItemOrMap, 2}},
        {"hcitemorcanoe", {Reader::ItemOrMap, 2}},
        {"hcfanfare", {Reader::Fanfare, 2}},
        {"nntele", {Reader::NNTele, 1}},
        {"hcnntele", {Reader::NNTele, 1}},
        {"notele", {Reader::NOTele, 1}},
        {"hcnotele", {Reader::NOTele, 1}},
        {"hcuint8", {Reader::Uint8, 1}},
        {"hcbyte", {Reader::Byte, 1}},
        {"gold", {Reader::Gold, 1}},
        {"hcgold", {Reader::Gold, 1}},
    };
    return table;
}

// Null means an unknown marker, which the callers answer with a neutral result instead of an
// error.
const Marker* Find(const std::string& marker)
{
    auto it = Vocabulary().find(marker);
    return it == Vocabulary().end() ? nullptr : &it->second;
}

// The format must take exactly one int. The buffer holds 15 characters, enough for eight
// hexadecimal digits with the prefixes and suffixes used here.
std::string Hex(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The leading hexadecimal number of a shown text, as strtoul with base 16 reads it; false when
// the text holds no digits there.
bool LeadingHex(const std::string& text, unsigned long& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // The prefix is skipped only when a digit follows it. A bare "0x" is read as the number 0,
    // ended by the x.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    std::size_t start = i;
    value = 0;
    // The first other character ends the number, so "1F: name" gives 0x1F.
    while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        value = value * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'a' + 10);
        // Keeps 32 bits where unsigned long is wider: the nine digits 123456789 leave 0x23456789.
        value &= 0xFFFFFFFFul;
        ++i;
    }
    return i > start;
}

} // namespace

TalkElementValues::TalkElementValues(CVarnholdProject& project, const TalkLayout& layout, const FanfareTable& fanfares,
                                     ITalkLabelSource& labels)
    : project_(project), layout_(layout), fanfares_(fanfares), labels_(labels)
{}

// Must match the parsing in Location, which reads hexadecimal for "hc" markers and decimal for the
// others.
std::string TalkElementValues::LocationText(const std::string& marker, std::uint32_t offset, int index)
{
    return IsHardcoded(marker) ? Types::int_to_hex(static_cast<int>(offset)) : Types::int_to_dec(index);
}

std::int64_t TalkElementValues::Location(int bankAddress, const std::string& marker, const std::string& location) const
{
    const Marker* entry = Find(marker);
    const int width = entry ? entry->width : 1;
    std::int64_t place = 0;
    if (IsHardcoded(marker)) {
        // The sum starts from a 64-bit value, so it cannot wrap before the range check below sees
        // it.
        place = std::int64_t{bankAddress} + Types::hex_to_int(location) + layout_.ptrAdd;
    } else {
        const int index = Types::dec_to_int(location);
        // Without this check an index past the record would reach into the next sprite's data.
        if (index < 0 || index >= layout_.dataBytes)
            throw std::runtime_error("Talk data index " + std::to_string(index) + " lies outside the " +
                                     std::to_string(layout_.dataBytes) + "-byte talk data record");
        if (sprite_ < 0)
            throw std::runtime_error("No sprite is selected for talk data index " + std::to_string(index));
        // Records lie back to back. With 4-byte records, sprite 3 and index 2 give 3 * 4 + 2 = 14
        // bytes past dataOffset.
        place = std::int64_t{layout_.dataOffset} + std::int64_t{layout_.dataBytes} * sprite_ + index;
    }
    // The whole width has to fit: in a 0x100-byte image a word at 0xFF is refused, while a byte
    // there is accepted.
    if (place < 0 || place + width > static_cast<std::int64_t>(project_.ROM.size()))
        throw std::runtime_error("The " + marker + " value at offset " + Hex("0x%X", static_cast<int>(place)) +
                                 " lies outside the ROM image");
    return place;
}

// A hard-coded operand holds itemBase plus the item number, a data byte the number alone. Names go
// by number and symbols by address, so both are worked out: with a base of 0x20, operand 0x25
// looks up item 5 and address 0x25, and the prefix shows the raw 0025.
ElementValue TalkElementValues::ItemText(bool hardcoded, int raw)
{
    const int number = hardcoded ? raw - layout_.itemBase : raw;
    const int address = hardcoded ? raw : raw + layout_.itemBase;
    const auto entry = labels_.ItemEntry(number);
    return {Hex(hardcoded ? "%04X: " : "%02X: ", raw) + labels_.ResolveValueLabel(entry.name, address), raw};
}

// The word is returned even when its label is empty, so that SetRomValue can write it back through
// rowValue.
ElementValue TalkElementValues::MapText(int word)
{
    return {labels_.MapObjectLabel(word).name, word};
}

ElementValue TalkElementValues::GetElementValue(int, int bankAddress, const std::string& marker,
                                                const std::string& location)
{
    const Marker* entry = Find(marker);
    if (!entry)
        return {"<unsupported>", -1};
    // Comes after the marker test, so an unknown marker gives its placeholder without a location
    // error.
    const auto place = Location(bankAddress, marker, location);
    const int raw = entry->width == 2 ? project_.GetRomWord(place) : project_.GetRomByte(place);
    switch (entry->reader) {
    case Reader::Dialogue: return {labels_.DialogueLabel(raw).name, raw};
    case Reader::Sprite: return {labels_.SpriteLabel(raw).name, raw};
    case Reader::Battle: return {labels_.BattleLabelWithF2(raw).name, raw};
    case Reader::Item: return ItemText(IsHardcoded(marker), raw);
    case Reader::Map: return MapText(raw);
    case Reader::Weapon: return {labels_.WeaponEntry(raw).name, raw};
    // The word itself tells the two apart: with a base of 0x20, 0x1F is a map-object address and
    // 0x20 is item 0.
    case Reader::ItemOrMap: return raw < layout_.itemBase ? MapText(raw) : ItemText(true, raw);
    case Reader::Fanfare: {
        auto it = fanfares_.find(raw);
        // A word outside the fanfare table is shown but gets -1, so the row counts as neither
        // stored nor editable.
        if (it == fanfares_.end())
            return {"IGNORED", -1};
        return {Hex("%04X: ", raw) + labels_.FanfareLabel(it->second).name, raw};
    }
    case Reader::NNTele: return {labels_.NNTeleportLabel(raw).name, raw};
    case Reader::NOTele: return {labels_.NOTeleportLabel(raw).name, raw};
    case Reader::Uint8: return {Types::int_to_dec(raw), raw};
    case Reader::Byte: return {Types::int_to_addr(raw), raw};
    case Reader::Gold: return {labels_.GoldItemEntry(raw).name, raw};
    }
    return {"<unsupported>", -1};
}

// The reverse of GetElementValue. Location may throw, and it runs before the image is touched.
void TalkElementValues::SetRomValue(int, int bankAddress, const std::string& marker, const std::string& location,
                                    const std::string& valueText, int rowValue)
{
    const Marker* entry = Find(marker);
    if (!entry)
        return;
    const auto place = Location(bankAddress, marker, location);
    int value = 0;
    if (entry->reader == Reader::Uint8) {
        // Decimal text must not go through LeadingHex, which would read "10" as 16.
        value = Types::dec_to_int(valueText);
    } else if (entry->reader == Reader::Byte) {
        value = Types::addr_to_int(valueText);
    } else {
        unsigned long parsed = 0;
        if (LeadingHex(valueText, parsed))
            value = static_cast<int>(parsed);
        else if (rowValue >= 0)
            value = rowValue;
    }
    if (entry->width == 2)
        project_.SetRomWord(place, static_cast<std::uint16_t>(value & 0xFFFF));
    else
        project_.SetRomByte(place, static_cast<std::uint8_t>(value & 0xFF));
}

ElementEdit TalkElementValues::EditOf(const std::string& marker)
{
    const Marker* entry = Find(marker);
    if (!entry)
        return ElementEdit::None;
    switch (entry->reader) {
    case Reader::Uint8: return ElementEdit::DecimalNumber;
    case Reader::Byte: return ElementEdit::AddressNumber;
    // The plain teleport markers are shown by name only; their "hc" forms can be changed.
    case Reader::NNTele: return marker == "hcnntele" ? ElementEdit::Choices : ElementEdit::None;
    case Reader::NOTele: return marker == "hcnotele" ? ElementEdit::Choices : ElementEdit::None;
    default: return ElementEdit::Choices;
    }
}

ITalkLabelSource::Entries TalkElementValues::ItemChoices(bool hardcoded)
{
    auto entries = labels_.ItemEntries();
    // Adding itemBase makes each choice's value and prefix equal the raw operand, in the same form
    // ItemText shows.
    labels_.ResolveItemLabels(entries, hardcoded ? "%04X" : "%02X", hardcoded ? layout_.itemBase : 0);
    return entries;
}

// The hexadecimal prefix of a choice matters beyond display, since SetRomValue reads the value
// back from it.
ITalkLabelSource::Entries TalkElementValues::Choices(const std::string& marker)
{
    const Marker* entry = Find(marker);
    if (!entry || EditOf(marker) != ElementEdit::Choices)
        return {};
    switch (entry->reader) {
    case Reader::Dialogue: return labels_.DialogueLabels();
    case Reader::Sprite: return labels_.SpriteLabels();
    case Reader::Battle: return labels_.BattleLabelsWithF2();
    case Reader::Item: return ItemChoices(IsHardcoded(marker));
    case Reader::Map: return labels_.MapObjectLabels();
    case Reader::Weapon: return labels_.WeaponEntries();
    case Reader::ItemOrMap:
        // The two markers differ only in the first part of the list; reading treats them alike.
        return ConcatEntries(marker == "hcitemormap" ? labels_.MapObjectLabels() : labels_.CanoeLabels(),
                             ItemChoices(true));
    case Reader::Fanfare:
        // The choices are these two fixed words, whatever else the fanfare table contains.
        return {{Hex("%04X: ", PlayFanfareWord) + labels_.FanfareLabel(1).name, PlayFanfareWord},
                {Hex("%04X: ", NoFanfareWord) + labels_.FanfareLabel(0).name, NoFanfareWord}};
    case Reader::NNTele: return labels_.NNTeleportLabels();
    case Reader::NOTele: return labels_.NOTeleportLabels();
    case Reader::Gold: return labels_.GoldItemEntries();
    default: return {};
    }
}
