#pragma once
// The fourteen groups of game text the text editor offers, read from the values file: where each
// group's pointer table, text block and relocation range lie, and which binary includes of an
// assembly project hold them. A value that is missing or of the wrong type leaves out the groups
// that need it (and an include offset its include); the caller shows Message() once.
#include <optional>
#include <string>
#include <vector>

namespace TextItems {

enum Group : int {
    Items = 0,
    Weapons,
    Armor,
    Gold,
    Magic,
    Classes,
    EnemyAttacks,
    Enemies,
    Dialogue,
    BattleMessages,
    Intro,
    Shop,
    StatusMenu,
    Story
};
inline constexpr int kGroupCount = 14;
inline constexpr int kBasicGroups = 6; // groups 0-5 share one pointer table and one block

// The list name of a group ("Items" ... "Story").
const char* GroupName(int group);
bool IsMultiLine(int group);

struct TextGroup {
    int number = -1;
    int ptrtbl = -1; // first pointer of the group (Intro: the offset it is shown from)
    int ptradd = 0;
    int count = 0;
    int textstart = -1; // the block [textstart, textend)
    int textend = -1;
    int relocStart = -1; // first pointer of the relocation range (Intro: none)
    int relocCount = 0;

    bool IsIntro() const { return number == Intro; }
    long long RelocEnd() const { return relocStart + 2LL * relocCount; }
};

// A binary include of an assembly project and the ROM offset it loads at.
struct Include {
    std::string file;
    int offset = -1;
};

struct GroupTable {
    std::vector<std::optional<TextGroup>> groups; // by group number; empty for a group left out
    int prologueOffset = -1;                      // PROLOGUELASTPAGE_OFFSET (Story)
    int epilogueOffset = -1;                      // EPILOGUELASTPAGE_OFFSET (Story)
    int storyCount = -1;
    std::vector<Include> includes;            // assembly projects: in load and save order
    std::vector<std::string> missingValues;   // values missing or unreadable, in reading order
    std::vector<std::string> missingIncludes; // includes left out: no offset, or no such file
    std::vector<int> leftOut;                 // groups left out, ascending
    bool creditsLeftOut = false;              // CREDITTEXTPTR_OFFSET missing (assembly only)

    bool Has(int group) const { return group >= 0 && group < kGroupCount && groups[group].has_value(); }
    const TextGroup& Get(int group) const { return *groups.at(group); }
    bool Empty() const;
    // The one message at start about what was left out; empty when nothing was.
    std::string Message() const;
};

// Reads the groups from the values file. Assembly projects also get their includes (the credits
// include last, only when its offset reads).
GroupTable ReadGroupTable(const std::string& valuesPath, bool assembly);

// Drops every group (but the Intro, which has no table) whose pointer table or relocation range
// does not lie inside an image of that size: nothing could read or write it, and its count
// would only make rows of nothing.
void KeepGroupsInImage(GroupTable& table, long long imageSize);

// Assembly projects: drops the includes whose file is missing or empty (sizeOf gives -1 or 0),
// then every group whose pointers or block lie in no include left, as nothing else would load or
// save them. sizeOf(file) gives the include's size in bytes.
template <class SizeOf>
void KeepCoveredGroups(GroupTable& table, SizeOf sizeOf);

// -- implementation of the template ------------------------------------------------------------

namespace detail {
struct Span {
    long long from, to;
};
void KeepCovered(GroupTable& table, const std::vector<Span>& loaded, const std::vector<std::string>& dropped);
} // namespace detail

template <class SizeOf>
void KeepCoveredGroups(GroupTable& table, SizeOf sizeOf)
{
    std::vector<detail::Span> loaded;
    std::vector<Include> kept;
    std::vector<std::string> dropped;
    for (const Include& inc : table.includes) {
        const long long size = sizeOf(inc.file);
        if (size > 0) {
            loaded.push_back({inc.offset, inc.offset + size});
            kept.push_back(inc);
        } else {
            dropped.push_back(inc.file);
        }
    }
    table.includes = std::move(kept);
    detail::KeepCovered(table, loaded, dropped);
}

} // namespace TextItems
