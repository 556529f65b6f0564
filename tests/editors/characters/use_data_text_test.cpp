// The lines of the usage windows: each use type in the battle editor's and the enemy editor's
// form, the labels they name, and what a formatter cannot name.
#include "editors/characters/UseDataText.h"
#include "project/VarnholdProject.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Characters;

namespace {

// One label set serves both tests: a table of use records is formatted in the battle form and the
// enemy form, and records without a name must throw with an exact message. The label counts
// matter, because the failing cases use the first index past each list: 2 of 2 maps and 3 of 3
// sprites.
const UseLabels kLabels{{"Map 00", "Castle"}, {"Object 00", "Object 01", "King"}};

TEST(UseDataText, EveryUseTypeInBothEditorsForms)
{
    using T = UseDataType;
    struct Case {
        sUseData use;
        const char* battle;
        const char* enemy;
    };
    // Slots count from 0 in the record and from 1 in the text, so slot 7 reads "Slot 8", and -1
    // leaves the number out. Tile coordinates are hexadecimal: 0x3F and 10 give "3F,A".
    const Case cases[] = {
        {{T::Overworld, 9, 0x0C, 1, 1, 16, 1, 1},
         "Overworld 1,1 \tSlot 2 \tF1",
         "Overworld 1,1 \tBattle 0C \tSlot 2 \tF1"},
        {{T::Overworld, 63, 0x7F, 7, 2, 3, 7, 7},
         "Overworld 7,7 \tSlot 8 \tF2",
         "Overworld 7,7 \tBattle 7F \tSlot 8 \tF2"},
        {{T::StdMap, 1, 5, 0, 2, 16, 0, 0}, "Castle \tSlot 1 \tF2", "Castle \tBattle 05 \tSlot 1 \tF2"},
        {{T::SpikedSquare, 1, 0x1A, -1, 1, 0, 0x3F, 10},
         "Castle [Tile 3F,A] \t \tF1",
         "Castle [Tile 3F,A] \tBattle 1A \t \tF1"},
        {{T::SpriteDialogue, 2, 0x40, -1, 1, 0, 0, 0}, "Sprite 02 King \tF1", "Sprite 02 King \tBattle 40 \tF1"},
    };
    CVarnholdProject project;
    const UseDataFormatter battle = BattleUseFormatter(kLabels);
    const UseDataFormatter enemy = EnemyUseFormatter(kLabels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        EXPECT_EQ(FormatBattleUse(kLabels, c.use), c.battle);
        EXPECT_EQ(FormatEnemyUse(kLabels, c.use), c.enemy);
        // The formatter objects must give the same text as the direct calls, although they also
        // take a project.
        EXPECT_EQ(battle(project, c.use), c.battle);
        EXPECT_EQ(enemy(project, c.use), c.enemy);
    }
}

TEST(UseDataText, WhatNoLineCanName)
{
    using T = UseDataType;
    struct Case {
        sUseData use;
        const char* text;
    };
    const Case cases[] = {
        {{static_cast<T>(9), 0, 0, 0, 1, 0, 0, 0}, "Unknown UseData type 9"},
        {{T::StdMap, 2, 5, 0, 1, 0, 0, 0}, "group 'STDMAPLABELS' has no label 2 (2 labels)"},
        {{T::SpriteDialogue, 3, 5, -1, 1, 0, 0, 0}, "group 'SPRITELABELS' has no label 3 (3 labels)"},
    };
    for (const Case& c : cases)
        for (const auto format : {FormatBattleUse, FormatEnemyUse}) {
            // Returning normally is a failure too, hence ADD_FAILURE after the call; the caught
            // message must match to the letter.
            try {
                format(kLabels, c.use);
                ADD_FAILURE() << c.text;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.text);
            }
        }
}

} // namespace
