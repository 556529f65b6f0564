/*
 * Gives editors the game's text entries as lists or one by one, each a datanode with an int value.
 * Most methods pass their arguments straight to the Ingametext function that does the reading. The
 * treasure methods do work of their own: they join items, weapons, armor, gold and magic into one
 * numbering that starts at 0. The list form builds it by concatenation and the single form by
 * walking the counts in the values file, so both must keep the same order of parts.
 */
#include "labels/EntriesLoader.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "labels/ingame_text_functions.h"
#include "project/VarnholdProject.h"

#include <stdexcept>
#include <string>

// Copies both lists into a new one, first before second, and leaves the inputs alone. Values are
// not renumbered, so the result can hold duplicates; LoadTreasureItemEntries fixes that itself.
std::vector<datanode<int>> ConcatEntries(const std::vector<datanode<int>>& first,
                                         const std::vector<datanode<int>>& second)
{
    std::vector<datanode<int>> joined;
    joined.reserve(first.size() + second.size());
    joined.insert(joined.end(), first.begin(), first.end());
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

CEntriesLoader::~CEntriesLoader() = default;

void CEntriesLoader::Init() {}

CEntriesLoader::Entries CEntriesLoader::LoadTruncatedDialogueEntries(CVarnholdProject& project, int maxLength,
                                                                     bool showIndex)
{
    return Ingametext::LoadTruncatedDialogueEntries(project, maxLength, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadArmorEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadArmorEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadAttackEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadAttackEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadBattleMessageEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadBattleMessageEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadClassEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadClassEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadDialogueEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadDialogueEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadShortDialogueEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadShortDialogueEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadEnemyEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadEnemyEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadGoldItemEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadGoldItemEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadItemEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadItemEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadMagicEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadMagicEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadOutOfBattleMagicEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadOutOfBattleMagicEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadPotionEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadPotionEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadWeaponEntries(CVarnholdProject& project, bool showIndex)
{
    return Ingametext::LoadWeaponEntries(project, showIndex);
}

CEntriesLoader::Entries CEntriesLoader::LoadTreasureItemEntries(CVarnholdProject& project, bool showIndex)
{
    // The order of these five parts defines the treasure numbering. Changing it here means
    // changing the parts table in LoadTreasureItemEntry too, or the two would disagree about what
    // an index means.
    Entries list = LoadItemEntries(project, showIndex);
    list = ConcatEntries(list, LoadWeaponEntries(project, showIndex));
    list = ConcatEntries(list, LoadArmorEntries(project, showIndex));
    list = ConcatEntries(list, LoadGoldItemEntries(project, showIndex));
    list = ConcatEntries(list, LoadMagicEntries(project, showIndex));
    // Each part arrives with values from its own list, so they are replaced by the position in the
    // joined list. With 5 items and 4 weapons, the first weapon gets value 5 and the first armor
    // value 9. The texts stay as loaded.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].value = static_cast<int>(i);
    return list;
}

datanode<int> CEntriesLoader::LoadTruncatedDialogueEntry(CVarnholdProject& project, int index, int maxLength,
                                                         bool showIndex)
{
    return Ingametext::LoadTruncatedDialogueEntry(project, index, maxLength, showIndex);
}

// The index counts from 1 here, as it does for items and weapons, and is passed on unchanged.
datanode<int> CEntriesLoader::LoadArmorEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadArmorEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadAttackEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadAttackEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadBattleMessageEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadBattleMessageEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadClassEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadClassEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadDialogueEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadDialogueEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadShortDialogueEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadShortDialogueEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadEnemyEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadEnemyEntry(project, index, showIndex);
}

// The index counts from 0 here, as it does for magic, so the treasure lookup passes its relative
// index without adding one.
datanode<int> CEntriesLoader::LoadGoldItemEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadGoldItemEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadItemEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadItemEntry(project, index, showIndex);
}

// Makes the same call as LoadItemEntry, so the two give the same entry for the same index.
datanode<int> CEntriesLoader::LoadItemEntryAlt(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadItemEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadMagicEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadMagicEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadOutOfBattleMagicEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadOutOfBattleMagicEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadPotionEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadPotionEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadWeaponEntry(CVarnholdProject& project, int index, bool showIndex)
{
    return Ingametext::LoadWeaponEntry(project, index, showIndex);
}

datanode<int> CEntriesLoader::LoadTreasureItemEntry(CVarnholdProject& project, int index, bool showIndex)
{
    constexpr char function[] = "CEntriesLoader::LoadTreasureItemEntry";
    // The loop below relies on this check: a negative index would pass its first comparison and
    // reach the item loader as a negative relative index.
    if (index < 0)
        ErrorLines::Throw<std::invalid_argument>(function, std::to_string(index) +
                                                               " is below the range of treasure item entries");
    // Entry i of the treasure list is entry i of LoadTreasureItemEntries: its text, value i. The
    // item, weapon and armor operations count from 1, so they get the relative index + 1.
    struct Part {
        // Name of the value in the values file that holds the number of entries in this part.
        const char* count;
        // True when the part's loader counts from 1 and needs the relative index plus one.
        bool oneBased;
        // Pointer to the member function that loads one entry; all five loaders share this
        // signature.
        datanode<int> (CEntriesLoader::*load)(CVarnholdProject&, int, bool);
    };
    // Same order as the joins in LoadTreasureItemEntries.
    static constexpr Part parts[] = {
        {"ITEM_COUNT", true, &CEntriesLoader::LoadItemEntry},
        {"WEAPON_COUNT", true, &CEntriesLoader::LoadWeaponEntry},
        {"ARMOR_COUNT", true, &CEntriesLoader::LoadArmorEntry},
        {"GOLDITEM_COUNT", false, &CEntriesLoader::LoadGoldItemEntry},
        {"MAGIC_COUNT", false, &CEntriesLoader::LoadMagicEntry},
    };
    // Number of entries in the parts already passed. It is a long long so that adding up the
    // counts cannot overflow an int.
    long long total = 0;
    for (const Part& part : parts) {
        const int count = Ini::ReadDec(project.ValuesPath, part.count);
        // On reaching this test index is at least total, so a part with a count of 0 can never
        // match and is stepped over. With 5 items and 4 weapons, index 7 fails 7 < 5, then passes
        // 7 < 9 with a relative index of 2, and the weapon loader is asked for entry 3.
        if (index < total + count) {
            const int relative = static_cast<int>(index - total);
            datanode<int> entry = (this->*part.load)(project, part.oneBased ? relative + 1 : relative, showIndex);
            // The part's loader set a value from its own numbering; the caller gets the treasure
            // index instead, matching the joined list.
            entry.value = index;
            return entry;
        }
        total += count;
    }
    // Reached when index is equal to or above the sum of all five counts. With 30 entries in
    // total, 29 is the last valid index and 30 ends here.
    ErrorLines::Throw<std::invalid_argument>(function,
                                             std::to_string(index) + " is beyond the range of treasure item entries");
}
