// The coordinates window's history of visited places, without windows: what "Followup", "<< Back"
// and "Fwd >>" leave in the project's three fields and which of the two buttons they enable.
#include "editors/maps/CoordHistory.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Maps;

namespace {

enum class Step { Followup, Back, Forward };

// One kind of step taken `times` times in a row, so that a case can go round the ring without
// listing hundreds of steps.
struct Steps {
    Step step;
    int times = 1;
};

// The steps to take from an empty history, then the expected values of the two stored positions
// and of the two buttons.
struct HistoryCase {
    std::string rule;
    std::vector<Steps> runs;
    int current, end;
    bool back, forward;
    // the place the last step went to: the n-th "Followup"'s destination (from 1), or the place
    // the n-th one started from (negative)
    int at;
};

// The n-th "Followup" leaves the place {255, n, n} for the standard map n % 60 at (n, 2n).
CoordPlace From(int n)
{
    return {kOverworldMapNumber, n & 0xFF, n & 0xFF};
}
CoordPlace To(int n)
{
    // The map number stays below 60 and so cannot be mistaken for the overworld's 255. Coordinates
    // are cut to a byte: the 128th destination is {8, 128, 0}.
    return {n % 60, n & 0xFF, (2 * n) & 0xFF};
}

// The ring has 128 entries. `current` wraps within it while `end` counts on, so an end of 128 or
// more tells that the ring has wrapped. After 129 steps the newest place is in entry 1 and the
// oldest held is in entry 129 - 127 = 2, where Back stops. The 256th step would need an end of
// 256, which a byte cannot hold; 128 is the same position in the ring and still says that it has
// wrapped. A Followup from an older entry does not move the end back, so Forward stays possible.
const HistoryCase kCases[] = {
    {"from empty followup stores the owner then the destination", {{Step::Followup}}, 1, 1, true, false, 1},
    {"back from the first destination reaches entry 0 and disables itself",
     {{Step::Followup}, {Step::Back}},
     0,
     1,
     false,
     true,
     -1},
    {"forward returns to the newest", {{Step::Followup}, {Step::Back}, {Step::Forward}}, 1, 1, true, false, 1},
    {"127 followups fill the ring without wrapping", {{Step::Followup, 127}}, 127, 127, true, false, 127},
    {"128 followups wrap the ring", {{Step::Followup, 128}}, 0, 128, true, false, 128},
    {"once wrapped back stops at the oldest entry held",
     {{Step::Followup, 129}, {Step::Back, 127}},
     2,
     129,
     false,
     true,
     -3},
    {"an end of 255 becomes 128", {{Step::Followup, 256}}, 0, 128, true, false, 256},
    {"a followup from an older entry overwrites the next one",
     {{Step::Followup, 3}, {Step::Back, 2}, {Step::Followup}},
     2,
     3,
     true,
     true,
     4},
    {"forward still reaches the newest after that",
     {{Step::Followup, 3}, {Step::Back, 2}, {Step::Followup}, {Step::Forward}},
     3,
     3,
     true,
     false,
     3},
};

class CoordHistoryTable : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(CoordHistoryTable, LeavesTheFieldsAndButtonsAsThePlaceRulesSay)
{
    const HistoryCase& c = GetParam();
    // The history works directly on these three variables, as it does on the project's fields. The
    // checks below read its results from them, and they have to outlive it.
    CoordHistory::Entries entries{};
    std::uint8_t current = 0, end = 0;
    CoordHistory history(entries, current, end);
    ASSERT_FALSE(history.CanGoBack());
    ASSERT_FALSE(history.CanGoForward());
    // Numbers the Followups across all runs of a case, not within one run, so the one after three
    // Followups and two Backs is the fourth and goes to To(4).
    int followups = 0;
    CoordPlace went;
    for (const Steps& run : c.runs)
        for (int k = 0; k < run.times; ++k) {
            switch (run.step) {
            case Step::Followup:
                ++followups;
                // A Followup puts the place being left into the current entry and the destination
                // into the next one. The destination stored by one step is therefore overwritten
                // by the starting place of the following step, which is why going back leads to a
                // From place.
                went = history.Followup(From(followups), To(followups));
                EXPECT_EQ(went, To(followups));
                break;
            case Step::Back: went = history.Back(); break;
            case Step::Forward: went = history.Forward(); break;
            }
        }
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(history.CanGoBack(), c.back) << "<< Back";
    EXPECT_EQ(history.CanGoForward(), c.forward) << "Fwd >>";
    // A positive number stands for a destination and a negative one for a starting place: -3 is
    // where the third Followup began.
    EXPECT_EQ(went, c.at > 0 ? To(c.at) : From(-c.at));
    EXPECT_EQ(history.Current(), went);
}

INSTANTIATE_TEST_SUITE_P(Places, CoordHistoryTable, ::testing::ValuesIn(kCases),
                         TestSupport::RowNameOf<&HistoryCase::rule>());

TEST(CoordHistory, FirstFollowupWritesEntriesZeroAndOneAsBytes)
{
    CoordHistory::Entries entries{};
    std::uint8_t current = 0, end = 0;
    CoordHistory history(entries, current, end);
    history.Followup({kOverworldMapNumber, 0x92, 0xA5}, {7, 0x0C, 0x1B});
    EXPECT_EQ(entries[0], (std::array<std::uint8_t, 3>{255, 0x92, 0xA5}));
    EXPECT_EQ(entries[1], (std::array<std::uint8_t, 3>{7, 0x0C, 0x1B}));
    // Two entries are used by the first step, the place left and the destination; the third must
    // keep its zeros.
    EXPECT_EQ(entries[2], (std::array<std::uint8_t, 3>{}));
}

} // namespace
