// The option lists of the sprite-dialogue editor: fanfare choices, map-object and canoe flags,
// address values, symbol names for bare numbers and item lists, and the editor's settings record.
#include "labels/editor_label_functions.h"

#include "core/ini_functions.h"
#include "label_project.h"
#include "ui/SpriteDialogueSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

using namespace LabelTest;

namespace {

// The flags as a values file holds them: "$" and "0x" values, a duplicate, has_canoe missing.
const std::string kFlags = Value("ship_vis", "$0001", "addr") + Value("airship_vis", "0x0002", "hex16") +
                           Value("bridge_vis", "$0004", "addr") + Value("canal_vis", "$0002", "addr");

TEST(FanfareChoices, ThreeFixedEntriesAndNothingOutside)
{
    // All three files are empty, which shows that the fanfare choices come from the code and not
    // from the project.
    LabelProject lp("", "", "");
    EXPECT_EQ(Editorlabels::LoadFanfareLabel(lp.project, 0), (datanode<int>{"don't play", 0}));
    EXPECT_EQ(Editorlabels::LoadFanfareLabel(lp.project, 1), (datanode<int>{"play", 1}));
    EXPECT_EQ(Editorlabels::LoadFanfareLabel(lp.project, 2), (datanode<int>{"ignore", 2}));
    EXPECT_EQ(Editorlabels::LoadFanfareLabel(lp.project, 3), (datanode<int>{"", -1}));
    EXPECT_EQ(Editorlabels::LoadFanfareLabel(lp.project, -1), (datanode<int>{"", -1}));
}

TEST(MapObjectFlags, ValuedByTheValuesFileInTheirFixedOrder)
{
    LabelProject lp("", kFlags, "");
    const auto indexed = Editorlabels::LoadMapObjectLabels(lp.project, true);
    // An ASSERT, since the checks below index up to entry 4.
    ASSERT_EQ(indexed.size(), 5u);
    EXPECT_EQ(indexed[0], (datanode<int>{"0001: ship_vis", 1}));
    EXPECT_EQ(indexed[1], (datanode<int>{"0002: airship_vis", 2}));
    EXPECT_EQ(indexed[4], (datanode<int>{"0000: has_canoe", 0})); // missing: 0
    EXPECT_EQ(Editorlabels::LoadMapObjectLabels(lp.project, false)[2], (datanode<int>{"bridge_vis", 4}));
    EXPECT_EQ(Editorlabels::LoadCanoeLabels(lp.project, false), (Editorlabels::Entries{{"has_canoe", 0}}));

    // airship_vis and canal_vis share 2: the first in the fixed order wins.
    EXPECT_EQ(Editorlabels::LoadMapObjectLabel(lp.project, 2, false), (datanode<int>{"airship_vis", 2}));
    // The lookup goes by value and not by position: 4 finds bridge_vis, which stands at position
    // 2, and not has_canoe at position 4. A value that no flag has, such as 9, gives the empty
    // entry.
    EXPECT_EQ(Editorlabels::LoadMapObjectLabel(lp.project, 4, true), (datanode<int>{"0004: bridge_vis", 4}));
    EXPECT_EQ(Editorlabels::LoadMapObjectLabel(lp.project, 9, true), (datanode<int>{"", -1}));

    // Results keep the order asked for, and a name the values file lacks is still returned, with
    // the value 0.
    const auto named = Editorlabels::ReadNamedValues(lp.project, {"canal_vis", "nothing"});
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].name, "canal_vis");
    EXPECT_EQ(named[0].value, 2);
    EXPECT_EQ(named[1].value, 0);
    // The 1 limits the result to the first of the two named values.
    EXPECT_EQ(Editorlabels::MakeValueEntries(named, 1, true), (Editorlabels::Entries{{"0002: canal_vis", 2}}));
}

TEST(MapObjectFlags, ADecimalValueFailsTheConversion)
{
    // Flag values need a "$" or "0x" in front; a plain "12" is refused with an exception, not read
    // as decimal. The second check looks for 1, which ship_vis has, and still throws, so one bad
    // flag spoils lookups of the others.
    LabelProject lp("", kFlags + Value("has_canoe", "12"), "");
    EXPECT_THROW(Editorlabels::LoadMapObjectLabels(lp.project, false), std::invalid_argument);
    EXPECT_THROW(Editorlabels::LoadMapObjectLabel(lp.project, 1, false), std::invalid_argument);
}

// Unlike the flags above, an address that isn't written in hex gives -1 and no exception. 0x6200
// is 6 * 4096 + 2 * 256 = 25088, in either notation.
TEST(AddressValues, DollarOrHexElseMinusOne)
{
    struct Row {
        const char* name;
        std::string value;
        int expected;
    };
    // The rows' values are gathered into one text first, because the project takes its values file
    // when it is constructed.
    std::string values;
    const std::vector<Row> rows{{"Empty", "", -1},
                                {"Decimal", "12", -1},
                                {"Hex", "0x6200", 25088},
                                {"Dollar", "$6200", 25088},
                                {"Word", "items", -1}};
    for (const Row& r : rows)
        values += Value(r.name, r.value, "addr");
    LabelProject lp("", values, "");
    for (const Row& r : rows)
        EXPECT_EQ(Editorlabels::ReadAddressValue(lp.project, r.name), r.expected) << r.name;
    EXPECT_EQ(Editorlabels::ReadAddressValue(lp.project, "Missing"), -1);
}

// Symbols: lute (1) named by its label, "gold" (2) by its desc, "aaa_first" (3) before
// "zzz_last" (3) in name order, and "bare" (4) by neither.
struct SymbolProject : LabelProject {
    // Resolving a value takes two steps: the symbol map below gives the name for a number, then
    // the section of that name gives the label or desc. aaa_first and bare have no section, so
    // only their own names are left to show.
    SymbolProject()
        : LabelProject("",
                       "[lute]\r\nvalue=$01\r\nlabel=The Lute\r\ndesc=an instrument\r\n"
                       "[gold]\r\nvalue=$02\r\nlabel=\r\ndesc=Gold piece\r\n"
                       "[zzz_last]\r\nvalue=$03\r\nlabel=Last\r\n",
                       "")
    {
        project.VariablesAndConstants = {{"lute", 1}, {"gold", 2}, {"zzz_last", 3}, {"aaa_first", 3}, {"bare", 4}};
    }
};

TEST(ResolveValueLabel, BlankTextsTakeTheFirstSymbolsName)
{
    SymbolProject sp;
    // Text that isn't blank is kept, even though value 1 has a label of its own.
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, "Mine", 1), "Mine");
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, "  ", 1), "The Lute");
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, "", 2), "Gold piece");
    // aaa_first is chosen before labels are looked at, so the "Last" label of zzz_last, which has
    // the same value, is not used.
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, "", 3), "aaa_first");
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, "", 4), "bare");
    // No symbol has the value 9, so the text comes back exactly as given, space included.
    EXPECT_EQ(Editorlabels::ResolveValueLabel(sp.project, " ", 9), " ");
}

TEST(ResolveItemLabels, NamesBlanksAndReplacesPrefixes)
{
    SymbolProject sp;
    Editorlabels::Entries items{{"Lute", 1}, {"05: Lute", 1}, {"", 0x123}, {" ", 2}, {"Crown: gold ", 3}};
    // An existing prefix is replaced up to its colon, and the space behind it stays, hence the two
    // spaces in "01:  Lute". "Crown: gold " loses "Crown" and its trailing space. The format's
    // width is a minimum, so 0x123 prints as "123", while the made-up name pads it to four digits,
    // Item_0123.
    Editorlabels::ResolveItemLabels(sp.project, items, "%02X", 0);
    EXPECT_EQ(
        items,
        (Editorlabels::Entries{
            {"01: Lute", 1}, {"01:  Lute", 1}, {"123: Item_0123", 0x123}, {"02: Gold piece", 2}, {"03:  gold", 3}}));

    Editorlabels::Entries offset{{"Lute", 1}, {"", 0x0A30}};
    // The offset is added to the stored value as well as to the prefix: 0x0A30 + 0x6200 = 0x6C30,
    // which the made-up name then uses too.
    Editorlabels::ResolveItemLabels(sp.project, offset, "%04X", 0x6200);
    EXPECT_EQ(offset, (Editorlabels::Entries{{"6201: Lute", 0x6201}, {"6C30: Item_6C30", 0x6C30}}));

    Editorlabels::Entries plain{{"", 1}, {"05: Lute", 7}};
    // An empty format adds no prefix and leaves an existing "05:" in place, but blank names are
    // still filled in.
    Editorlabels::ResolveItemLabels(sp.project, plain, "", 0);
    EXPECT_EQ(plain, (Editorlabels::Entries{{"The Lute", 1}, {"05: Lute", 7}}));
}

TEST(SpriteDialogueSettings, DefaultsWhenTheFileHasNoKeys)
{
    LabelProject lp("", "", "");
    SpriteDialogueSettings s(&lp.project);
    // The fields are set to the opposite of their defaults, so the checks can pass only if Read
    // assigns them.
    s.ShowActualText = false;
    s.ShortTextLength = 3;
    s.ThrowOnBadSpriteAddr = true;
    ASSERT_TRUE(s.Read());
    EXPECT_TRUE(s.ShowActualText);
    EXPECT_EQ(s.ShortTextLength, 50);
    EXPECT_FALSE(s.ThrowOnBadSpriteAddr);
}

TEST(SpriteDialogueSettings, WritesTextsAndReadsThemBack)
{
    LabelProject lp("", "", "");
    SpriteDialogueSettings s(&lp.project);
    s.ShowActualText = true;
    s.ShortTextLength = 12;
    s.ThrowOnBadSpriteAddr = true;
    ASSERT_TRUE(s.Write());
    const std::string& f = lp.project.EditorSettingsPath;
    // The two booleans are stored differently, ShowActualText as a word and ThrowOnBadSpriteAddr
    // as a digit, and a reader of the file must expect both forms.
    EXPECT_EQ(Ini::ReadString(f, "DIALOGUE", "ShowActualText", ""), "true");
    EXPECT_EQ(Ini::ReadString(f, "DIALOGUE", "ShortTextLength", ""), "12");
    EXPECT_EQ(Ini::ReadString(f, "DIALOGUE", "ThrowOnBadSpriteAddr", ""), "1");
    EXPECT_EQ(Ini::GetSectionKeys(f, "DIALOGUE"),
              (std::vector<std::string>{"ShowActualText", "ShortTextLength", "ThrowOnBadSpriteAddr"}));

    // FALSE shows that the word is read without regard to case, and 7 that a nonzero number counts
    // as true. An empty length gives 0, not the default of 50, which applies when the key is
    // missing.
    TestSupport::WriteText(f, "[DIALOGUE]\r\nShowActualText=FALSE\r\nShortTextLength=\r\nThrowOnBadSpriteAddr=7\r\n");
    SpriteDialogueSettings back(&lp.project);
    ASSERT_TRUE(back.Read());
    EXPECT_FALSE(back.ShowActualText);
    EXPECT_EQ(back.ShortTextLength, 0);
    EXPECT_TRUE(back.ThrowOnBadSpriteAddr);

    TestSupport::WriteText(f, "[DIALOGUE]\r\nShowActualText=yes\r\n");
    // A word other than true or false is an error and does not fall back to the default.
    EXPECT_THROW(back.Read(), std::invalid_argument);
}

TEST(SpriteDialogueSettings, AFailedWriteIsReported)
{
    LabelProject lp("", "", "");
    // The file has to exist before its permissions can be changed.
    TestSupport::WriteText(lp.project.EditorSettingsPath, "[DIALOGUE]\r\n");
    ::chmod(lp.project.EditorSettingsPath.c_str(), 0444);
    SpriteDialogueSettings s(&lp.project);
    testing::internal::CaptureStderr();
    // A write that fails is reported through the return value, so callers must check it.
    EXPECT_FALSE(s.Write());
    testing::internal::GetCapturedStderr();
    // Without a project there is no settings path, and both calls return false.
    SpriteDialogueSettings none(nullptr);
    EXPECT_FALSE(none.Read());
    EXPECT_FALSE(none.Write());
}

} // namespace
