// The text codec: the encoder's rules as a table of cases, and decoding with escapes.
#include "editors/text_items/TextCodec.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

using namespace TextItems;

namespace {

TextTable SmallTable()
{
    TextTable t;
    t[0x01] = "\\2";
    t[0x05] = "\\n";
    t[0x10] = "t";
    t[0x11] = "h";
    t[0x12] = " ";
    t[0x41] = "A";
    t[0x42] = "B";
    t[0x60] = "...";
    t[0x80] = "th";
    t[0x90] = "A"; // the same text again: the lower byte wins
    t[0xC1] = " ";
    return t;
}

struct Case {
    const char* name;
    const char* box;
    std::vector<std::uint8_t> bytes; // with the final 0
};

// A row is listed by its name, not by its bytes.
void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.name;
}

class Encoding : public ::testing::TestWithParam<Case> {};

TEST_P(Encoding, GivesTheBytesTheRulesSay)
{
    const Encoded e = EncodeText(GetParam().box, SmallTable());
    ASSERT_TRUE(e.ok) << e.badCharacter;
    EXPECT_EQ(e.bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Encoding,
    ::testing::Values(Case{"escape two digits", "{41}", {0x41, 0}}, Case{"escape one digit", "{4}", {0x04, 0}},
                      Case{"escape no digits", "{zz}", {0x00, 0}}, Case{"escape low 8 bits", "{123}", {0x23, 0}},
                      Case{"unclosed escape ends the text", "A{41", {0x41, 0x41, 0}},
                      Case{"pair before singles", "th", {0x80, 0}}, Case{"lowest byte wins", "A", {0x41, 0}},
                      Case{"blank is the lower of two", " t", {0x12, 0x10, 0}}, Case{"empty", "", {0}},
                      Case{"one break", "A\r\nB", {0x41, 0x05, 0x42, 0}},
                      Case{"two breaks", "A\r\n\r\nB", {0x41, 0x01, 0x42, 0}},
                      Case{"three breaks", "A\r\n\r\n\r\nB", {0x41, 0x01, 0x05, 0x42, 0}},
                      Case{"four breaks", "A\r\n\r\n\r\n\r\nB", {0x41, 0x01, 0x01, 0x42, 0}},
                      Case{"bare line feed is a break", "A\nB", {0x41, 0x05, 0x42, 0}},
                      Case{"escape inside text", "A{0A}B", {0x41, 0x0A, 0x42, 0}}),
    TestSupport::RowNameOf<&Case::name>());

TEST(Encoding, ACharacterWithoutEntryIsRefusedWithItsPosition)
{
    const TextTable t = SmallTable();
    Encoded e = EncodeText("AB~B", t);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.badCharacter, "~");
    EXPECT_EQ(e.position, 3);
    EXPECT_TRUE(e.bytes.empty());

    // positions count the box's characters: a line break and a two-byte character are one each
    e = EncodeText("A\r\n\xC3\xA9", t);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.badCharacter, "\xC3\xA9");
    EXPECT_EQ(e.position, 3);

    TextTable noBreaks = t;
    noBreaks[0x05].clear();
    e = EncodeText("AB\r\nA", noBreaks);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.badCharacter, "line break");
    EXPECT_EQ(e.position, 3);

    // an entry of three characters is never produced, so its text alone cannot be written back
    e = EncodeText("...", t);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.badCharacter, ".");
    EXPECT_EQ(EncodeText("{60}", t).bytes, (std::vector<std::uint8_t>{0x60, 0}));
}

TEST(Decoding, BytesWithoutEntryReadAsEscapesAndBreaksBecomeLines)
{
    const TextTable t = SmallTable();
    const std::vector<std::uint8_t> bytes = {0x41, 0x0A, 0x05, 0x42, 0x01, 0x60};
    const std::string decoded = DecodeBytes(bytes, t);
    EXPECT_EQ(decoded, "A{0A}\\nB\\2...");
    EXPECT_EQ(ToBoxText(decoded), "A{0A}\r\nB\r\n\r\n...");
    // decoding and encoding back give the same bytes where every entry is short
    const std::vector<std::uint8_t> plain = {0x41, 0x0A, 0x05, 0x42, 0x01, 0x80, 0};
    EXPECT_EQ(EncodeText(ToBoxText(DecodeBytes(std::span(plain).first(6), t)), t).bytes, plain);
}

} // namespace
