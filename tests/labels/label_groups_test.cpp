// The label groups of the strings file: counts from the values file, keys, prefixes, the F2
// battles, and the failures, which leave the strings file as it was.
#include "labels/editor_label_functions.h"

#include "label_project.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>

using namespace LabelTest;

namespace {

// Each case writes a small project to a scratch folder, calls an Editorlabels function on it and
// compares the returned nodes, the exception text, the log line on stderr and the text of the
// strings file. A group resolves in steps: STRINGCOUNTS maps the section name to a count name, the
// values file gives that name a number and a type, and the section of the strings file holds the
// index=label lines. The two parameterized suites cover failing reads and writes, and require the
// strings file to be unchanged afterwards. The remaining tests cover successful reads, the hex
// prefix, the doubled battle list and the map sprites, whose count needs no STRINGCOUNTS line.
const std::string kCounts =
    "SHOPLABELS=SHOP_COUNT\r\nSPRITELABELS=SPRITE_COUNT\r\nNNTELEPORTLABELS=NNTELEPORT_COUNT\r\n"
    "BATTLELABELS=BATTLE_COUNT\r\n";
// Both the starting content and the reference for the unchanged check, which compares the whole
// text, line ends included. The keys 0 to 2 fit the count of 3 in kThree.
const std::string kShops = "[SHOPLABELS]\r\n0=Wep-Coneria\r\n1=Arm-Coneria\r\n2=Inn-Coneria\r\n";

// Turns the outcome of a call into one string. A call that does not throw yields a fixed text, so
// the caller's comparison fails with a readable message instead of passing on an empty one.
std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// One failing call: what the project holds, what is called, what it throws and where it logs.
struct FailureCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and use
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Lines for STRINGCOUNTS; an empty string leaves the group without a count name.
    std::string counts;
    std::string values;
    std::function<void(CVarnholdProject&)> call;
    bool runtimeError; // else the values reader's std::invalid_argument
    std::string message;
    // Left empty in the invalid_argument rows, where the log is not compared.
    std::string function; // the function of the log line (runtime errors)
};

// GoogleTest finds this overload through the argument's namespace and prints the case name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// These names are matched literally in the log line, including the backtick and quote that MSVC
// uses for an unnamed namespace, so they have to change together with the logged text.
const std::string kLoadIniLabels = "Editorlabels::`anonymous-namespace'::LoadIniLabels";
const std::string kLoadIniLabel = "Editorlabels::`anonymous-namespace'::LoadIniLabel";
const std::string kWriteIniLabel = "Editorlabels::`anonymous-namespace'::WriteIniLabel";
const std::string kNoCountName = "group SHOPLABELS did not specify a count name";
// Compared with the whole exception text, so the spelling here must stay identical to the thrown
// message, letter for letter.
const std::string kCountZero = "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT', but that value must be > 0";

// The same wording serves every index outside the range: IndexMessage(3, 3) for the first index
// past the end, IndexMessage(-1, 3) for a negative write, and IndexMessage(0, 0) when the count
// itself is zero.
std::string IndexMessage(int index, int count)
{
    return "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT', but requested an index (" + std::to_string(index) +
           ") higher than the count (" + std::to_string(count) + ")";
}

// The returned list is dropped, because these rows only look at what is thrown and logged.
const auto kList = [](CVarnholdProject& p) { Editorlabels::LoadShopLabels(p); };
// The index is captured by value, since the returned function runs long after this one has
// returned.
std::function<void(CVarnholdProject&)> Single(int index)
{
    return [index](CVarnholdProject& p) { Editorlabels::LoadShopLabel(p, index); };
}
// "Renamed" does not occur in kShops, so a write that got through would show up when the strings
// file is compared.
std::function<void(CVarnholdProject&)> Write(int index)
{
    return [index](CVarnholdProject& p) { Editorlabels::WriteShopLabel(p, index, "Renamed"); };
}

class LabelFailures : public ::testing::TestWithParam<FailureCase> {};

// Runs one row: build the project, capture stderr around the call, note which exception family
// arrived, then compare text, family, log and file. An exception of another type leaves the body
// and GoogleTest reports it as a failure.
TEST_P(LabelFailures, ThrowLogAndLeaveTheStringsFileAlone)
{
    const FailureCase& c = GetParam();
    LabelProject lp(c.counts, c.values, kShops);
    testing::internal::CaptureStderr();
    std::string what;
    bool runtime = false;
    try {
        c.call(lp.project);
        what = "(no exception)";
    } catch (const std::runtime_error& e) {
        // std::invalid_argument derives from std::logic_error, not std::runtime_error, so the two
        // handlers cannot take each other's exceptions and this flag tells them apart.
        runtime = true;
        what = e.what();
    } catch (const std::invalid_argument& e) {
        what = e.what();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(what, c.message);
    EXPECT_EQ(runtime, c.runtimeError);
    if (c.runtimeError) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test. What stands between the opening bracket and the "): " of the next
        // check is not compared.
        EXPECT_EQ(err.rfind("editor_label_functions(", 0), 0u) << err;
        EXPECT_NE(err.find("): " + c.function + " - ERROR! " + c.message + "\n"), std::string::npos) << err;
    }
    EXPECT_EQ(lp.Strings(), kShops);
}

const std::string kThree = Value("SHOP_COUNT", "3");

// The rows pin which check answers first. With a count of 0 the list call reports the count, while
// the single read and the write report index 0 as out of range. Index 3 with a count of 3 is the
// first one refused. For large counts the type limit and the table limit are separate: 70000
// exceeds the 65535 of uint16, whereas 3000000 fits uint32 and is stopped by the limit of 131080.
INSTANTIATE_TEST_SUITE_P(
    Groups, LabelFailures,
    ::testing::Values(
        FailureCase{"NoCountNameList", "", kThree, kList, true, kNoCountName, kLoadIniLabels},
        FailureCase{"NoCountNameSingle", "", kThree, Single(0), true, kNoCountName, kLoadIniLabel},
        FailureCase{"NoCountNameWrite", "", kThree, Write(0), true, kNoCountName, kWriteIniLabel},
        FailureCase{"CountZeroList", kCounts, Value("SHOP_COUNT", "0"), kList, true, kCountZero, kLoadIniLabels},
        FailureCase{"CountZeroSingle", kCounts, Value("SHOP_COUNT", "0"), Single(0), true, IndexMessage(0, 0),
                    kLoadIniLabel},
        FailureCase{"CountZeroWrite", kCounts, Value("SHOP_COUNT", "0"), Write(0), true, IndexMessage(0, 0),
                    kWriteIniLabel},
        FailureCase{"IndexAtCountSingle", kCounts, kThree, Single(3), true, IndexMessage(3, 3), kLoadIniLabel},
        FailureCase{"IndexAtCountWrite", kCounts, kThree, Write(3), true, IndexMessage(3, 3), kWriteIniLabel},
        FailureCase{"NegativeWrite", kCounts, kThree, Write(-1), true, IndexMessage(-1, 3), kWriteIniLabel},
        FailureCase{"EmptyCountList", kCounts, Value("SHOP_COUNT", ""), kList, false,
                    "Function 'Ini::`anonymous-namespace'::read_dec' could not provide a default value for key "
                    "'SHOP_COUNT' with type 'uint8'.",
                    ""},
        // A wild count is refused before anything is made of it, naming the group: above what its
        // value's type holds, or above what a table of the image can hold.
        FailureCase{"CountAboveItsTypeList", kCounts, Value("SHOP_COUNT", "2000000000"), kList, true,
                    "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT' of 2000000000, more than its type "
                    "uint8 holds (255)",
                    kLoadIniLabels},
        FailureCase{"CountAboveItsTypeSingle", kCounts, Value("SHOP_COUNT", "70000", "uint16"), Single(0), true,
                    "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT' of 70000, more than its type "
                    "uint16 holds (65535)",
                    kLoadIniLabel},
        FailureCase{"CountAboveATableList", kCounts, Value("SHOP_COUNT", "3000000", "uint32"), kList, true,
                    "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT' of 3000000, more labels than a table of "
                    "the ROM image can hold (131080)",
                    kLoadIniLabels},
        FailureCase{"CountAboveATableWrite", kCounts, Value("SHOP_COUNT", "2147483647", "int32"), Write(0), true,
                    "group 'SHOPLABELS' specfied a count name 'SHOP_COUNT' of 2147483647, more labels than a table "
                    "of the ROM image can hold (131080)",
                    kWriteIniLabel},
        FailureCase{"HexTypedCountSingle", kCounts, Value("SHOP_COUNT", "0x03", "hex8"), Single(0), false,
                    "Function 'Ini::`anonymous-namespace'::read_dec' cannot process key 'SHOP_COUNT' with type "
                    "'hex8'.",
                    ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The count decides the length, not the keys present: five shops from three keys, and six sprites
// although key 9 exists beyond the count.
TEST(LabelGroups, ListHasCountEntriesInIndexOrderWithEmptyTextsForMissingKeys)
{
    LabelProject lp(kCounts, Value("SHOP_COUNT", "5") + Value("SPRITE_COUNT", "6"),
                    kShops + "[SPRITELABELS]\r\n2=King\r\n9=Ignored\r\n");
    const auto shops = Editorlabels::LoadShopLabels(lp.project);
    ASSERT_EQ(shops.size(), 5u);
    EXPECT_EQ(shops[0], (datanode<int>{"Wep-Coneria", 0}));
    EXPECT_EQ(shops[2], (datanode<int>{"Inn-Coneria", 2}));
    EXPECT_EQ(shops[4], (datanode<int>{"", 4}));

    const auto sprites = Editorlabels::LoadSpriteLabels(lp.project, true);
    ASSERT_EQ(sprites.size(), 6u);
    // The prefix is added even where the label is missing, so the text is not empty here.
    EXPECT_EQ(sprites[0].name, "00: ");
    EXPECT_EQ(sprites[2], (datanode<int>{"02: King", 2}));
    EXPECT_EQ(sprites[5], (datanode<int>{"05: ", 5}));
}

// The width grows when two digits are not enough: 10 gives 0A, and 300 is 1*256 + 2*16 + 12, which
// gives 12C. The count of 301 needs uint16, because uint8 ends at 255.
TEST(LabelGroups, IndexPrefixIsUpperCaseHexOfAtLeastTwoDigits)
{
    LabelProject lp(kCounts, Value("NNTELEPORT_COUNT", "301", "uint16"),
                    "[NNTELEPORTLABELS]\r\n10=Ten\r\n300=Last\r\n");
    const auto list = Editorlabels::LoadNNTeleportLabels(lp.project, true);
    ASSERT_EQ(list.size(), 301u);
    EXPECT_EQ(list[10], (datanode<int>{"0A: Ten", 10}));
    EXPECT_EQ(list[300], (datanode<int>{"12C: Last", 300}));
    EXPECT_EQ(Editorlabels::LoadNNTeleportLabel(lp.project, 10, true), (datanode<int>{"0A: Ten", 10}));
    EXPECT_EQ(Editorlabels::LoadNNTeleportLabel(lp.project, 300, false), (datanode<int>{"Last", 300}));
}

// A read with index -1 does not throw, unlike the write in the NegativeWrite row. With the prefix
// on, -1 is shown as its 32-bit unsigned pattern, FFFFFFFF.
TEST(LabelGroups, NegativeReadGivesAnEmptyLabelWithTheIndexAsValue)
{
    LabelProject lp(kCounts, Value("SPRITE_COUNT", "4"), "[SPRITELABELS]\r\n0=King\r\n");
    EXPECT_EQ(Editorlabels::LoadSpriteLabel(lp.project, -1, false), (datanode<int>{"", -1}));
    EXPECT_EQ(Editorlabels::LoadSpriteLabel(lp.project, -1, true), (datanode<int>{"FFFFFFFF: ", -1}));
}

// The same project object is used for the writes and the reads, so a label kept from before the
// write would be noticed by both the single read and the list.
TEST(LabelGroups, WriteIsSeenByTheNextReadAndAnEmptyLabelKeepsItsKey)
{
    LabelProject lp(kCounts, kThree, kShops);
    Editorlabels::WriteShopLabel(lp.project, 1, "Armory");
    EXPECT_EQ(Editorlabels::LoadShopLabel(lp.project, 1), (datanode<int>{"Armory", 1}));
    EXPECT_EQ(Editorlabels::LoadShopLabels(lp.project)[1].name, "Armory");
    Editorlabels::WriteShopLabel(lp.project, 2, "");
    EXPECT_EQ(lp.Strings(), "[SHOPLABELS]\r\n0=Wep-Coneria\r\n1=Armory\r\n2=\r\n");
}

// A text the strings file cannot hold, or a file that cannot be written, fails the write with the
// group, the index and the reason; nothing is written.
struct RefusedWrite {
    const char* name;
    // A std::string rather than a char pointer, so that it can carry a NUL in the middle.
    std::string text;
    bool readOnly;
    // Only a part of the message, looked for anywhere in it; the fixed beginning is checked
    // separately.
    std::string reason;
};

void PrintTo(const RefusedWrite& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedWrites : public ::testing::TestWithParam<RefusedWrite> {};

TEST_P(RefusedWrites, FailWithGroupIndexAndReason)
{
    const RefusedWrite& c = GetParam();
    LabelProject lp(kCounts, kThree, kShops);
    // This has to follow the constructor of the project, which writes the file. Mode 0444 takes
    // away writing but keeps reading, which the final comparison needs.
    if (c.readOnly)
        ::chmod(lp.project.StringsPath.c_str(), 0444);
    testing::internal::CaptureStderr();
    const std::string what = Message([&] { Editorlabels::WriteShopLabel(lp.project, 1, c.text); });
    // Ends the capture; the logged text is dropped because only the exception matters here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(what.rfind("label 1 of group 'SHOPLABELS' could not be written: ", 0), 0u) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    EXPECT_EQ(lp.Strings(), kShops);
}

// The NUL row passes the length 8 explicitly, three letters, the NUL and four letters. Built from
// the bare literal, the string would stop at "Cut" and be an acceptable label.
INSTANTIATE_TEST_SUITE_P(Groups, RefusedWrites,
                         ::testing::Values(RefusedWrite{"CarriageReturn", "Two\rLines", false, "line break"},
                                           RefusedWrite{"LineFeed", "Two\nLines", false, "line break"},
                                           RefusedWrite{"Nul", std::string("Cut\0Here", 8), false, "NUL"},
                                           RefusedWrite{"ReadOnlyFile", "Armory", true, "read-only"}),
                         [](const auto& row) { return std::string(row.param.name); });

// 128 battles give 256 entries: the second half repeats the first with 128 added to the value and
// " (F2)" added to the name.
TEST(BattleLabels, TheF2ListRepeatsEveryBattleWithBitSevenSet)
{
    std::string strings = "[BATTLELABELS]\r\n";
    for (int i = 0; i < 128; ++i)
        strings += std::to_string(i) + "=Fight " + std::to_string(i) + "\r\n";
    LabelProject lp(kCounts, Value("BATTLE_COUNT", "128"), strings);

    const auto plain = Editorlabels::LoadBattleLabelsWithF2(lp.project, false);
    ASSERT_EQ(plain.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(plain[static_cast<std::size_t>(i)].value, i);
    EXPECT_EQ(plain[127].name, "Fight 127");
    EXPECT_EQ(plain[128], (datanode<int>{"Fight 0 (F2)", 128}));

    // The prefix shows the entry's own index, not that of the battle it repeats: entry 128 is 80
    // with the name of battle 0.
    const auto indexed = Editorlabels::LoadBattleLabelsWithF2(lp.project, true);
    EXPECT_EQ(indexed[5].name, "05: Fight 5");
    EXPECT_EQ(indexed[128].name, "80: Fight 0 (F2)");
    EXPECT_EQ(indexed[255].name, "FF: Fight 127 (F2)");

    // 200 is 128 + 72, so the name comes from battle 72 and the prefix is C8. Index 72 itself has
    // bit seven clear and gets no suffix.
    EXPECT_EQ(Editorlabels::LoadBattleLabelWithF2(lp.project, 200, true), (datanode<int>{"C8: Fight 72 (F2)", 200}));
    EXPECT_EQ(Editorlabels::LoadBattleLabelWithF2(lp.project, 200, false), plain[200]);
    EXPECT_EQ(Editorlabels::LoadBattleLabelWithF2(lp.project, 72, false), (datanode<int>{"Fight 72", 72}));
}

// The count comes straight from MAPSPRITE_COUNT and the names are made from the index, so both
// STRINGCOUNTS and the strings file stay empty. A missing or empty count gives an empty list
// instead of an exception, and type hex8 is accepted, unlike in the shop group.
TEST(MapSpriteLabels, CountFromTheValuesFileWithoutATypeCheck)
{
    struct Row {
        const char* name;
        std::string values;
        std::size_t size;
    };
    for (const Row& row :
         {Row{"Missing", "", 0}, Row{"Empty", Value("MAPSPRITE_COUNT", ""), 0},
          Row{"Zero", Value("MAPSPRITE_COUNT", "0"), 0}, Row{"HexTyped", Value("MAPSPRITE_COUNT", "16", "hex8"), 16}}) {
        SCOPED_TRACE(row.name);
        LabelProject lp("", row.values, "");
        const auto list = Editorlabels::LoadMapSpriteLabels(lp.project);
        ASSERT_EQ(list.size(), row.size);
        // Calling back() on an empty vector is undefined, so the rows of size 0 stop at the size
        // check.
        if (row.size) {
            EXPECT_EQ(list.back(), (datanode<int>{"Sprite: 15", 15}));
        }
    }
    // The type is ignored but the text must still be decimal: 16 marked as hex8 passed above,
    // while 0x10 throws.
    LabelProject bad("", Value("MAPSPRITE_COUNT", "0x10"), "");
    EXPECT_THROW(Editorlabels::LoadMapSpriteLabels(bad.project), std::invalid_argument);
}

} // namespace
