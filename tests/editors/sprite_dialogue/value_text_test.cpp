// The operand texts of hard-coded talk values in an assembly project's source.
#include "editors/text_items/HardcodedValueText.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

using namespace SpriteDialogueText;

namespace {

// Three names share the value 5, which makes the choice among them visible, and ITEM_OTHER has a
// value that no list from Names() covers.
const SymbolMap kSymbols = {
    {"BTL_B", 5},         {"BTL_A", 5},           {"ABTL_X", 5},     {"OBJID_GUARD", 0x12}, {"ITEM_HERB", 0x6021},
    {"ITEM_KEY", 0x6022}, {"ITEM_OTHER", 0x6023}, {"items", 0x6020}, {"WPNID_SWORD", 3},    {"DLGID_HELLO", 0x1A},
};

// Stands in for the lookup of label lists: each known list gives one symbol, in the order asked
// for, and an unknown list adds nothing. ITEM_OTHER is in neither list, which is why 0x6023 comes
// out as a number.
std::vector<std::string> Names(const std::vector<std::string>& valueNames)
{
    std::vector<std::string> names;
    for (const auto& v : valueNames) {
        if (v == "KEYITEM_NAMES")
            names.push_back("ITEM_KEY");
        if (v == "PROVISION_NAMES")
            names.push_back("ITEM_HERB");
    }
    return names;
}

struct ReadCase {
    std::string rule;
    std::string text;
    int value;
};

// A row is listed by its name, not by its bytes.
void PrintTo(const ReadCase& row, std::ostream* os)
{
    *os << row.rule;
}

class TextToValueTable : public testing::TestWithParam<ReadCase> {};

TEST_P(TextToValueTable, ReadsTheNumber)
{
    EXPECT_EQ(TextToValue(kSymbols, GetParam().text), GetParam().value);
}

// The first four rows write 33 in different notations: 0x21 is 2 * 16 + 1, and binary 100001 is 32
// + 1.
const ReadCase kReads[] = {
    {"decimal", "33", 33},
    {"dollar hex", "$21", 33},
    {"0x hex", "0x21", 33},
    {"binary as the bridge reads it", "%100001", 33},
    {"empty is zero", "", 0},
    {"a symbol of the map", "ITEM_HERB", 0x6021},
    {"a symbol whatever its family", "BTL_A", 5},
};
INSTANTIATE_TEST_SUITE_P(Texts, TextToValueTable, testing::ValuesIn(kReads), TestSupport::RowNameOf<&ReadCase::rule>());

// FAIL() is reached only if the call returns normally. An exception of another type isn't caught
// here and fails the test as well.
TEST(TextToValue, RefusesUnknownNamesAndForms)
{
    try {
        TextToValue(kSymbols, "FOO");
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The whole message is compared, so a change of wording has to be made here too.
        EXPECT_STREQ(e.what(), "Can't translate FOO into an index.");
    }
    try {
        TextToValue(kSymbols, "#12");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The type of '#12' is unknown and can't be converted.");
    }
}

struct WriteCase {
    std::string rule;
    std::string marker;
    int value;
    std::string text;
};

// A row is listed by its name, not by its bytes.
void PrintTo(const WriteCase& row, std::ostream* os)
{
    *os << row.rule;
}

class ValueToTextTable : public testing::TestWithParam<WriteCase> {};

// The symbol map and Names are the same for each row; only marker and value vary.
TEST_P(ValueToTextTable, WritesTheText)
{
    EXPECT_EQ(ValueToText(kSymbols, Names, GetParam().marker, GetParam().value), GetParam().text);
}

// For battle 5, ABTL_X sorts before both others but doesn't start with BTL_, so BTL_A wins over
// BTL_B. For uint8, 300 is 0x12C, whose low byte 0x2C is 44. Numbers from hcbattle and hcitem use
// upper-case hex digits, while hcbyte and hcgold use lower case.
const WriteCase kWrites[] = {
    {"battle takes the first BTL name in byte order", "hcbattle", 5, "BTL_A"},
    {"battle without a BTL name of that value", "hcbattle", 6, "$06"},
    {"item from the listed names", "hcitem", 0x6021, "ITEM_HERB"},
    {"item outside the listed names", "hcitem", 0x6023, "$6023"},
    {"one-byte item without a symbol", "hcitem", 0x0A, "$0A"},
    {"item or map from the listed names", "hcitemormap", 0x6022, "ITEM_KEY"},
    {"sprite by prefix", "hcspr", 0x12, "OBJID_GUARD"},
    {"text by prefix", "hctext", 0x1A, "DLGID_HELLO"},
    {"weapon by prefix", "hcweapon", 3, "WPNID_SWORD"},
    {"uint8 takes the low byte in decimal", "hcuint8", 300, "44"},
    {"byte in lower-case dollar hex", "hcbyte", 10, "$0a"},
    {"gold like a byte", "hcgold", 0x1F, "$1f"},
    {"fanfare play", "hcfanfare", 1, "1"},
    {"fanfare don't play", "hcfanfare", 0, "0"},
};
INSTANTIATE_TEST_SUITE_P(Markers, ValueToTextTable, testing::ValuesIn(kWrites),
                         TestSupport::RowNameOf<&WriteCase::rule>());

// Two refusals: "item" lacks the hc prefix and names no hard-coded operand, and a fanfare accepts
// only 0 or 1, so 2 is an error and isn't read as "play".
TEST(ValueToText, RefusesWhatIsNoOperand)
{
    try {
        ValueToText(kSymbols, Names, "item", 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "can't write value to asm text because marker 'item' is not a hardcoded marker");
    }
    try {
        ValueToText(kSymbols, Names, "hcfanfare", 2);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "marker hcfanfare' has invalid conditional value '2'");
    }
}

} // namespace
