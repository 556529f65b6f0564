/*
 * Checks how dialogue entries, four fields joined by bars under a routine's section, are read from
 * and written to an ini-style file. The fixture writes a small file with good and malformed
 * entries, and the tests call the helpers on it by path, section and key. Writing is judged twice,
 * by the raw file text and by reading the entry back. Failures must throw with a fixed message,
 * leave a log line on stderr and, for refused writes, leave the file as it was.
 */
#include "core/dialogue_helpers.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// GoogleTest builds a new fixture for each test, so entries written by one test are not seen by
// the next.
class DialogueHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini_ = dir_ / "game.dialogue";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before a test reads it. Binary mode keeps the line ends as written.
        std::ofstream(ini_, std::ios::binary) << "[VALUETYPES]\n"
                                                 "hcitem=8|Item\n"
                                                 "alone=16\n"
                                                 "three=8|a|b\n"
                                                 "[Talk_Guard]\n"
                                                 "bankaddr=0x8000\n"
                                                 "elem0=hcitem|0x0b|2|Item given\n"
                                                 "elem1=text|0x03|1|Text | shown\n"
                                                 "elem2=|0x04|-1|no type\n"
                                                 "elem3=hcitem|0b|x|plain digits\n"
                                                 "elem4=hcitem|0x1G||stops at G\n"
                                                 "elem5=hcitem|0x|1|prefix alone\n"
                                                 "elem6=hcitem|zz|1|no digit\n"
                                                 "elem7=hcitem|  0X10| +7|blanks and sign\n";
    }

    // Reads the raw bytes, past the helpers, so that a test can see what was really stored, quotes
    // and padding included.
    std::string Text() const
    {
        std::ifstream in(ini_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TestSupport::ScratchFolder dir_{"dlghelp"};
    std::string ini_;
};

TEST_F(DialogueHelpers, ReadsTheFourFieldsOfAnEntry)
{
    struct Case {
        const char* key;
        dialogue_element expected;
    };
    // The second field is hexadecimal with or without a prefix, and the third is a signed decimal
    // that becomes 0 when it is empty or no number. In elem7 blanks before the digits are skipped:
    // "  0X10" gives 16 and " +7" gives 7.
    const Case cases[] = {
        {"elem0", {"hcitem", 11, 2, "Item given"}},      {"elem2", {"", 4, -1, "no type"}}, // an empty type still reads
        {"elem3", {"hcitem", 11, 0, "plain digits"}}, // no prefix: 0b is eleven; a word is 0
        {"elem4", {"hcitem", 1, 0, "stops at G"}},    // reading stops at the first non-digit
        {"elem7", {"hcitem", 16, 7, "blanks and sign"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogue_helpers::ReadElement(ini_, "Talk_Guard", c.key), c.expected) << c.key;
}

TEST_F(DialogueHelpers, MalformedEntriesFailWithTheirMessage)
{
    struct Case {
        const char* key;
        const char* message;
    };
    // The bar inside the comment of elem1 makes a fifth part, and a missing key counts as 0 parts.
    // An offset needs at least one digit: 0x1G passes above with 1, but a bare 0x and zz are
    // refused.
    const Case cases[] = {
        {"elem1", "Routine 'Talk_Guard' read Element 'elem1' contained 5 parts instead of the expected 4."},
        {"elem9", "Routine 'Talk_Guard' read Element 'elem9' contained 0 parts instead of the expected 4."},
        {"elem5", "Routine 'Talk_Guard' Read Element 'elem5' routineoffset '0x' is invalid."},
        {"elem6", "Routine 'Talk_Guard' Read Element 'elem6' routineoffset 'zz' is invalid."},
    };
    for (const auto& c : cases) {
        CaptureStderr();
        try {
            dialogue_helpers::ReadElement(ini_, "Talk_Guard", c.key);
            ADD_FAILURE() << c.key << " read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        const std::string log = GetCapturedStderr();
        EXPECT_NE(log.find("dialogue_helpers("), std::string::npos) << log;
        // The location prefix comes once more after "ERROR! ", while what() holds the message
        // alone.
        EXPECT_NE(log.find("dialogue_helpers::ReadElement - ERROR! dialogue_helpers("), std::string::npos) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST_F(DialogueHelpers, WrittenElementReadsBack)
{
    const dialogue_element item{"hcitem", 5, -1, "Item"};
    dialogue_helpers::WriteElement(ini_, "Talk_New", "elem0", item);
    // 4660 is 0x1234, and smaller offsets such as 5 are padded to two digits. The empty comment
    // leaves a bar at the end of the line, which still makes four parts when read.
    dialogue_helpers::WriteElement(ini_, "Talk_New", "elem1", {"text", 4660, 12, ""});
    EXPECT_NE(Text().find("elem0=hcitem|0x05|-1|Item"), std::string::npos) << Text();
    EXPECT_NE(Text().find("elem1=text|0x1234|12|"), std::string::npos) << Text();
    EXPECT_EQ(dialogue_helpers::ReadElement(ini_, "Talk_New", "elem0"), item);
    EXPECT_EQ(dialogue_helpers::ReadElement(ini_, "Talk_New", "elem1"), (dialogue_element{"text", 4660, 12, ""}));
    // This offset is above the largest signed 32-bit number, so it comes back whole only if it is
    // handled as unsigned in both directions.
    const dialogue_element far{"hcbyte", 0x80000001u, 0, "far"};
    dialogue_helpers::WriteElement(ini_, "Talk_New", "elem2", far);
    EXPECT_NE(Text().find("elem2=hcbyte|0x80000001|0|far"), std::string::npos) << Text();
    EXPECT_EQ(dialogue_helpers::ReadElement(ini_, "Talk_New", "elem2"), far);
    // Enclosing quotes and blanks at the ends, which the reader would take off, come back whole.
    const dialogue_element whole[] = {{"\"hcitem", 1, 0, "a\""},   {"'x", 2, 1, "'"},          {"\"", 3, 2, "'"},
                                      {"\"hcitem", 1, 0, "a\"\t"}, {" hcitem", 4, 0, "note "}, {"hcitem", 5, 0, " "}};
    // Each round overwrites the same key, so the value read back must be the one just written.
    for (const dialogue_element& element : whole) {
        dialogue_helpers::WriteElement(ini_, "Talk_New", "elem3", element);
        EXPECT_EQ(dialogue_helpers::ReadElement(ini_, "Talk_New", "elem3"), element) << Text();
    }
}

TEST_F(DialogueHelpers, WriterRefusesASeparatorInTypeOrComment)
{
    const std::string before = Text();
    // A bar in either text field would add a part, and the reader would then refuse the entry as
    // it does elem1.
    for (const dialogue_element& e :
         {dialogue_element{"hc|item", 1, 0, "x"}, dialogue_element{"hcitem", 1, 0, "a|b"}}) {
        CaptureStderr();
        EXPECT_THROW(dialogue_helpers::WriteElement(ini_, "Talk_Guard", "elem0", e), std::invalid_argument);
        EXPECT_NE(GetCapturedStderr().find("dialogue_helpers::WriteElement - ERROR!"), std::string::npos);
    }
    // The refusal must come before the file is touched, so the old elem0 is still there.
    EXPECT_EQ(Text(), before);
}

TEST_F(DialogueHelpers, AnEntryTheFileRefusesIsAFailureNotASave)
{
    // A lone CR read from a hand-edited entry cannot be written back as one line.
    const std::string before = Text();
    CaptureStderr();
    // The element itself passes the separator check and the failure comes from storing it. Hence
    // std::runtime_error here, against std::invalid_argument for a bad field; neither type is
    // caught as the other.
    EXPECT_THROW(dialogue_helpers::WriteElement(ini_, "Talk_Guard", "elem0", {"hcitem", 1, 0, "a\rb"}),
                 std::runtime_error);
    EXPECT_NE(GetCapturedStderr().find("dialogue_helpers::WriteElement - ERROR!"), std::string::npos);
    EXPECT_EQ(Text(), before);
}

TEST_F(DialogueHelpers, ValueTypes)
{
    // A marker entry is a number and a text joined by one bar, so "8|Item" splits into exactly two
    // parts.
    const valuetype_info item = dialogue_helpers::ReadValuetype(ini_, "hcitem");
    EXPECT_EQ(item.valuetype, 8);
    EXPECT_EQ(item.text, "Item");
    // One part, three parts and a missing key, which counts as 0 parts, all fail the same check
    // for two.
    const std::pair<const char*, const char*> bad[] = {
        {"alone", "Marker 'alone' valuetype info contained 1 parts instead of the expected 2."},
        {"three", "Marker 'three' valuetype info contained 3 parts instead of the expected 2."},
        {"missing", "Marker 'missing' valuetype info contained 0 parts instead of the expected 2."},
    };
    for (const auto& [marker, message] : bad) {
        CaptureStderr();
        try {
            dialogue_helpers::ReadValuetype(ini_, marker);
            ADD_FAILURE() << marker;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_NE(GetCapturedStderr().find("dialogue_helpers::ReadValuetype - ERROR!"), std::string::npos);
    }
}

TEST(DialogueElementKey, IsElemAndTheIndex)
{
    // The index is written in plain decimal without padding, which gives the key names used in the
    // fixture's file.
    EXPECT_EQ(dialogue_helpers::ElementKey(3), "elem3");
    EXPECT_EQ(dialogue_helpers::ElementKey(12), "elem12");
}

} // namespace
