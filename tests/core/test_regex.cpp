// The regular expression wrapper: groups, positions, and long subjects without a crash.
#include "core/Regex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(Regex, FindsGroupsAndPositions)
{
    // Group 2 is greedy and first runs to the last quote, then backs off until the quote, colon,
    // quote sequence fits, which leaves BEQ and BNE in separate groups.
    const Regex re(R"(\|\:cond\s+([A-Za-z_][0-9A-Za-z_]+)\s+\?\s*\"(.*)\"\s*\:\s*\"(.*)\")");
    RegexMatch m;
    const std::string tag = "|:cond FAST_FLAG ?\"BEQ\":\"BNE\"";
    ASSERT_TRUE(re.Search(tag, m));
    EXPECT_EQ(m.Str(1), "FAST_FLAG");
    EXPECT_EQ(m.Str(2), "BEQ");
    EXPECT_EQ(m.Str(3), "BNE");
    EXPECT_EQ(m.Position(0), 0u);
    EXPECT_EQ(re.GroupCount(), 3u);

    const Regex optional("(a)|(b)");
    ASSERT_TRUE(optional.Search("xb", m));
    // Group 1 belongs to the alternative that was not taken, so it has to report as unmatched, not
    // as empty text.
    EXPECT_FALSE(m.Matched(1));
    EXPECT_EQ(m.Str(2), "b");
    EXPECT_EQ(m.Position(2), 1u);
    EXPECT_FALSE(optional.Search("xyz"));
    EXPECT_TRUE(Regex("^$").Search(""));
    // The search starts at offset 2, the end of "ab", so the b at offset 1 is out of reach.
    EXPECT_FALSE(Regex("b").Search("ab", m, 2));
}

TEST(Regex, RefusesBadPatterns)
{
    EXPECT_THROW(Regex("(unclosed"), std::invalid_argument);
}

TEST(Regex, LongSubjectsDoNotCrash)
{
    const std::string subject = "\"" + std::string(500000, 'x') + "\":\"y\"";
    RegexMatch m;
    ASSERT_TRUE(Regex(R"(\"(.*)\"\s*\:\s*\"(.*)\")").Search(subject, m));
    EXPECT_EQ(m.Length(1), 500000u);
    // Catastrophic backtracking ends in an error, not in a crash or a hang.
    const std::string hard(40, 'a');
    // The result isn't checked, so a plain return passes too; an exception other than
    // std::runtime_error would fail the test.
    try {
        Regex("(a+)+b").Search(hard);
    } catch (const std::runtime_error&) {
    }
}
