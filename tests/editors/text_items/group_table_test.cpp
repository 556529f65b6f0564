// The group table read from the generated values file, and what missing or mistyped values and
// missing includes leave out.
#include "editors/text_items/TextGroupTable.h"

#include "core/ini_functions.h"
#include "tests/support/ScratchFolder.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TextItems;

namespace {

// SetUp gives each test its own copy of the generated values file, so a test may delete or retype
// sections without touching the source that the other tests copy from.
class GroupTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        values = scratch / "game.values";
        std::filesystem::copy_file(TextFixture::Generated() + "/game.values", values);
    }
    TestSupport::ScratchFolder scratch{"groups"};
    std::string values;
};

TEST_F(GroupTableTest, EveryGroupReadsFromTheGeneratedValues)
{
    // The second argument tells whether the project is an assembly one. With false the table
    // carries no includes, and the credits offset is not looked up.
    const GroupTable t = ReadGroupTable(values, false);
    EXPECT_TRUE(t.Message().empty()) << t.Message();
    for (int g = 0; g < kGroupCount; ++g)
        EXPECT_TRUE(t.Has(g)) << GroupName(g);
    const int basic = Ini::ReadHex(values, "BASICTEXT_OFFSET");
    // A pointer takes two bytes, and the weapon table follows the item table directly, so it
    // starts two bytes per item after the block's start. With 10 items that would be basic + 20.
    EXPECT_EQ(t.Get(Weapons).ptrtbl, basic + 2 * Ini::ReadDec(values, "ITEM_COUNT"));
    // The relocation range starts at the block, not at the group's own table. Moving a text in one
    // of the basic groups can shift the texts of its neighbours, so their pointers belong to the
    // range as well.
    EXPECT_EQ(t.Get(Weapons).relocStart, basic);
    EXPECT_EQ(t.Get(Classes).relocCount, Ini::ReadDec(values, "BASICTEXT_COUNT"));
    EXPECT_EQ(t.Get(Intro).ptrtbl, Ini::ReadHex(values, "INTROTEXT_OFFSET"));
    EXPECT_EQ(t.Get(Intro).textstart, Ini::ReadHex(values, "INTROTEXT_START"));
    EXPECT_TRUE(t.includes.empty()) << "a ROM project has no includes";
    EXPECT_EQ(t.storyCount, Ini::ReadDec(values, "STORYTEXT_COUNT"));

    const GroupTable a = ReadGroupTable(values, true);
    // This has to be an ASSERT: front() and back() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(a.includes.size(), 9u);
    EXPECT_EQ(a.includes.front().file, "bank_0A.dat");
    EXPECT_EQ(a.includes.back().file, "bin/0D_BB00_credittext.bin");
    EXPECT_EQ(a.includes.back().offset, 0x37B10);
}

// A value whose type is wrong is treated like an absent one: both end up in missingValues and take
// out the groups that need them. The remaining groups stay usable.
TEST_F(GroupTableTest, AMissingOrMistypedValueLeavesOutTheGroupsNeedingIt)
{
    struct Row {
        const char* name;
        const char* value;
        const char* type; // nullptr: the value is removed
        std::vector<int> leftOut;
    };
    // Without WEAPON_COUNT the weapon table has no length and the tables placed behind it have no
    // position, so groups 1 to 5 drop out together. Group 0 lies in front of them and stays.
    const std::vector<Row> rows = {
        {"weapon count absent", "WEAPON_COUNT", nullptr, {1, 2, 3, 4, 5}},
        {"hex offset typed decimal", "ENEMYTEXT_START", "uint32", {7}},
        {"story page offset absent", "PROLOGUELASTPAGE_OFFSET", nullptr, {13}},
        {"intro start absent", "INTROTEXT_START", nullptr, {10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file is restored for each row. Otherwise the damage of earlier rows would add up and
        // leftOut would hold their groups too.
        std::filesystem::copy_file(TextFixture::Generated() + "/game.values", values,
                                   std::filesystem::copy_options::overwrite_existing);
        // The type key alone is overwritten and the stored value stays, so the row fails because
        // of the type and not because of an unreadable number.
        if (row.type)
            ASSERT_TRUE(Ini::WriteString(values, row.value, "type", row.type));
        else
            ASSERT_TRUE(Ini::DeleteSection(values, row.value));
        const GroupTable t = ReadGroupTable(values, false);
        EXPECT_EQ(t.leftOut, row.leftOut);
        // The value is listed once even when several groups need it, as WEAPON_COUNT is by five.
        EXPECT_EQ(t.missingValues, std::vector<std::string>{row.value});
        EXPECT_NE(t.Message().find(row.value), std::string::npos) << t.Message();
        EXPECT_NE(t.Message().find(GroupName(row.leftOut.front())), std::string::npos) << t.Message();
        EXPECT_FALSE(t.Empty());
    }
}

TEST_F(GroupTableTest, TheCreditsOffsetIsReadOnlyForAssemblyProjects)
{
    ASSERT_TRUE(Ini::DeleteSection(values, "CREDITTEXTPTR_OFFSET"));
    const GroupTable rom = ReadGroupTable(values, false);
    EXPECT_TRUE(rom.Message().empty()) << rom.Message();
    const GroupTable a = ReadGroupTable(values, true);
    EXPECT_TRUE(a.creditsLeftOut);
    // The assembly table normally has nine includes; the credits include without its offset is
    // dropped, which leaves eight.
    EXPECT_EQ(a.includes.size(), 8u);
    EXPECT_TRUE(a.leftOut.empty());
    EXPECT_TRUE(a.Message().empty()) << "a warning line only: no group reads the credits";
}

TEST_F(GroupTableTest, AnIncludeWithoutOffsetOrFileLeavesOutTheGroupsItHolds)
{
    ASSERT_TRUE(Ini::DeleteSection(values, "NOTHINGHAPPENS_OFFSET"));
    GroupTable t = ReadGroupTable(values, true);
    // An include whose offset is unknown goes into missingIncludes by file name. Whether groups
    // suffer is a separate question, answered by leftOut.
    EXPECT_EQ(t.missingIncludes, std::vector<std::string>{"bin/0B_8FEC_nothinghappens.bin"});
    EXPECT_TRUE(t.leftOut.empty()) << "no group's table or block lies in it";
    // The callback reports the size of an include file, and -1 stands for a file that cannot be
    // used. The condition groups as (ec or name matches), so the enemy names are reported as
    // missing although the file exists.
    KeepCoveredGroups(t, [](const std::string& file) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(TextFixture::Generated() + "/DemoAsm/asm/" + file, ec);
        return ec || file == "bin/0B_94E0_enemynames.bin" ? -1LL : static_cast<long long>(size);
    });
    EXPECT_EQ(t.leftOut, std::vector<int>{Enemies});
    EXPECT_NE(t.Message().find("bin/0B_94E0_enemynames.bin"), std::string::npos);
    // An include reported as -1 leaves the include list as well, so later code does not find an
    // entry without a file behind it.
    for (const Include& inc : t.includes)
        EXPECT_NE(inc.file, "bin/0B_94E0_enemynames.bin");

    // with the real sizes of the generated prototype every group is covered
    GroupTable all = ReadGroupTable(TextFixture::Generated() + "/game.values", true);
    KeepCoveredGroups(all, [](const std::string& file) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(TextFixture::Generated() + "/DemoAsm/asm/" + file, ec);
        return ec ? -1LL : static_cast<long long>(size);
    });
    EXPECT_TRUE(all.leftOut.empty()) << all.Message();
}

// Counts of 2^30 and more: the offsets are worked out without overflow, and a group whose pointer
// table or relocation range does not fit the image is left out.
TEST_F(GroupTableTest, AHugeCountLeavesOutTheGroupsWhoseTablesLeaveTheImage)
{
    struct Row {
        const char* value;
        const char* count;
        std::vector<int> leftOut;
    };
    // These six groups share one block. A huge ITEM_COUNT pushes the later tables out of the image
    // and makes the item table itself too long, and a huge BASICTEXT_COUNT stretches the
    // relocation range they have in common. CLASS_COUNT affects the class table alone.
    const std::vector<int> basic{Items, Weapons, Armor, Gold, Magic, Classes};
    const Row rows[] = {
        {"ITEM_COUNT", "1073741824", basic},          {"ITEM_COUNT", "2147483647", basic},
        {"CLASS_COUNT", "1073741824", {Classes}},     {"BASICTEXT_COUNT", "1073741824", basic},
        {"DIALOGUE_COUNT", "1073741824", {Dialogue}}, {"DIALOGUE_COUNT", "131080", {Dialogue}},
        {"STORYTEXT_COUNT", "2147483647", {Story}},
    };
    // Twice 131080 is exactly 262160, so the dialogue table of that row would fit only at offset
    // 0. Twice 1073741824 is 2147483648, one more than a 32-bit int can hold.
    const long long image = 262160;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.value) + "=" + row.count);
        std::filesystem::copy_file(TextFixture::Generated() + "/game.values", values,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Ini::WriteString(values, row.value, "value", row.count));
        GroupTable t = ReadGroupTable(values, false);
        // ReadGroupTable is not told the image size, so the bounds check is a second step that has
        // to follow it.
        KeepGroupsInImage(t, image);
        EXPECT_EQ(t.leftOut, row.leftOut);
        EXPECT_NE(t.Message().find(GroupName(row.leftOut.back())), std::string::npos) << t.Message();
        for (int g = 0; g < kGroupCount; ++g) {
            if (!t.Has(g) || g == Intro)
                continue;
            const TextGroup& k = t.Get(g);
            // The 2LL makes the product 64 bits wide; with a plain 2 the check itself could
            // overflow.
            EXPECT_LE(k.ptrtbl + 2LL * k.count, image) << GroupName(g);
            EXPECT_LE(k.RelocEnd(), image) << GroupName(g);
        }
    }
}

TEST_F(GroupTableTest, NoGroupLeftIsEmpty)
{
    // Nine offsets are enough, since BASICTEXT_OFFSET alone carries the six groups of the basic
    // block.
    for (const char* v :
         {"BASICTEXT_OFFSET", "ATTACKTEXT_OFFSET", "ENEMYTEXT_OFFSET", "DIALOGUE_OFFSET", "BATTLEMESSAGETEXT_OFFSET",
          "INTROTEXT_OFFSET", "SHOPTEXTPTR_OFFSET", "STATUSMENUTEXTPTR_OFFSET", "STORYTEXTPTR_OFFSET"})
        ASSERT_TRUE(Ini::DeleteSection(values, v));
    EXPECT_TRUE(ReadGroupTable(values, false).Empty());
}

} // namespace
