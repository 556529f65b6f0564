// Every name list of the entry loader for the generated ROM equals what the fixture generator
// put there, with and without the index prefix, and each single entry equals its list entry.
#include "labels/EntriesLoader.h"

#include "generated_rom.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Entries = std::vector<datanode<int>>;

// Compares each name list of the entry loader with the manifest written along with the generated
// ROM. The suite generates the ROM once into a shared scratch folder and reads the manifest; each
// test then loads its own project from that folder. A table of cases pairs every list function
// with its single-entry function, so one loop checks both, with and without the prefix.
class NameListsOracle : public ::testing::Test {
protected:
    // Order matters: the folder must exist before the generator fills it, and the manifest can be
    // read only after that.
    static void SetUpTestSuite()
    {
        scratch_ = std::make_unique<TestSupport::ScratchFolder>("generated");
        folder_ = scratch_->path();
        GeneratedRom::Generate(folder_);
        expected_ = std::make_unique<GeneratedRom::Expected>(GeneratedRom::ReadExpected(folder_));
    }
    void SetUp() override { GeneratedRom::Load(folder_, project_); }

    // The manifest is keyed by list name and by "indexed" or "plain". An unknown name throws
    // instead of yielding an empty list, which could otherwise equal an empty result.
    const std::vector<std::pair<std::string, int>>& Expected(const std::string& list, bool showIndex)
    {
        const auto it = expected_->find({list, showIndex ? "indexed" : "plain"});
        if (it == expected_->end())
            throw std::runtime_error("the manifest has no list " + list);
        return it->second;
    }

    // Brings the loader's nodes into the manifest's element type, keeping the order, so the two
    // vectors compare directly.
    static std::vector<std::pair<std::string, int>> Pairs(const Entries& list)
    {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : list)
            out.emplace_back(e.name, e.value);
        return out;
    }

    static void TearDownTestSuite() { scratch_.reset(); }

    static inline std::unique_ptr<TestSupport::ScratchFolder> scratch_;
    static inline std::string folder_;
    static inline std::unique_ptr<GeneratedRom::Expected> expected_;
    CVarnholdProject project_;
    // Receives the project's address while the project is still unloaded, since SetUp runs after
    // the members are constructed.
    CEntriesLoader loader_{&project_};
};

using ListFn = std::function<Entries(CEntriesLoader&, CVarnholdProject&, bool)>;
using EntryFn = std::function<datanode<int>(CEntriesLoader&, CVarnholdProject&, int, bool)>;

struct ListCase {
    const char* list;
    ListFn load;
    EntryFn entry; // by the entry's value (one-based categories) or position
    // True where the single-entry function takes the entry's value, false where it takes the
    // position in the list.
    bool byValue;
};

// Wraps a member function in a lambda, so that all cases share one signature; the macros are
// undefined right after the table.
#define L(fn) [](CEntriesLoader& l, CVarnholdProject& p, bool s) { return l.fn(p, s); }
#define E(fn) [](CEntriesLoader& l, CVarnholdProject& p, int i, bool s) { return l.fn(p, i, s); }

const std::vector<ListCase>& Cases()
{
    static const std::vector<ListCase> cases = {
        {"items", L(LoadItemEntries), E(LoadItemEntry), true},
        {"weapons", L(LoadWeaponEntries), E(LoadWeaponEntry), true},
        {"armor", L(LoadArmorEntries), E(LoadArmorEntry), true},
        {"golditems", L(LoadGoldItemEntries), E(LoadGoldItemEntry), false},
        {"magic", L(LoadMagicEntries), E(LoadMagicEntry), false},
        {"classes", L(LoadClassEntries), E(LoadClassEntry), false},
        {"potions", L(LoadPotionEntries), E(LoadPotionEntry), false},
        {"attacks", L(LoadAttackEntries), E(LoadAttackEntry), false},
        {"enemies", L(LoadEnemyEntries), E(LoadEnemyEntry), false},
        {"battlemessages", L(LoadBattleMessageEntries), E(LoadBattleMessageEntry), false},
        {"dialogue", L(LoadDialogueEntries), E(LoadDialogueEntry), false},
        {"shortdialogue", L(LoadShortDialogueEntries), E(LoadShortDialogueEntry), false},
        {"truncateddialogue30",
         [](CEntriesLoader& l, CVarnholdProject& p, bool s) { return l.LoadTruncatedDialogueEntries(p, 30, s); },
         [](CEntriesLoader& l, CVarnholdProject& p, int i, bool s) {
             // The length 30 must match the one in the list function above, or the single entries
             // would be cut differently from the list.
             return l.LoadTruncatedDialogueEntry(p, i, 30, s);
         },
         false},
        {"oobmagic", L(LoadOutOfBattleMagicEntries), E(LoadOutOfBattleMagicEntry), false},
        {"treasure", L(LoadTreasureItemEntries), E(LoadTreasureItemEntry), false},
    };
    return cases;
}

#undef L
#undef E

// The list is checked against the manifest first, then each single entry against the list, so a
// single entry is tied to the manifest as well.
TEST_F(NameListsOracle, EveryListEqualsTheManifest)
{
    for (const ListCase& c : Cases()) {
        for (bool showIndex : {false, true}) {
            SCOPED_TRACE(std::string(c.list) + (showIndex ? " with the prefix" : ""));
            const Entries list = c.load(loader_, project_, showIndex);
            EXPECT_EQ(Pairs(list), Expected(c.list, showIndex));
            for (std::size_t i = 0; i < list.size(); ++i) {
                // In a one-based category such as weapons, the first entry is asked for as 1, not
                // 0.
                const int index = c.byValue ? list[i].value : static_cast<int>(i);
                EXPECT_EQ(c.entry(loader_, project_, index, showIndex), list[i]) << "entry " << i;
            }
        }
    }
}

// 239 entries numbered 0 to 238, with other categories' entries joined into one list.
TEST_F(NameListsOracle, TheTreasureListHasTheGamesNumbering)
{
    const Entries treasure = loader_.LoadTreasureItemEntries(project_, true);
    ASSERT_EQ(treasure.size(), 239u);
    EXPECT_EQ(treasure.front().value, 0);
    EXPECT_EQ(treasure.back().value, 238);
    // Entry 27 is the first weapon, with the weapon's own prefix.
    const Entries weapons = loader_.LoadWeaponEntries(project_, true);
    EXPECT_EQ(treasure[27].name, weapons.front().name);
    // The prefix is the weapon's number 01, not 1B, which would be the position 27 in hex.
    EXPECT_EQ(treasure[27].name.substr(0, 4), "01: ");
}

} // namespace
