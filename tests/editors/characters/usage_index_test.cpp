// The usage index over a small image and dialogue ini: weights, domains of both kinds, spiked
// squares, talk routines (the first section of an address wins), the checks of what it reads.
#include "editors/characters/EnemyBattleUsageData.h"
#include "editors/characters/UsageIncluders.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"
#include "usage_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Characters;
using namespace UsageFixture;

namespace {

// Bit 7 of a battle value selects formation 2 and the low seven bits the battle, so both 0x05 and
// 0x85 match. The searched id is ignored because this includer is fixed to battle 5.
bool Battle5(int, int value)
{
    return (value & 0x7F) == 5;
}

std::string Line(CVarnholdProject&, const sUseData& use)
{
    return std::to_string(static_cast<int>(use.type)) + ":" + std::to_string(use.id);
}

TEST(EnemyBattleUsageData, RecordsInOrder)
{
    Fixture f;
    EnemyBattleUsageData usage;
    usage.Load(&f.project, f.values, f.dialogue);
    std::vector<int> weights(8, 0);
    // This repeats the rule by which the fixture fills its 64 weight entries. Slot index 0 gets
    // 16, index 2 gets 6 and the other six get 7 each, 64 in total.
    for (int i = 0; i < 64; ++i)
        ++weights[static_cast<std::size_t>(i < 16 ? 0 : i % 7 + 1)];
    EXPECT_EQ(usage.Weights(), weights);
    // Map 1 uses tileset 1, which has no battle tile, so its squares need not be decoded.
    EXPECT_EQ(usage.DecodedMaps(), std::vector<int>{0});

    ASSERT_TRUE(usage.UpdateUseData(5, Battle5, Line));
    using T = UseDataType;
    // The values after the type are id, battle, slot index (-1 where there is none), formation,
    // weight, x and y. Domain 9 is column 1, row 1 of a grid eight wide. Sprite 2 finds battle 5
    // both in its talk data and in its routine, and the two equal records both stay.
    const std::vector<sUseData> expected{
        {T::Overworld, 0, 5, 0, 1, 16, 0, 0},
        {T::Overworld, 9, 5, 3, 2, weights[3], 1, 1},
        {T::StdMap, 1, 5, 7, 1, weights[7], 0, 0},
        {T::SpikedSquare, 0, 5, -1, 1, 0, 0, 0},
        {T::SpikedSquare, 0, 5, -1, 1, 0, 1, 0},
        {T::SpriteDialogue, 0, 5, -1, 2, 0, 0, 0}, // talk data byte 1 of sprite 0
        {T::SpriteDialogue, 0, 5, -1, 1, 0, 0, 0}, // the routine's own battle
        {T::SpriteDialogue, 2, 5, -1, 1, 0, 0, 0},
        {T::SpriteDialogue, 2, 5, -1, 1, 0, 0, 0},
    };
    EXPECT_EQ(usage.Records(), expected);
    ASSERT_EQ(usage.Lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(usage.Lines()[i].second, i);
    EXPECT_EQ(usage.Lines()[2].first, "1:1");

    // Only the first section of the address; the item and the two elements out of range dropped.
    ASSERT_EQ(usage.TalkRoutines().size(), 1u);
    const sTalkRoutine& routine = usage.TalkRoutines().at(kRoutineAddress);
    EXPECT_EQ(routine.name, "talkFirst");
    EXPECT_EQ(routine.description, "First");
    ASSERT_EQ(routine.battleElements.size(), 2u);
    // The value was read from the image: routine address 0x8100 maps to 0xB00, and the element's
    // offset 3 leads to the 0x05 the fixture put there.
    EXPECT_EQ(routine.battleElements[1].value, 5);
    EXPECT_EQ(routine.battleElements[1].comment, "fixed");

    usage.ClearResults();
    EXPECT_TRUE(usage.Records().empty());
    EXPECT_TRUE(usage.Lines().empty());
}

TEST(EnemyBattleUsageData, WeightAboveSevenCountsForNoSlot)
{
    Fixture f;
    // The last entry pointed at slot index 1. Slot indexes end at 7, so with an 8 here one of the
    // 64 entries drops out and the sum is 63.
    f.project.ROM[kWeights + 63] = 8;
    EnemyBattleUsageData usage;
    usage.Load(&f.project, f.values, f.dialogue);
    int total = 0;
    for (int w : usage.Weights())
        total += w;
    EXPECT_EQ(usage.Weights().size(), 8u);
    EXPECT_EQ(total, 63);
}

TEST(EnemyBattleUsageData, QueriesWithoutTheirPartsThrowBeforeAnyRecord)
{
    Fixture f;
    EnemyBattleUsageData usage;
    // The query runs before Load, so there is no project yet. The exception is caught by hand
    // because its text is checked too, and ADD_FAILURE reports a call that returns.
    try {
        usage.UpdateUseData(5, Battle5, Line);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't generate use data without a project.");
    }
    usage.Load(&f.project, f.values, f.dialogue);
    struct Case {
        UseDataIncluder includer;
        UseDataFormatter formatter;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, Line, "Can't generate use data without an includer."},
        {Battle5, nullptr, "Can't generate use data without an formatter."},
    };
    for (const Case& c : cases) {
        try {
            usage.UpdateUseData(5, c.includer, c.formatter);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        EXPECT_TRUE(usage.Records().empty());
    }
}

TEST(EnemyBattleUsageData, LoadFailures)
{
    struct Case {
        const char* what;
        void (*spoil)(Fixture&);
    };
    // An image of 0x9FF bytes ends before the talk data at 0xA00. With 0x200 maps the domains take
    // 0x1000 bytes from 0x400 and end past the 0x1000-byte image. Sixteen tilesets of 256 bytes
    // from 0x600 end at 0x1600. The last element lacks its fourth part.
    const Case cases[] = {
        {"short image", [](Fixture& f) { f.project.ROM.resize(0x9FF); }},
        {"domains past the image", [](Fixture& f) { f.values.mapCount = 0x200; }},
        {"tile data past the image", [](Fixture& f) { f.values.tilesetCount = 16; }},
        {"three-part element",
         [](Fixture& f) { TestSupport::WriteText(f.dialogue, "[talkA]\nbankaddr=0x8100\nelem0=battle|0x00|1\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for every case keeps one spoiled image or ini from causing the next
        // failure.
        Fixture f;
        c.spoil(f);
        EnemyBattleUsageData usage;
        EXPECT_THROW(usage.Load(&f.project, f.values, f.dialogue), std::exception);
    }
}

TEST(UsageIncluders, EnemiesThroughTheirFormations)
{
    CVarnholdProject project;
    project.ROM.assign(0x100, 0);
    // battle 1 at 0x10: enemies 7, 8, 9, 10; formation 1 maxima 1, 0, 2, 3; formation 2 maxima 0, 4
    const std::vector<std::uint8_t> battle{0, 0, 7, 8, 9, 10, 0x01, 0x30, 0x02, 0x03, 0, 0, 0, 0, 0x10, 0x04};
    std::copy(battle.begin(), battle.end(), project.ROM.begin() + 0x10);
    const UseDataIncluder includer = EnemyIncluder(project, 0, 16);
    struct Case {
        int enemy;
        int value;
        bool used;
    };
    // 0x01 asks for battle 1 in formation 1, 0x81 for the same battle in formation 2. Enemy 7 has
    // the byte 0x10 there, a maximum of 0, so it is not used.
    const Case cases[] = {
        {7, 0x01, true},   {8, 0x01, false}, // a minimum without a maximum is no use
        {9, 0x01, true},   {10, 0x01, true}, {7, 0x81, false},
        {8, 0x81, true},   {9, 0x81, false}, // formation 2 has no slot 3
        {11, 0x01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemy) + " in " + std::to_string(c.value));
        EXPECT_EQ(includer(c.enemy, c.value), c.used);
    }
    // Battle 127 would start at 127 * 16 = 0x7F0, while the image has only 0x100 bytes.
    EXPECT_THROW(includer(7, 0x7F), std::out_of_range); // battle 127 lies past the image
    EXPECT_TRUE(BattleIncluder()(5, 0x85));
    EXPECT_FALSE(BattleIncluder()(5, 0x06));
}

} // namespace
