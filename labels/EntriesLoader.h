#pragma once
// The provider of decoded name lists that the main dialog lends to the editors whose names the
// ROM decides (sprite dialogue, standard maps, shops). Each operation forwards to the decoding
// function of the same name; the treasure list joins items, weapons, armor, gold items and
// magic into one numbering. Every operation takes the project it reads: the loader's own
// project pointer only records which project its owner built it for.
#include "labels/datanode.h"

#include <vector>

class CVarnholdProject;

// A copy of first with copies of second's entries appended.
std::vector<datanode<int>> ConcatEntries(const std::vector<datanode<int>>& first,
                                         const std::vector<datanode<int>>& second);

class CEntriesLoader {
public:
    using Entries = std::vector<datanode<int>>;

    explicit CEntriesLoader(CVarnholdProject* project = nullptr) : m_project(project) {}
    virtual ~CEntriesLoader();

    // Called by the owner once its project has loaded; there is nothing to prepare.
    virtual void Init();

    virtual Entries LoadTruncatedDialogueEntries(CVarnholdProject& project, int maxLength, bool showIndex);
    virtual Entries LoadArmorEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadAttackEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadBattleMessageEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadClassEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadDialogueEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadShortDialogueEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadEnemyEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadGoldItemEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadItemEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadMagicEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadOutOfBattleMagicEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadPotionEntries(CVarnholdProject& project, bool showIndex);
    virtual Entries LoadWeaponEntries(CVarnholdProject& project, bool showIndex);
    // Items, weapons, armor, gold items and magic, in that order, with the values 0 .. n-1; the
    // texts keep their own categories' prefixes.
    virtual Entries LoadTreasureItemEntries(CVarnholdProject& project, bool showIndex);

    virtual datanode<int> LoadTruncatedDialogueEntry(CVarnholdProject& project, int index, int maxLength,
                                                     bool showIndex);
    virtual datanode<int> LoadArmorEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadAttackEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadBattleMessageEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadClassEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadDialogueEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadShortDialogueEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadEnemyEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadGoldItemEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadItemEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadItemEntryAlt(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadMagicEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadOutOfBattleMagicEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadPotionEntry(CVarnholdProject& project, int index, bool showIndex);
    virtual datanode<int> LoadWeaponEntry(CVarnholdProject& project, int index, bool showIndex);
    // Entry index of the treasure list: its text and the value index. Throws std::invalid_argument
    // (after an error line) for an index below 0 or past the five categories.
    virtual datanode<int> LoadTreasureItemEntry(CVarnholdProject& project, int index, bool showIndex);

protected:
    CVarnholdProject* m_project;
};
