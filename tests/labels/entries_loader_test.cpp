// The entry loader: forwards, the treasure list and its single entries, and the list entry type.
#include "labels/EntriesLoader.h"
#include "labels/ingame_text_functions.h"

#include "text_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using ::testing::ElementsAre;
using TextImage::Fixture;
using TextImage::Lines;

namespace {

using Node = datanode<int>;
using Entries = std::vector<Node>;

// A loader whose single-entry operations of the five treasure categories record what they are
// asked for.
class RecordingLoader : public CEntriesLoader {
public:
    // Each override only appends here, so one loader keeps the calls of its whole life in order.
    std::vector<std::pair<std::string, int>> calls;

    // The text repeats category and index, while the value is moved by 1000: asked for item 27, it
    // answers with the value 1027. No treasure number tested reaches 1000, so a value passed
    // through unchanged would show.
    Node Record(const char* what, int index)
    {
        calls.emplace_back(what, index);
        return {std::string(what) + " " + std::to_string(index), 1000 + index};
    }
    Node LoadItemEntry(CVarnholdProject&, int index, bool) override { return Record("item", index); }
    Node LoadWeaponEntry(CVarnholdProject&, int index, bool) override { return Record("weapon", index); }
    Node LoadArmorEntry(CVarnholdProject&, int index, bool) override { return Record("armor", index); }
    Node LoadGoldItemEntry(CVarnholdProject&, int index, bool) override { return Record("golditem", index); }
    Node LoadMagicEntry(CVarnholdProject&, int index, bool) override { return Record("magic", index); }
};

// With these counts the treasure numbers fall into items 0 to 26, weapons 27 to 66, armor 67 to
// 106, gold items 107 to 174 and magic 175 to 238, 239 in all.
struct GameCounts : Fixture {
    GameCounts()
    {
        SetDec("ITEM_COUNT", 27);
        SetDec("WEAPON_COUNT", 40);
        SetDec("ARMOR_COUNT", 40);
        SetDec("GOLDITEM_COUNT", 68);
        SetDec("MAGIC_COUNT", 64);
    }
};

// The treasure number minus the counts before its category gives the place within it, and
// one-based categories add 1: 66 - 27 + 1 asks for weapon 40, 174 - 107 for gold item 67. The rows
// sit at the edges, where a count taken one off would pick the neighbour.
TEST(EntriesLoader, TreasureEntriesAskTheirCategoryForTheSameEntryAsTheList)
{
    GameCounts fx;
    struct Row {
        int index;
        const char* category;
        int asked; // one-based categories count from 1
    };
    for (const Row& r :
         {Row{0, "item", 1}, Row{26, "item", 27}, Row{27, "weapon", 1}, Row{66, "weapon", 40}, Row{106, "armor", 40},
          Row{107, "golditem", 0}, Row{174, "golditem", 67}, Row{175, "magic", 0}, Row{238, "magic", 63}}) {
        SCOPED_TRACE(r.index);
        // A new one per row, so the list of calls must hold exactly the one call.
        RecordingLoader loader;
        const Node entry = loader.LoadTreasureItemEntry(fx.Project(), r.index, true);
        EXPECT_THAT(loader.calls, ElementsAre(std::make_pair(std::string(r.category), r.asked)));
        // The category's text, the treasure number.
        EXPECT_EQ(entry, (Node{std::string(r.category) + " " + std::to_string(r.asked), r.index}));
    }
}

// Covers the first number on either side, since 27 + 40 + 40 + 68 + 64 = 239 makes 238 the last
// valid one. The logged line repeats the function's name, while the exception carries just the
// reason.
TEST(EntriesLoader, TreasureEntriesOutsideTheFiveCategoriesThrow)
{
    GameCounts fx;
    RecordingLoader loader;
    struct Row {
        int index;
        std::string message;
    };
    for (const Row& r : {Row{-1, "-1 is below the range of treasure item entries"},
                         Row{239, "239 is beyond the range of treasure item entries"}}) {
        ::testing::internal::CaptureStderr();
        try {
            loader.LoadTreasureItemEntry(fx.Project(), r.index, false);
            ADD_FAILURE() << "no exception for " << r.index;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), r.message);
        }
        EXPECT_THAT(Lines(::testing::internal::GetCapturedStderr()),
                    ElementsAre("EntriesLoader(N): CEntriesLoader::LoadTreasureItemEntry - ERROR! EntriesLoader(N): "
                                "CEntriesLoader::LoadTreasureItemEntry - " +
                                r.message));
    }
    // The same loader served both rows: neither led to a category being asked.
    EXPECT_TRUE(loader.calls.empty());
}

TEST(EntriesLoader, TheTreasureListJoinsFiveCategoriesAndEachEntryMatchesItsSingleEntry)
{
    Fixture fx; // 3 items, 5 weapons, 5 armor, 5 gold items, 5 magic
    CEntriesLoader loader;
    CVarnholdProject& p = fx.Project();
    for (bool showIndex : {false, true}) {
        const Entries list = loader.LoadTreasureItemEntries(p, showIndex);
        ASSERT_EQ(list.size(), 23u);
        for (int i = 0; i < 23; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[static_cast<std::size_t>(i)].value, i);
            EXPECT_EQ(loader.LoadTreasureItemEntry(p, i, showIndex), list[static_cast<std::size_t>(i)]);
        }
        if (showIndex) {
            // Prefixes stay those of the categories: weapon 1 reads 01, gold item 0 reads 00.
            EXPECT_EQ(list[3], (Node{"01: SWORD", 3}));
            // Place 13 follows 3 items, 5 weapons and 5 armor.
            EXPECT_EQ(list[13], (Node{"00: SWORD", 13}));
        }
    }
}

TEST(EntriesLoader, ForwardsGiveWhatTheDecodingGives)
{
    Fixture fx;
    CEntriesLoader loader(&fx.Project());
    loader.Init();
    CVarnholdProject& p = fx.Project();
    EXPECT_EQ(loader.LoadWeaponEntries(p, true), Ingametext::LoadWeaponEntries(p, true));
    EXPECT_EQ(loader.LoadEnemyEntries(p, false), Ingametext::LoadEnemyEntries(p, false));
    EXPECT_EQ(loader.LoadTruncatedDialogueEntries(p, 10, true), Ingametext::LoadTruncatedDialogueEntries(p, 10, true));
    EXPECT_EQ(loader.LoadTruncatedDialogueEntry(p, 1, 10, false),
              Ingametext::LoadTruncatedDialogueEntry(p, 1, 10, false));
    // Runs from below the valid range to one past the 3 items, so both functions have to agree on
    // the odd indexes too.
    for (int index : {-1, 0, 1, 2, 3, 4})
        EXPECT_EQ(loader.LoadItemEntryAlt(p, index, true), loader.LoadItemEntry(p, index, true)) << index;
}

// The source is first changed and then destroyed; a copy that shared its text would show the
// change or be left with freed memory.
TEST(DataNode, ACopyKeepsItsOwnTextAndValue)
{
    auto source = std::make_unique<Node>("Sword", 3);
    Node copy(*source);
    Node assigned;
    assigned = *source;
    source->name = "Axe";
    source->value = 9;
    EXPECT_EQ(copy, (Node{"Sword", 3}));
    EXPECT_EQ(assigned, (Node{"Sword", 3}));
    source.reset();
    EXPECT_EQ(copy.GetName(), "Sword");
    EXPECT_EQ(assigned.value, 3);

    Node a{"A", 1}, b{"B", 2};
    swap(a, b);
    EXPECT_EQ(a, (Node{"B", 2}));
    EXPECT_EQ(b, (Node{"A", 1}));

    Entries first{{"A", 1}};
    const Entries joined = ConcatEntries(first, {{"B", 2}, {"C", 3}});
    // Changed after joining, which shows that the joined list holds copies.
    first[0].name = "changed";
    EXPECT_EQ(joined, (Entries{{"A", 1}, {"B", 2}, {"C", 3}}));
    EXPECT_THAT(GetNodeNames(joined), ElementsAre("A", "B", "C"));
}

} // namespace
