/*
 * Turns 2-byte pointer tables in a ROM image into numbered lists or single entries of readable
 * text. A category function picks a Category record; CategoryList or CategoryEntry then reads the
 * table's place from the values file and chooses the character table. The zero- or one-based
 * loaders describe each pointer as a Slot for DecodeSlot, which follows it, decodes the bytes and
 * applies the text transform. Out-of-battle spells first need a spell number, from a ROM byte or
 * the symbol map, and then go through the magic table the same way. Nothing is cached between
 * calls.
 */
#include "labels/ingame_text_functions.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace Ingametext {

namespace {

// The project's values, each read afresh from the values file as Ini reads it: reading one
// value's section is cheaper than parsing the whole file once for the few a list needs.
struct Values {
    // Held by reference, so a Values must not outlive the string it was built from; the functions
    // below keep it as a local beside the project.
    const std::string& file;
    int ReadDec(std::string_view name) const { return Ini::ReadDec(file, name); }
    int ReadHex(std::string_view name) const { return Ini::ReadHex(file, name); }
    // A "str[]" value's words; none when it is missing.
    std::vector<std::string> ReadStdStrVec(std::string_view name) const
    {
        return Ini::ReadStdStrVec(file, name, "value", {});
    }
};

constexpr char kOobMagicEntry[] = "Ingametext::LoadOutOfBattleMagicEntry";
constexpr char kOobAssemblyEntries[] = "Ingametext::`anonymous-namespace'::LoadOutofBattleMagicAssemblyEntries";
constexpr char kOobRomEntry[] = "Ingametext::LoadOutofBattleMagicRomEntry";

// The TextViewInDTE flags of the categories.
enum Flag : int {
    // TableFor uses these numbers as indexes into TextViewInDTE, so renumbering one would give its
    // category another one's character table. Potions use this flag too, as they are read out of
    // the item table.
    ItemFlag = 0,
    WeaponFlag = 1,
    ArmorFlag = 2,
    GoldItemFlag = 3,
    MagicFlag = 4,
    ClassFlag = 5,
    AttackFlag = 6,
    EnemyFlag = 7,
    DialogueFlag = 8,
    BattleMessageFlag = 9
};

// Two hex digits at least: 10 gives "0A: " and 300 gives "12C: ". A negative value prints as its
// eight unsigned digits, which still fits the buffer.
std::string Prefix(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X: ", static_cast<unsigned>(value));
    return buffer;
}

// Puts the sign in front of the digits, so a slot two bytes ahead of the image reads -0x2 in an
// error line and not as a huge unsigned number.
std::string Hex(std::int64_t v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, v < 0 ? "-0x%llX" : "0x%llX", static_cast<unsigned long long>(v < 0 ? -v : v));
    return buffer;
}

// A flag beyond the end of TextViewInDTE counts as off and gives the standard table. The result
// refers into project and must not be used after it is gone.
const TextTable& TableFor(const CVarnholdProject& project, int flag)
{
    const auto n = static_cast<std::size_t>(flag);
    const bool dte = n < project.TextViewInDTE.size() && project.TextViewInDTE[n];
    return dte ? project.DteTable : project.StdTable;
}

// Looks up each byte on its own. A byte whose table string is empty appears as its number in
// braces, such as {0A}, so it does not vanish from the text. The terminating 0 does not get here,
// because DecodeSlot cuts the span in front of it.
void AppendDecoded(std::string& out, std::span<const unsigned char> bytes, const TextTable& table)
{
    for (unsigned char b : bytes) {
        const std::string& text = table[b];
        if (!text.empty()) {
            out += text;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "{%02X}", static_cast<unsigned>(b));
            out += buffer;
        }
    }
}

// Where pointer entry k of a table lies, and what became of it.
struct Slot {
    int offset; // the table's offset
    // Added to the 16-bit word found in the slot to get the text's index in the ROM image; it may
    // be negative.
    int ptrAdd;
    int number;      // k: the entry's place in the table (-1: the two bytes in front of it)
    int value;       // the entry's value (and prefix)
    // Differs from value in one-based tables: the first item has value 1, while its transform gets
    // 0.
    int transformed; // the number the transform gets
};

// One entry; nothing when the pointer slot lies so far outside the image that a list of them
// must end here (past the image's end, or further in front of it than the image is long).
std::optional<datanode<int>> DecodeSlot(const CVarnholdProject& project, const Slot& s, const TextTable& table,
                                        bool showIndex, const TextTransformFunc& transform, std::string_view function,
                                        bool inList)
{
    const auto size = static_cast<std::int64_t>(project.ROM.size());
    // Widened to 64 bits before the arithmetic, so that a wild offset or entry number cannot
    // overflow and wrap back into the image. Offset 0x100 and entry 3 give 0x106.
    const std::int64_t at = static_cast<std::int64_t>(s.offset) + 2 * static_cast<std::int64_t>(s.number);
    // Only a failure spells out where it happened.
    const auto where = [&] { return "table " + Hex(s.offset) + ", entry " + std::to_string(s.number) + ": "; };
    // The prefix goes in first so that a failed entry shows its number as well: marked appends
    // ErrorText to whatever text holds by then. Calls of marked therefore have to come before
    // AppendDecoded.
    std::string text = showIndex ? Prefix(s.value) : std::string();
    // Logs the reason and builds an entry that keeps its value. It bypasses the transform, so
    // ErrorText is not shortened.
    const auto marked = [&](const std::string& why) {
        ErrorLines::Error(__FILE__, __LINE__, function, where() + why);
        return datanode<int>(text + ErrorText, s.value);
    };

    // Both bytes of the slot must lie inside. With an image of 0x100 bytes a slot at 0xFE passes,
    // and one at 0xFF fails.
    if (at < 0 || at + 2 > size) {
        const std::string why = "the pointer at " + Hex(at) + " lies outside the ROM image of " + Hex(size) + " bytes";
        // Past the end, later slots lie further out still, so going on would only repeat the
        // error. A slot shortly in front of the image is marked and the list continues, as later
        // slots can reach it: with offset -4, entries 0 and 1 are marked and entry 2 is read at 0.
        // Without inList nothing is never returned, which the single-entry loaders rely on.
        if (inList && (at >= 0 || at < -size)) {
            ErrorLines::Error(__FILE__, __LINE__, function, where() + why + "; the list ends here");
            return std::nullopt;
        }
        return marked(why);
    }
    // The sum is signed, so a negative ptrAdd works (word 0x8000 with -0x7FF0 gives 0x10), and one
    // that goes below 0 is caught by the next test.
    const std::int64_t address = static_cast<std::int64_t>(project.GetRomWord(at)) + s.ptrAdd;
    if (address < 0 || address >= size)
        return marked("the text address " + Hex(address) + " lies outside the ROM image of " + Hex(size) + " bytes");
    // The text's length is unknown until its 0 is found, so the search gets the whole rest of the
    // image. The test above guarantees at least one byte.
    const auto rest = project.GetRomBytes(address, size - address);
    const auto end = std::find(rest.begin(), rest.end(), 0);
    if (end == rest.end())
        return marked("the text at " + Hex(address) + " has no terminating 0 before the end of the ROM image");
    // A text that starts with its 0 is valid: the span is empty and the entry holds the prefix
    // alone, or nothing.
    AppendDecoded(text, rest.first(static_cast<std::size_t>(end - rest.begin())), table);
    // The transform sees the prefix as part of the text, so length limits count it. An empty
    // function object leaves the text as it is.
    return datanode<int>(transform ? transform(s.transformed, std::move(text)) : std::move(text), s.value);
}

// Decodes slot after slot until count is reached or DecodeSlot returns nothing, and keeps what it
// has by then. valueShift moves the value and prefix only: with first 0 and shift 1, slot 0 gets
// value 1 and its transform gets 0.
Entries LoadList(const CVarnholdProject& project, int offset, int ptrAdd, int first, int count, const TextTable& table,
                 bool showIndex, const TextTransformFunc& transform, int valueShift, std::string_view function)
{
    Entries list;
    if (count <= 0)
        return list;
    // No more slots than the image holds: a wild count cannot reserve memory.
    const auto size = static_cast<std::int64_t>(project.ROM.size());
    // The slots between offset and the image's end, plus one: size 0x100 and offset 0xF0 give 9.
    // The max stops an offset past the end from going negative. A far negative offset makes room
    // larger than the image, hence the second cap by size below. This affects reserved memory, not
    // the length of the list.
    const std::int64_t room = std::max<std::int64_t>(0, (size - offset) / 2 + 1);
    list.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, std::min<std::int64_t>(room, size))));
    for (int k = 0; k < count; ++k) {
        const Slot slot{offset, ptrAdd, k, first + k + valueShift, first + k};
        auto entry = DecodeSlot(project, slot, table, showIndex, transform, function, true);
        if (!entry)
            break;
        list.push_back(std::move(*entry));
    }
    return list;
}

// The categories: where their tables are and how they are numbered.
struct Category {
    // The first three fields are names of entries in the values file, not the values themselves;
    // offset and ptrAdd are read as hex, count as decimal.
    const char* offset;
    const char* ptrAdd;
    const char* count;
    int flag;
    // Selects the one-based loaders. They shift the numbering, not the table: number 1 is still
    // the slot at offset.
    bool oneBased;
};

// Items, weapons, armor, gold items, magic and classes share BASICTEXT_PTRADD, so changing that
// value moves the texts of all six. Attacks, enemies, dialogue and battle messages have adders of
// their own.
constexpr Category kItems{"BASICTEXT_OFFSET", "BASICTEXT_PTRADD", "ITEM_COUNT", ItemFlag, true};
constexpr Category kWeapons{"WEAPONTEXT_OFFSET", "BASICTEXT_PTRADD", "WEAPON_COUNT", WeaponFlag, true};
constexpr Category kArmor{"ARMORTEXT_OFFSET", "BASICTEXT_PTRADD", "ARMOR_COUNT", ArmorFlag, true};
constexpr Category kGoldItems{"GOLDITEMTEXT_OFFSET", "BASICTEXT_PTRADD", "GOLDITEM_COUNT", GoldItemFlag, false};
constexpr Category kMagic{"MAGICTEXT_OFFSET", "BASICTEXT_PTRADD", "MAGIC_COUNT", MagicFlag, false};
constexpr Category kClasses{"CLASSTEXT_OFFSET", "BASICTEXT_PTRADD", "CLASS_COUNT", ClassFlag, false};
constexpr Category kAttacks{"ATTACKTEXT_OFFSET", "ATTACKTEXT_PTRADD", "ATTACK_COUNT", AttackFlag, false};
constexpr Category kEnemies{"ENEMYTEXT_OFFSET", "ENEMYTEXT_PTRADD", "ENEMY_COUNT", EnemyFlag, false};
constexpr Category kDialogue{"DIALOGUE_OFFSET", "DIALOGUE_PTRADD", "DIALOGUE_COUNT", DialogueFlag, false};
constexpr Category kBattleMessages{"BATTLEMESSAGETEXT_OFFSET", "BATTLEMESSAGETEXT_PTRADD", "BATTLEMESSAGE_COUNT",
                                   BattleMessageFlag, false};

// Passes 0 as first in both cases, because the one-based loader adds its own 1; a 1 here would
// number items from 2.
Entries CategoryList(const CVarnholdProject& project, const Category& c, bool showIndex, TextTransformFunc transform)
{
    const Values values{project.ValuesPath};
    const int offset = values.ReadHex(c.offset);
    const int ptrAdd = values.ReadHex(c.ptrAdd);
    const int count = values.ReadDec(c.count);
    const TextTable& table = TableFor(project, c.flag);
    return c.oneBased
               ? LoadOneBasedTextEntries(project, offset, ptrAdd, 0, count, table, showIndex, std::move(transform))
               : LoadTextEntries(project, offset, ptrAdd, 0, count, table, showIndex, std::move(transform));
}

// Does not read the category's count, so an index beyond it takes the bytes behind the table for a
// pointer, and only the image's limits can turn it into an error entry.
datanode<int> CategoryEntry(const CVarnholdProject& project, const Category& c, int index, bool showIndex,
                            TextTransformFunc transform)
{
    const Values values{project.ValuesPath};
    const int offset = values.ReadHex(c.offset);
    const int ptrAdd = values.ReadHex(c.ptrAdd);
    const TextTable& table = TableFor(project, c.flag);
    return c.oneBased ? LoadOneBasedTextEntry(project, index, offset, ptrAdd, table, showIndex, std::move(transform))
                      : LoadTextEntry(project, index, offset, ptrAdd, table, showIndex, std::move(transform));
}

// Potions: their table starts POTIONSTART_INDEX entries into the item table, zero-based.
int PotionOffset(const Values& values)
{
    // Each pointer takes two bytes: a start index of 10 moves the offset by 20, so potion 0 is
    // item slot 10, which the item list numbers 11.
    return values.ReadHex("BASICTEXT_OFFSET") + 2 * values.ReadDec("POTIONSTART_INDEX");
}

// With maxLength 20 and the prefix shown the limit is 25, and a text that reaches it keeps 22
// characters, prefix included, before the dots.
int TruncationLimit(int maxLength, bool showIndex)
{
    // Five for the prefix, although "%02X: " has four characters below 256.
    return showIndex ? maxLength + 5 : maxLength;
}

// -- out-of-battle magic ------------------------------------------------------------------------------------------

// The magic entry number (spell - MG_START) decoded as LoadMagicEntry does.
datanode<int> MagicText(const CVarnholdProject& project, const Values& values, int number, bool showIndex)
{
    // A spell below MG_START makes number negative; LoadTextEntry answers that with ErrorText and
    // no error line.
    const int offset = values.ReadHex("MAGICTEXT_OFFSET");
    const int ptrAdd = values.ReadHex("BASICTEXT_PTRADD");
    return LoadTextEntry(project, number, offset, ptrAdd, TableFor(project, MagicFlag), showIndex, FullText);
}

// The entry's value is the ROM index of the spell byte, not the spell, while the prefix shows the
// magic entry number: a byte of 0xB5 with MG_START 0xB0 reads entry 5 and shows "05: ".
datanode<int> LoadOutofBattleMagicRomEntry(const CVarnholdProject& project, const Values& values, int mgStart,
                                           const std::string& name, int position, bool showIndex)
{
    const int romIndex = values.ReadHex(name);
    // Without a usable ROM index the bare name serves as text, and the value is the number the
    // position would have: position 2 with MG_START 0xB0 gives 0xB2.
    if (romIndex < 0)
        return {name, position + mgStart};
    if (static_cast<std::size_t>(romIndex) >= project.ROM.size()) {
        ErrorLines::Error(__FILE__, __LINE__, kOobRomEntry,
                          name + ": the spell byte at " + Hex(romIndex) + " lies outside the ROM image of " +
                              Hex(static_cast<std::int64_t>(project.ROM.size())) + " bytes");
        return {ErrorText, romIndex};
    }
    const int spell = project.GetRomByte(romIndex);
    return {MagicText(project, values, spell - mgStart, showIndex).name, romIndex};
}

// Returns -1 for a missing name, so a symbol with a negative value looks missing to a caller that
// tests for below 0.
int Symbol(const CVarnholdProject& project, const std::string& name)
{
    const auto it = project.VariablesAndConstants.find(name);
    return it == project.VariablesAndConstants.end() ? -1 : it->second;
}

// Here the symbol is the spell number itself and becomes the entry's value. When it is missing the
// bare name is shown, without a prefix even if showIndex is set.
datanode<int> LoadOutofBattleMagicAssemblyEntry(const CVarnholdProject& project, const Values& values, int mgStart,
                                                const std::string& name, int position, bool showIndex)
{
    const int spell = Symbol(project, name);
    if (spell < 0)
        return {name, position + mgStart};
    return {MagicText(project, values, spell - mgStart, showIndex).name, spell};
}

// The name list alone sets the length; OOBMAGIC_COUNT is not consulted, unlike in the assembly
// variant.
Entries LoadOutofBattleMagicRomEntries(const CVarnholdProject& project, bool showIndex)
{
    const Values values{project.ValuesPath};
    const int mgStart = values.ReadHex("MG_START");
    const std::vector<std::string> names = values.ReadStdStrVec("OOBMAGIC_SYMNAMES");
    Entries list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back(
            LoadOutofBattleMagicRomEntry(project, values, mgStart, names[i], static_cast<int>(i), showIndex));
    return list;
}

Entries LoadOutofBattleMagicAssemblyEntries(const CVarnholdProject& project, bool showIndex)
{
    // MG_START comes from the symbol map here, not from the values file. Without it a spell number
    // cannot be turned into a magic entry number, so no list is built.
    const auto start = project.VariablesAndConstants.find("MG_START");
    if (start == project.VariablesAndConstants.end()) {
        ErrorLines::Error(__FILE__, __LINE__, kOobAssemblyEntries,
                          "could not find MG_START, unable to resolve OOBMAGIC entries");
        return {};
    }
    const Values values{project.ValuesPath};
    const int count = values.ReadDec("OOBMAGIC_COUNT");
    const std::vector<std::string> names = values.ReadStdStrVec("OOBMAGIC_SYMNAMES");
    // An empty name list is refused even when the count is 0, so that case logs the mismatch as
    // well.
    if (names.empty() || count < 0 || names.size() != static_cast<std::size_t>(count)) {
        ErrorLines::Error(__FILE__, __LINE__, kOobAssemblyEntries,
                          "OOBMAGIC count doesn't match the number of OOBMAGIC names");
        return {};
    }
    Entries list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back(LoadOutofBattleMagicAssemblyEntry(project, values, start->second, names[i], static_cast<int>(i),
                                                         showIndex));
    return list;
}

} // namespace

// Leaves the text unchanged; the number is part of the signature that transforms share.
std::string FullText(int, std::string text)
{
    return text;
}

// The result has at most 20 characters. The cut counts characters of the decoded string, not ROM
// bytes, so it can fall inside a {0A} or a longer table string.
std::string ShortText(int, std::string text)
{
    if (text.size() >= 20)
        return text.substr(0, 17) + "...";
    return text;
}

TextTransformFunc TruncatedText(int limit)
{
    // limit is captured by value, so the returned function stays usable after this call has ended.
    return [limit](int, std::string text) {
        // Compared as signed numbers, so a negative limit stays below every size. With limit 10 a
        // text of 10 characters becomes 7 and the dots; a text that reaches a limit of 3 or less
        // becomes the dots alone.
        if (static_cast<long long>(text.size()) < limit)
            return text;
        const int keep = limit - 3;
        return (keep >= 1 ? text.substr(0, static_cast<std::size_t>(keep)) : std::string()) + "...";
    };
}

Entries LoadTextEntries(const CVarnholdProject& project, int offset, int ptrAdd, int first, int count,
                        const TextTable& table, bool showIndex, TextTransformFunc transform)
{
    return LoadList(project, offset, ptrAdd, first, count, table, showIndex, transform, 0,
                    "Ingametext::LoadTextEntries");
}

Entries LoadOneBasedTextEntries(const CVarnholdProject& project, int offset, int ptrAdd, int first, int count,
                                const TextTable& table, bool showIndex, TextTransformFunc transform)
{
    return LoadList(project, offset, ptrAdd, first, count, table, showIndex, transform, 1,
                    "Ingametext::LoadOneBasedTextEntries");
}

datanode<int> LoadTextEntry(const CVarnholdProject& project, int index, int offset, int ptrAdd, const TextTable& table,
                            bool showIndex, TextTransformFunc transform)
{
    // Returns without an error line; the -1 tells the caller that no entry was asked for by a
    // valid index.
    if (index < 0)
        return {ErrorText, -1};
    const Slot slot{offset, ptrAdd, index, index, index};
    // The result can be dereferenced unchecked because inList is false, and DecodeSlot returns
    // nothing only when it is true.
    return *DecodeSlot(project, slot, table, showIndex, transform, "Ingametext::LoadTextEntry", false);
}

datanode<int> LoadOneBasedTextEntry(const CVarnholdProject& project, int index, int offset, int ptrAdd,
                                    const TextTable& table, bool showIndex, TextTransformFunc transform)
{
    if (index < 0)
        return {ErrorText, -1};
    // The slot lies one below the index while the value keeps it: index 5 reads slot 4 and shows
    // "05: ", and the transform gets 4.
    const Slot slot{offset, ptrAdd, index - 1, index, index - 1};
    return *DecodeSlot(project, slot, table, showIndex, transform, "Ingametext::LoadOneBasedTextEntry", false);
}

Entries LoadItemEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kItems, showIndex, FullText);
}

Entries LoadWeaponEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kWeapons, showIndex, FullText);
}

Entries LoadArmorEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kArmor, showIndex, FullText);
}

Entries LoadGoldItemEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kGoldItems, showIndex, FullText);
}

Entries LoadMagicEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kMagic, showIndex, FullText);
}

Entries LoadClassEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kClasses, showIndex, FullText);
}

Entries LoadAttackEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kAttacks, showIndex, FullText);
}

Entries LoadEnemyEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kEnemies, showIndex, FullText);
}

Entries LoadBattleMessageEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kBattleMessages, showIndex, FullText);
}

Entries LoadDialogueEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kDialogue, showIndex, FullText);
}

// ShortText counts the prefix too: with a four-character one, 13 characters of the dialogue itself
// remain before the dots.
Entries LoadShortDialogueEntries(const CVarnholdProject& project, bool showIndex)
{
    return CategoryList(project, kDialogue, showIndex, ShortText);
}

Entries LoadTruncatedDialogueEntries(const CVarnholdProject& project, int maxLength, bool showIndex)
{
    return CategoryList(project, kDialogue, showIndex, TruncatedText(TruncationLimit(maxLength, showIndex)));
}

// Potions have no Category record, as their offset is computed. They are numbered from 0, although
// the item table they lie in is one-based elsewhere.
Entries LoadPotionEntries(const CVarnholdProject& project, bool showIndex)
{
    const Values values{project.ValuesPath};
    const int offset = PotionOffset(values);
    const int ptrAdd = values.ReadHex("BASICTEXT_PTRADD");
    const int count = values.ReadDec("POTION_COUNT");
    return LoadTextEntries(project, offset, ptrAdd, 0, count, TableFor(project, ItemFlag), showIndex, FullText);
}

datanode<int> LoadItemEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kItems, index, showIndex, FullText);
}

datanode<int> LoadWeaponEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kWeapons, index, showIndex, FullText);
}

datanode<int> LoadArmorEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kArmor, index, showIndex, FullText);
}

datanode<int> LoadGoldItemEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kGoldItems, index, showIndex, FullText);
}

datanode<int> LoadMagicEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kMagic, index, showIndex, FullText);
}

datanode<int> LoadClassEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kClasses, index, showIndex, FullText);
}

datanode<int> LoadAttackEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kAttacks, index, showIndex, FullText);
}

datanode<int> LoadEnemyEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kEnemies, index, showIndex, FullText);
}

datanode<int> LoadBattleMessageEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kBattleMessages, index, showIndex, FullText);
}

datanode<int> LoadDialogueEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kDialogue, index, showIndex, FullText);
}

datanode<int> LoadShortDialogueEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    return CategoryEntry(project, kDialogue, index, showIndex, ShortText);
}

// Computes the limit as the list variant does, so an entry fetched alone is cut at the same place
// as in the list.
datanode<int> LoadTruncatedDialogueEntry(const CVarnholdProject& project, int index, int maxLength, bool showIndex)
{
    return CategoryEntry(project, kDialogue, index, showIndex, TruncatedText(TruncationLimit(maxLength, showIndex)));
}

// Uses the same offset as LoadPotionEntries, so index k here is entry k there; POTION_COUNT is not
// checked.
datanode<int> LoadPotionEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    const Values values{project.ValuesPath};
    const int offset = PotionOffset(values);
    const int ptrAdd = values.ReadHex("BASICTEXT_PTRADD");
    return LoadTextEntry(project, index, offset, ptrAdd, TableFor(project, ItemFlag), showIndex, FullText);
}

Entries LoadOutOfBattleMagicEntries(const CVarnholdProject& project, bool showIndex)
{
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: return LoadOutofBattleMagicRomEntries(project, showIndex);
    case ProjectType::Asm: return LoadOutofBattleMagicAssemblyEntries(project, showIndex);
    // No error line for other kinds of project, whereas the single-entry function below logs one.
    default: return {};
    }
}

datanode<int> LoadOutOfBattleMagicEntry(const CVarnholdProject& project, int index, bool showIndex)
{
    const Values values{project.ValuesPath};
    const int count = values.ReadDec("OOBMAGIC_COUNT");
    const std::vector<std::string> names = values.ReadStdStrVec("OOBMAGIC_SYMNAMES");
    // A negative index would name a spell in front of the list.
    if (index < 0 || index >= count) {
        ErrorLines::Error(__FILE__, __LINE__, kOobMagicEntry,
                          "index " + std::to_string(index) + " is out of OOBMAGIC range (" + std::to_string(count) +
                              ")");
        return {"", -1};
    }
    // Needed besides the count test: the count and the name list are separate values, and nothing
    // above makes them agree. The index is known not to be negative here, so the cast keeps its
    // value.
    if (static_cast<std::size_t>(index) >= names.size()) {
        ErrorLines::Error(__FILE__, __LINE__, kOobMagicEntry,
                          "index " + std::to_string(index) + " is out of symnames range (" +
                              std::to_string(names.size()) + ")");
        return {"", -1};
    }
    const std::string& name = names[static_cast<std::size_t>(index)];
    // MG_START has the same source as in the lists: the values file for a ROM project, the symbol
    // map for an assembly project.
    switch (project.ProjectTypeId) {
    case ProjectType::Rom:
        return LoadOutofBattleMagicRomEntry(project, values, values.ReadHex("MG_START"), name, index, showIndex);
    case ProjectType::Asm:
        return LoadOutofBattleMagicAssemblyEntry(project, values, Symbol(project, "MG_START"), name, index, showIndex);
    default:
        ErrorLines::Error(__FILE__, __LINE__, kOobMagicEntry, "unknown project type, can't return OOBMAGIC entry name");
        return {"", -1};
    }
}

} // namespace Ingametext
