/*
 * Builds the table of text groups from the values file and then narrows it to what can be edited.
 * ReadGroupTable reads the values through Reader and leaves a group empty when one it needs cannot
 * be read. KeepGroupsInImage and detail::KeepCovered work on that finished table: the first drops
 * groups whose pointers do not fit the image, the second those not covered by the loaded spans.
 * All three keep leftOut in step with the groups they empty, and Message turns the collected gaps
 * into text for the user.
 */
#include "editors/text_items/TextGroupTable.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>

namespace TextItems {

namespace {

// GroupName indexes this by group number, so the order has to follow the group constants. A name
// too few would still compile and leave a null pointer at the end.
constexpr std::array<const char*, kGroupCount> kNames = {
    "Items",   "Weapons",  "Armor",           "Gold",  "Magic", "Classes",     "Enemy Attacks",
    "Enemies", "Dialogue", "Battle Messages", "Intro", "Shop",  "Status Menu", "Story"};

// Values are read as the editor's own readers take them: offsets hexadecimal, counts decimal.
class Reader {
public:
    explicit Reader(const std::string& path) : path_(path) {}

    std::optional<int> Hex(const char* name) { return Read(name, true); }
    std::optional<int> Dec(const char* name) { return Read(name, false); }
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    // Each name is looked up in the file once, and a failure is remembered too, so
    // ENEMYTEXT_OFFSET, wanted by both a group and an include, is listed as missing just once. The
    // cache key is the name alone: the first request decides whether it is read as hexadecimal or
    // decimal.
    std::optional<int> Read(const char* name, bool hex)
    {
        auto known = read_.find(name);
        if (known != read_.end())
            return known->second;
        std::optional<int> value;
        try {
            value = hex ? Ini::ReadHex(path_, name) : Ini::ReadDec(path_, name);
        } catch (const std::exception&) {
            // A value that cannot be read is noted and the reading goes on, so one message can
            // name all the gaps.
            missing_.emplace_back(name);
        }
        read_[name] = value;
        return value;
    }

    std::string path_;
    std::map<std::string, std::optional<int>> read_;
    std::vector<std::string> missing_;
};

// Reads every value in the list (so each missing one is named), then gives them when all read.
template <class... V>
bool All(const V&... values)
{
    return (values.has_value() && ...);
}

// For a group with a pointer table of its own: the relocation range is that same table, so storing
// a text corrects exactly the pointers the group shows. A negative count is taken as 0.
std::optional<TextGroup> OwnTableGroup(Reader& r, int number, const char* table, const char* add, const char* count,
                                       const char* start, const char* end)
{
    const auto t = r.Hex(table), a = r.Hex(add), c = r.Dec(count), s = r.Hex(start), e = r.Hex(end);
    if (!All(t, a, c, s, e))
        return std::nullopt;
    TextGroup g;
    g.number = number;
    g.ptrtbl = *t;
    g.ptradd = *a;
    g.count = std::max(0, *c);
    g.textstart = *s;
    g.textend = *e;
    g.relocStart = g.ptrtbl;
    g.relocCount = g.count;
    return g;
}

} // namespace

// A number outside the groups gives an empty string, not a null pointer.
const char* GroupName(int group)
{
    return group >= 0 && group < kGroupCount ? kNames[group] : "";
}

bool IsMultiLine(int group)
{
    return group == Dialogue || group == Intro || group == Shop || group == StatusMenu || group == Story;
}

// Also true for a table whose groups have not been sized yet.
bool GroupTable::Empty() const
{
    return std::none_of(groups.begin(), groups.end(), [](const auto& g) { return g.has_value(); });
}

// Empty when there is nothing to report. creditsLeftOut plays no part, so missing credits alone
// produce no message.
std::string GroupTable::Message() const
{
    if (leftOut.empty() && missingValues.empty() && missingIncludes.empty())
        return {};
    std::string text;
    if (!missingValues.empty()) {
        text += "These values are missing or unreadable in the values file:";
        for (const std::string& v : missingValues)
            text += "\n  " + v;
    }
    if (!missingIncludes.empty()) {
        if (!text.empty())
            text += "\n\n";
        text += "These includes are not loaded or saved:";
        for (const std::string& f : missingIncludes)
            text += "\n  " + f;
    }
    if (!leftOut.empty()) {
        text += "\n\nThese text groups are left out:";
        for (int g : leftOut)
            text += std::string("\n  ") + GroupName(g);
    }
    return text;
}

// The steps depend on their order: groups first, then the Story check that may empty one again,
// then the includes, and leftOut at the end from whatever is still empty. Without assembly, the
// values used just for includes are not read and so cannot be reported missing.
GroupTable ReadGroupTable(const std::string& valuesPath, bool assembly)
{
    Reader r(valuesPath);
    GroupTable table;
    table.groups.resize(kGroupCount);

    // The basic groups: consecutive runs of one table. A run needs the counts of every run before it.
    {
        const auto offset = r.Hex("BASICTEXT_OFFSET"), add = r.Hex("BASICTEXT_PTRADD"),
                   total = r.Dec("BASICTEXT_COUNT"), start = r.Hex("BASICTEXT_START"), end = r.Hex("BASICTEXT_END");
        static constexpr std::array<const char*, kBasicGroups> counts = {
            "ITEM_COUNT", "WEAPON_COUNT", "ARMOR_COUNT", "GOLDITEM_COUNT", "MAGIC_COUNT", "CLASS_COUNT"};
        // All six counts are read before any is judged, so that each unreadable one gets reported.
        std::vector<std::optional<int>> runs;
        for (const char* c : counts)
            runs.push_back(r.Dec(c));
        const bool shared = All(offset, add, total, start, end);
        // In 64 bits: counts of 2^30 and more would overflow; a run that starts beyond what an
        // offset holds lies outside any image and is left out.
        long long at = shared ? *offset : 0;
        bool earlier = true;
        for (int k = 0; k < kBasicGroups; ++k) {
            // Once a count is missing this stays false, because the start of each later run is
            // unknown. Without ARMOR_COUNT, Items and Weapons remain while Armor and the three
            // runs after it are left out.
            earlier = earlier && runs[k].has_value();
            if (!shared || !earlier || at > INT_MAX)
                continue;
            TextGroup g;
            g.number = k;
            g.ptrtbl = static_cast<int>(at);
            g.ptradd = *add;
            g.count = std::max(0, *runs[k]);
            g.textstart = *start;
            g.textend = *end;
            // The six groups share one text block, so a text that changes length in one can move
            // texts of the others. The relocation range is therefore the whole table, not just
            // this run.
            g.relocStart = *offset;
            g.relocCount = std::max(0, *total);
            table.groups[k] = g;
            // Two bytes per pointer: with the table at 0x1000 and 64 items, the weapons start at
            // 0x1080; 40 weapons later the armor starts at 0x10D0.
            at += 2LL * g.count;
        }
    }
    table.groups[EnemyAttacks] = OwnTableGroup(r, EnemyAttacks, "ATTACKTEXT_OFFSET", "ATTACKTEXT_PTRADD",
                                               "ATTACK_COUNT", "ATTACKTEXT_START", "ATTACKTEXT_END");
    table.groups[Enemies] = OwnTableGroup(r, Enemies, "ENEMYTEXT_OFFSET", "ENEMYTEXT_PTRADD", "ENEMY_COUNT",
                                          "ENEMYTEXT_START", "ENEMYTEXT_END");
    table.groups[Dialogue] = OwnTableGroup(r, Dialogue, "DIALOGUE_OFFSET", "DIALOGUE_PTRADD", "DIALOGUE_COUNT",
                                           "DIALOGUE_START", "DIALOGUE_END");
    table.groups[BattleMessages] =
        OwnTableGroup(r, BattleMessages, "BATTLEMESSAGETEXT_OFFSET", "BATTLEMESSAGETEXT_PTRADD", "BATTLEMESSAGE_COUNT",
                      "BATTLEMESSAGETEXT_START", "BATTLEMESSAGETEXT_END");
    {
        // The Intro has no pointers: ptrtbl holds the offset its text is shown from, and no
        // relocation range is set. Its block is given separately and may start elsewhere.
        const auto shown = r.Hex("INTROTEXT_OFFSET"), start = r.Hex("INTROTEXT_START"), end = r.Hex("INTROTEXT_END");
        if (All(shown, start, end)) {
            TextGroup g;
            g.number = Intro;
            g.ptrtbl = *shown;
            g.count = 1;
            g.textstart = *start;
            g.textend = *end;
            table.groups[Intro] = g;
        }
    }
    table.groups[Shop] = OwnTableGroup(r, Shop, "SHOPTEXTPTR_OFFSET", "SHOPTEXT_PTRADD", "SHOPTEXT_COUNT",
                                       "SHOPTEXT_START", "SHOPTEXT_END");
    table.groups[StatusMenu] = OwnTableGroup(r, StatusMenu, "STATUSMENUTEXTPTR_OFFSET", "STATUSMENUTEXT_PTRADD",
                                             "STATUSMENUTEXT_COUNT", "STATUSMENUTEXT_START", "STATUSMENUTEXT_END");
    table.groups[Story] = OwnTableGroup(r, Story, "STORYTEXTPTR_OFFSET", "STORYTEXT_PTRADD", "STORYTEXT_COUNT",
                                        "STORYTEXT_START", "STORYTEXT_END");
    {
        // Story needs both page offsets as well as its own table; if any of these is missing, the
        // whole group is dropped and the page values stay unset.
        const auto prologue = r.Hex("PROLOGUELASTPAGE_OFFSET"), epilogue = r.Hex("EPILOGUELASTPAGE_OFFSET");
        if (All(prologue, epilogue) && table.groups[Story]) {
            table.prologueOffset = *prologue;
            table.epilogueOffset = *epilogue;
            table.storyCount = table.groups[Story]->count;
        } else {
            table.groups[Story].reset();
        }
    }

    if (assembly) {
        // Each include is paired with the value that gives its ROM offset. Several of these values
        // also serve a group, and Reader then answers from its cache.
        static constexpr std::array<std::pair<const char*, const char*>, 8> includes = {{
            {"bank_0A.dat", "BANK0A_OFFSET"},
            {"bin/0B_94E0_enemynames.bin", "ENEMYTEXT_OFFSET"},
            {"bin/0B_8C40_battlemessages.bin", "BATTLEMESSAGETEXT_START"},
            {"bin/0B_8FEC_nothinghappens.bin", "NOTHINGHAPPENS_OFFSET"},
            {"bin/0D_BF20_introtext.bin", "INTROTEXT_OFFSET"},
            {"bin/0E_8000_shopstrings.bin", "SHOPTEXTPTR_OFFSET"},
            {"bin/0E_8500_menutext.bin", "STATUSMENUTEXTPTR_OFFSET"},
            {"bin/0D_A800_storytext.bin", "STORYTEXT_OFFSET"},
        }};
        for (const auto& [file, value] : includes) {
            if (const auto offset = r.Hex(value))
                table.includes.push_back({file, *offset});
            else
                table.missingIncludes.emplace_back(file);
        }
    }
    // Taken after the include loop, so that offsets wanted just by includes are listed too. The
    // credits offset below bypasses Reader and therefore does not appear here.
    table.missingValues = r.Missing();
    if (assembly) {
        // No group reads the credits: without their offset they are neither loaded nor saved.
        try {
            table.includes.push_back({"bin/0D_BB00_credittext.bin", Ini::ReadHex(valuesPath, "CREDITTEXTPTR_OFFSET")});
        } catch (const std::exception&) {
            table.creditsLeftOut = true;
            TV_WARNING(
                "TextItems::ReadGroupTable",
                "CREDITTEXTPTR_OFFSET is missing or unreadable: the credits include is neither loaded nor saved");
        }
    }
    // Walking the groups in order leaves leftOut sorted and free of duplicates.
    for (int g = 0; g < kGroupCount; ++g)
        if (!table.groups[g])
            table.leftOut.push_back(g);
    return table;
}

// Checks pointers, not texts: a group stays even if its text block runs past the image, and
// TextBlock refuses to store into such a block. The Intro is skipped because it has no pointers.
void KeepGroupsInImage(GroupTable& table, long long imageSize)
{
    const auto fits = [imageSize](long long from, long long to) { return from >= 0 && from <= to && to <= imageSize; };
    // Starting from the groups already left out, the set adds the new ones without duplicates and
    // in ascending order.
    std::set<int> out(table.leftOut.begin(), table.leftOut.end());
    for (int k = 0; k < kGroupCount; ++k) {
        auto& g = table.groups[k];
        if (!g || g->IsIntro())
            continue;
        // An image of 0x40000 bytes holds 8 pointers from 0x3FFF0 but not 9. The basic groups have
        // one relocation range in common, so if that does not fit, all of them go.
        if (!fits(g->ptrtbl, g->ptrtbl + 2LL * g->count) || !fits(g->relocStart, g->RelocEnd())) {
            g.reset();
            out.insert(k);
        }
    }
    if (!table.Has(Story))
        table.storyCount = -1;
    table.leftOut.assign(out.begin(), out.end());
}

namespace detail {

// Drops each group that has a byte of its pointers or text block outside the loaded spans, since
// such bytes would not come from an include. Files in dropped are added to missingIncludes unless
// already named there.
void KeepCovered(GroupTable& table, const std::vector<Span>& loaded, const std::vector<std::string>& dropped)
{
    for (const std::string& f : dropped)
        if (std::find(table.missingIncludes.begin(), table.missingIncludes.end(), f) == table.missingIncludes.end())
            table.missingIncludes.push_back(f);
    const auto covered = [&](long long from, long long to) {
        // An empty range needs no data, so a group with a count of 0 does not fail for its
        // pointers.
        if (to <= from)
            return true;
        // One span has to hold the whole range. Spans 0x100 to 0x200 and 0x200 to 0x300 do not
        // together cover 0x180 to 0x280.
        return std::any_of(loaded.begin(), loaded.end(), [&](const Span& s) { return from >= s.from && to <= s.to; });
    };
    std::set<int> out(table.leftOut.begin(), table.leftOut.end());
    for (int k = 0; k < kGroupCount; ++k) {
        auto& g = table.groups[k];
        if (!g)
            continue;
        // For the Intro, just the first byte of the shown text is tested. Other groups need both
        // the run they show and the full relocation range, because storing a text may rewrite any
        // pointer in it.
        const bool pointers =
            g->IsIntro() ? covered(g->ptrtbl, g->ptrtbl + 1)
                         : covered(g->relocStart, g->RelocEnd()) && covered(g->ptrtbl, g->ptrtbl + 2LL * g->count);
        if (!pointers || !covered(g->textstart, g->textend)) {
            g.reset();
            out.insert(k);
        }
    }
    table.leftOut.assign(out.begin(), out.end());
}

} // namespace detail

} // namespace TextItems
