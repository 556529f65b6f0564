// The marker vocabulary: what each marker reads from a small image, what it offers and writes.
#include "editors/text_items/TalkElementValues.h"
#include "project/VarnholdProject.h"
#include "tests/editors/sprite_dialogue/fake_labels.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kBank = 0x40;    // the routine's bank address
constexpr int kCode = 0x140;   // where its code lies: bank address + pointer adder
// With a 4-byte record per sprite and the records starting at 0x300, sprite 2 lies at 0x300 + 2 *
// 4 = 0x308. Image's layout and its SetSprite(2) must agree with this constant.
constexpr int kRecord = 0x308; // sprite 2's talk data record

// A 0x400-byte ROM with one sprite selected and the object under test wired to it. Members are
// initialised in declaration order, so values has to stay last, behind the four objects it is
// constructed from. The constructor body and the tests change project, layout and labels after
// that point and rely on values seeing the changes.
struct Image {
    CVarnholdProject project;
    TalkLayout layout;
    // Pairs a code word with a fanfare flag: 0x7DE6 has flag 1, which the fake labels call "play",
    // and 0xEAEA has flag 0, "don't play". The order matters too, as the choices test expects the
    // entries in this sequence.
    FanfareTable fanfares{{0x7DE6, 1}, {0xEAEA, 0}};
    TalkTest::FakeLabels labels;
    TalkElementValues values{project, layout, fanfares, labels};

    Image()
    {
        project.ROM.assign(0x400, 0);
        layout.ptrTableOffset = 0x200;
        layout.ptrTableBytes = 2;
        layout.ptrAdd = 0x100;
        layout.dataOffset = 0x300;
        layout.dataBytes = 4;
        layout.itemBase = 0x6020;
        // Has to exceed the highest index the read rows look up, 0x1A (26), because the fake
        // throws from count upwards and its default is 16.
        labels.count = 0x90;
        values.SetSprite(2);
    }
    // Writes consecutive bytes from an image offset, each cut to eight bits. There is no bounds
    // check, so offset plus the number of bytes must stay within 0x400.
    void Put(int offset, std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            project.ROM[static_cast<std::size_t>(offset++)] = static_cast<unsigned char>(b);
    }
};

struct ReadCase {
    std::string rule;
    std::string marker;
    int place;              // image offset of the value
    std::vector<int> bytes; // what lies there
    std::string location;   // offset (hard-coded) or byte index
    std::string text;
    // Stays -1 where the marker is unknown or a fanfare word is not in the table. A map object
    // without a name still reports its word, with an empty text.
    int value;
};

// A row is listed by its name, not by its bytes.
void PrintTo(const ReadCase& row, std::ostream* os)
{
    *os << row.rule;
}

class MarkerReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(MarkerReadTable, ShowsTheValue)
{
    const auto& c = GetParam();
    Image image;
    int at = c.place;
    for (int b : c.bytes)
        image.project.ROM[static_cast<std::size_t>(at++)] = static_cast<unsigned char>(b);
    EXPECT_EQ(image.values.GetElementValue(0, kBank, c.marker, c.location), (ElementValue{c.text, c.value}));
}

// Markers starting with "hc" read at the code address plus a hex offset, the others at a byte
// index into the sprite's record. Words are stored low byte first, so 0x21, 0x60 reads as 0x6021.
// A record holds an item as one byte, the number counted from itemBase: byte 7 stands for address
// 0x6020 + 7 = 0x6027, which is 24615 in decimal and gives "sym_24615". "Item" with a capital is
// unknown, since marker names are case-sensitive.
const ReadCase kReads[] = {
    {"text shows the dialogue label", "text", kRecord + 1, {0x1A}, "1", "1A: dialogue 26", 0x1A},
    {"hard-coded text reads the code", "hctext", kCode + 3, {0x05}, "0x03", "05: dialogue 5", 5},
    {"sprite", "spr", kRecord, {0x0C}, "0", "0C: sprite 12", 0x0C},
    {"event shares the sprite labels", "hcevent", kCode + 1, {0x02}, "0x01", "02: sprite 2", 2},
    {"battle in its second formation", "hcbattle", kCode + 1, {0x85}, "0x01", "85: battle 5 (F2)", 0x85},
    {"hard-coded item word", "hcitem", kCode + 1, {0x21, 0x60}, "0x01", "6021: item 1", 0x6021},
    {"talk data item byte", "item", kRecord + 3, {0x05}, "3", "05: item 5", 5},
    {"nameless item takes its symbol", "item", kRecord, {0x07}, "0", "07: sym_24615", 7},
    {"map object", "hcmap", kCode + 1, {0x04, 0x60}, "0x01", "6004: ship_vis", 0x6004},
    {"map object no flag names", "hcmap", kCode + 1, {0x09, 0x60}, "0x01", "", 0x6009},
    {"item or map below the item base", "hcitemormap", kCode + 1, {0x12, 0x60}, "0x01", "6012: has_canoe", 0x6012},
    {"item or canoe from the item base", "hcitemorcanoe", kCode + 1, {0x22, 0x60}, "0x01", "6022: item 2", 0x6022},
    {"weapon", "weapon", kRecord + 2, {0x03}, "2", "03: weapon 3", 3},
    {"fanfare play", "hcfanfare", kCode + 4, {0xE6, 0x7D}, "0x04", "7DE6: play", 0x7DE6},
    {"fanfare word not in the table", "hcfanfare", kCode + 4, {0x02, 0x00}, "0x04", "IGNORED", -1},
    {"nn teleport", "nntele", kRecord, {0x04}, "0", "04: nntele 4", 4},
    {"no teleport", "hcnotele", kCode + 1, {0x06}, "0x01", "06: notele 6", 6},
    {"uint8 in decimal", "hcuint8", kCode + 1, {200}, "0x01", "200", 200},
    {"byte in dollar hex", "hcbyte", kCode + 1, {10}, "0x01", "$0a", 10},
    {"gold", "gold", kRecord, {0x01}, "0", "01: gold 1", 1},
    {"unknown marker", "Item", kRecord, {0x01}, "0", "<unsupported>", -1},
};
// The rule text becomes part of the test name, and GoogleTest needs those names to be unique
// within a suite, so a new row needs a rule of its own.
INSTANTIATE_TEST_SUITE_P(Markers, MarkerReadTable, testing::ValuesIn(kReads),
                         TestSupport::RowNameOf<&ReadCase::rule>());

TEST(MarkerRead, TextFollowsTheShowActualTextSource)
{
    Image image;
    image.Put(kRecord + 1, {0x1A});
    image.labels.actualText = true;
    EXPECT_EQ(image.values.GetElementValue(0, kBank, "text", "1").text, "1A: said 26");
}

TEST(MarkerRead, LocationsOutsideTheRecordOrImageThrow)
{
    Image image;
    // Index 4 of a 4-byte record would be the next sprite's byte 0.
    EXPECT_THROW(image.values.GetElementValue(0, kBank, "text", "4"), std::runtime_error);
    // Index -1 would be the last byte of sprite 1's record, at 0x307.
    EXPECT_THROW(image.values.GetElementValue(0, kBank, "text", "-1"), std::runtime_error);
    // The bank address is chosen so that the word starts on the image's last byte: 0x2FF + 0x100 =
    // 0x3FF. Its low byte still fits, but its high byte would lie at 0x400, past the end.
    EXPECT_THROW(image.values.GetElementValue(0, 0x3FF - 0x100, "hcitem", "0x00"), std::runtime_error);
    // Writing is checked as well: 0x400 + 0x100 = 0x500 lies beyond the image.
    EXPECT_THROW(image.values.SetRomValue(0, 0x400, "hcbyte", "0x00", "$01"), std::runtime_error);
    image.Put(kRecord, {0x50});
    image.labels.count = 0x20;
    // Here the location is valid and the value is not: 0x50 is above the 0x20 labels, so the
    // exception thrown by the label source has to reach the caller.
    EXPECT_THROW(image.values.GetElementValue(0, kBank, "spr", "0"), std::runtime_error);
}

struct WriteCase {
    std::string rule;
    std::string marker;
    std::string location;
    std::string text;
    // Passed along with the text because the text alone may not hold the value: the unnamed map
    // object has an empty text, and its 0x6009 can only come from here.
    int rowValue;
    int place;
    std::vector<int> bytes; // the image from place on afterwards
};

// A row is listed by its name, not by its bytes.
void PrintTo(const WriteCase& row, std::ostream* os)
{
    *os << row.rule;
}

class MarkerWriteTable : public testing::TestWithParam<WriteCase> {};

TEST_P(MarkerWriteTable, WritesTheBytes)
{
    const auto& c = GetParam();
    Image image;
    // Marks two bytes before the write. A one-byte marker must leave 0xBB standing, a word must
    // replace both, and an unknown marker must leave both. For the item at index 3 the second mark
    // already lies in sprite 3's record, at 0x30C.
    image.Put(c.place, {0xAA, 0xBB});
    image.values.SetRomValue(0, kBank, c.marker, c.location, c.text, c.rowValue);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.bytes.size(); ++i)
        got.push_back(image.project.ROM[static_cast<std::size_t>(c.place) + i]);
    EXPECT_EQ(got, c.bytes);
}

// The number base depends on the marker: "16" for hcuint8 is decimal and stores 0x10, while "1A:
// dialogue 26" stores 0x1A. Words go out low byte first, so 0x7104 becomes 0x04, 0x71.
const WriteCase kWrites[] = {
    {"generic writer takes the leading hex", "text", "1", "1A: dialogue 26", 0x1A, kRecord + 1, {0x1A, 0xBB}},
    {"hard-coded item as a word", "hcitem", "0x01", "6021: item 1", 0x6021, kCode + 1, {0x21, 0x60}},
    {"talk data item as a byte", "item", "3", "05: item 5", 5, kRecord + 3, {0x05, 0xBB}},
    {"fanfare don't play", "hcfanfare", "0x04", "EAEA: don't play", 0xEAEA, kCode + 4, {0xEA, 0xEA}},
    {"item or map as two bytes", "hcitemormap", "0x01", "7104: ship", 0x7104, kCode + 1, {0x04, 0x71}},
    {"item or canoe as two bytes", "hcitemorcanoe", "0x01", "6025: item 5", 0x6025, kCode + 1, {0x25, 0x60}},
    {"map object without a name keeps its word", "hcmap", "0x01", "", 0x6009, kCode + 1, {0x09, 0x60}},
    {"uint8 from decimal", "hcuint8", "0x01", "16", 16, kCode + 1, {0x10, 0xBB}},
    {"byte from dollar hex", "hcbyte", "0x01", "$0a", 10, kCode + 1, {0x0A, 0xBB}},
    {"battle keeps only the low byte", "battle", "0", "185: x", 0x85, kRecord, {0x85, 0xBB}},
    {"unknown marker writes nothing", "Item", "0", "05: item", 5, kRecord, {0xAA, 0xBB}},
};
INSTANTIATE_TEST_SUITE_P(Markers, MarkerWriteTable, testing::ValuesIn(kWrites),
                         TestSupport::RowNameOf<&WriteCase::rule>());

TEST(MarkerChoices, OfferTheMarkersLists)
{
    Image image;
    // A short list keeps the expected sizes easy to add up: three items, plus one canoe entry
    // makes four, plus the two map objects makes five.
    image.labels.count = 3;
    auto fanfare = image.values.Choices("hcfanfare");
    ASSERT_EQ(fanfare.size(), 2u);
    EXPECT_EQ(fanfare[0], (datanode<int>{"7DE6: play", 0x7DE6}));
    EXPECT_EQ(fanfare[1], (datanode<int>{"EAEA: don't play", 0xEAEA}));

    auto items = image.values.Choices("hcitem");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], (datanode<int>{"6021: item 1", 0x6021}));
    // The same item is offered as a full address for code and as a bare number for a record byte,
    // matching how each is stored.
    EXPECT_EQ(image.values.Choices("item")[1], (datanode<int>{"01: item 1", 1}));

    auto canoe = image.values.Choices("hcitemorcanoe");
    ASSERT_EQ(canoe.size(), 4u);
    // The canoe entry comes ahead of the items.
    EXPECT_EQ(canoe[0].name, "6012: has_canoe");
    EXPECT_EQ(image.values.Choices("hcitemormap").size(), 5u);

    // A teleport can be chosen only in its hard-coded form; the one in the sprite's record is
    // shown without an editor.
    EXPECT_EQ(TalkElementValues::EditOf("nntele"), ElementEdit::None);
    EXPECT_EQ(TalkElementValues::EditOf("hcnntele"), ElementEdit::Choices);
    EXPECT_EQ(TalkElementValues::EditOf("hcuint8"), ElementEdit::DecimalNumber);
    EXPECT_EQ(TalkElementValues::EditOf("hcbyte"), ElementEdit::AddressNumber);
    EXPECT_EQ(TalkElementValues::EditOf("Item"), ElementEdit::None);
}

} // namespace
