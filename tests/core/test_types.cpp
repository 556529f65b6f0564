/*
 * Checks the conversions between integers and their decimal, "0x", "$" and "%" texts, together
 * with booleans, type names and byte widths. Parsing is driven by a table whose rows go through
 * Check, which compares the value or the exception and then the captured error stream. Formatting
 * has a table of its own, and a round trip ties both directions together by feeding formatter
 * output back to the parsers. The last tests fix the order of the type names and which of them
 * have a byte width.
 */
#include "core/type_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

namespace {

using Parser = std::function<int(const std::string&)>;

// The two failures differ in the exception type: no_match stands for std::invalid_argument,
// out_of_range for std::out_of_range.
enum class Outcome { value, no_match, out_of_range };

// The value matters only for a successful parse and the error only for no_match, so rows leave out
// what their outcome doesn't use.
struct ParseCase {
    const char* name;
    Parser parse;
    std::string text;
    Outcome outcome;
    int value = 0;
    std::string error = {};
};

// Runs the parser with the error stream captured, so a failure's log line can be checked too.
void Check(const ParseCase& c)
{
    SCOPED_TRACE(std::string(c.name) + "(\"" + c.text + "\")");
    testing::internal::CaptureStderr();
    try {
        const int v = c.parse(c.text);
        // If the parser returns where a failure was due, this reports the number it gave.
        EXPECT_EQ(c.outcome, Outcome::value) << "gave " << v;
        EXPECT_EQ(v, c.value);
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(c.outcome, Outcome::no_match);
        EXPECT_EQ(std::string(e.what()), c.error);
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(c.outcome, Outcome::out_of_range);
        EXPECT_STREQ(e.what(), "stoll argument out of range");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.outcome == Outcome::no_match) {
        // Logged on its way to being thrown: the location, "ERROR! ", the location again, the text.
        ASSERT_TRUE(err.starts_with("type_support(")) << err;
        // Cutting the location out of the actual line avoids hard-coding the source position it
        // contains, which would change with each edit there.
        const std::string where = err.substr(0, err.find(" - ") + 3);
        EXPECT_EQ(err, where + "ERROR! " + where + c.error + "\n");
    } else {
        // An out-of-range number throws without a log line, so the stream stays empty here just as
        // it does after success.
        EXPECT_EQ(err, "");
    }
}

// Wrapping the functions in one std::function type lets a single table mix the parsers.
const Parser dec = Types::dec_to_int;
const Parser hex = Types::hex_to_int;
const Parser addr = Types::addr_to_int;
const Parser bin = Types::bin_to_int;
const Parser any = Types::to_int;

TEST(TypesParse, EveryForm)
{
    // Twenty nines are about 10^20, beyond the 64-bit limit of about 9.2 * 10^18.
    const std::string twenty_nines(20, '9');
    // The number is read in 64 bits and its low 32 bits are kept. So "4294967296", which is 2^32,
    // gives 0, "2147483648" gives INT_MIN and "9223372036854775807", with its low 32 bits all set,
    // gives -1. Only a text beyond the signed 64-bit range, such as "9223372036854775808", is
    // refused as out of range.
    const std::vector<ParseCase> cases = {
        // decimal
        {"dec", dec, "", Outcome::value, 0},
        {"dec", dec, "42", Outcome::value, 42},
        {"dec", dec, "  42 ", Outcome::value, 42},
        {"dec", dec, "-17", Outcome::value, -17},
        {"dec", dec, "007", Outcome::value, 7},
        {"dec", dec, "2147483647", Outcome::value, INT_MAX},
        {"dec", dec, "2147483648", Outcome::value, INT_MIN},
        {"dec", dec, "-2147483648", Outcome::value, INT_MIN},
        {"dec", dec, "4294967295", Outcome::value, -1},
        {"dec", dec, "4294967296", Outcome::value, 0},
        {"dec", dec, "9223372036854775807", Outcome::value, -1},
        {"dec", dec, "9223372036854775808", Outcome::out_of_range},
        {"dec", dec, twenty_nines, Outcome::out_of_range},
        {"dec", dec, "   ", Outcome::no_match, 0, "failed to find a 'dec' match for text: "},
        {"dec", dec, "+5", Outcome::no_match, 0, "failed to find a 'dec' match for text: +5"},
        {"dec", dec, "1 2", Outcome::no_match, 0, "failed to find a 'dec' match for text: 1 2"},
        {"dec", dec, "\xD9", Outcome::no_match, 0, "failed to find a 'dec' match for text: \xD9"},
        // "0x" hexadecimal
        {"hex", hex, "0x1f", Outcome::value, 31},
        {"hex", hex, " 0xFF\t", Outcome::value, 255},
        {"hex", hex, "-0x80", Outcome::value, -128},
        {"hex", hex, "-0x80000000", Outcome::value, INT_MIN},
        {"hex", hex, "0xFFFFFFFF", Outcome::value, -1},
        {"hex", hex, "0x7fffffffffffffff", Outcome::value, -1},
        {"hex", hex, "0x8000000000000000", Outcome::out_of_range},
        {"hex", hex, "0x", Outcome::no_match, 0, "failed to find a 'hex' match for text: 0x"},
        {"hex", hex, "0X1F", Outcome::no_match, 0, "failed to find a 'hex' match for text: 0X1F"},
        {"hex", hex, "0x1G", Outcome::no_match, 0, "failed to find a 'hex' match for text: 0x1G"},
        {"hex", hex, "1F", Outcome::no_match, 0, "failed to find a 'hex' match for text: 1F"},
        // "$" hexadecimal
        {"addr", addr, "$1F", Outcome::value, 31},
        {"addr", addr, "-$10", Outcome::value, -16},
        {"addr", addr, "$c000", Outcome::value, 0xC000},
        {"addr", addr, "$", Outcome::no_match, 0, "failed to find a 'addr' match for text: $"},
        {"addr", addr, "$0x10", Outcome::no_match, 0, "failed to find a 'addr' match for text: $0x10"},
        // "%" binary
        {"bin", bin, "%101", Outcome::value, 5},
        {"bin", bin, "-%101", Outcome::value, -5},
        {"bin", bin, "%" + std::string(32, '1'), Outcome::value, -1},
        {"bin", bin, "%" + std::string(64, '1'), Outcome::out_of_range},
        {"bin", bin, "%102", Outcome::no_match, 0, "failed to find a 'bin' match for text: %102"},
        // any form
        {"to_int", any, "", Outcome::value, 0},
        {"to_int", any, "12", Outcome::value, 12},
        {"to_int", any, "0x10 ", Outcome::value, 16},
        {"to_int", any, "$1F", Outcome::value, 31},
        {"to_int", any, "-%101", Outcome::value, -5},
        {"to_int", any, "-2147483648", Outcome::value, INT_MIN},
        {"to_int", any, "  42 ", Outcome::no_match, 0, "unknown type format for   42 "},
        {"to_int", any, "0X1F", Outcome::no_match, 0, "unknown type format for 0X1F"},
        {"to_int", any, "ten", Outcome::no_match, 0, "unknown type format for ten"},
        {"to_int", any, "abc0x12", Outcome::no_match, 0, "failed to find a 'hex' match for text: abc0x12"},
        {"to_int", any, "x=$10", Outcome::no_match, 0, "failed to find a 'addr' match for text: x=$10"},
    };
    // The to_int rows show two stages: a form test picks the parser, which then checks the whole
    // text. "abc0x12" contains a hexadecimal number and gets as far as the 'hex' parser, which
    // refuses the letters. "  42 " already fails the decimal form test because of its blanks,
    // although dec_to_int alone accepts it.
    for (const auto& c : cases)
        Check(c);
}

TEST(TypesParse, VeryLongTextsAreHandled)
{
    // Leading zeros don't count toward the range, so a million of them before the 1 must neither
    // overflow nor exhaust the matcher.
    EXPECT_EQ(Types::to_int(std::string(1'000'000, '0') + "1"), 1);
    EXPECT_EQ(Types::hex_to_int("0x" + std::string(1'000'000, '0') + "ff"), 255);
    // One capture spans all three failures and is thrown away, which keeps the million-character
    // texts out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_THROW(Types::to_int(std::string(1'000'000, '1')), std::out_of_range);
    EXPECT_THROW(Types::to_int(std::string(1'000'000, 'z')), std::invalid_argument);
    // The text ends in a valid number, but the characters before it make the match of the whole
    // text fail.
    EXPECT_THROW(Types::hex_to_int(std::string(1'000'000, 'x') + "0x1"), std::invalid_argument);
    testing::internal::GetCapturedStderr();
}

TEST(TypesParse, FormTests)
{
    // Empty text passes as a decimal form, which goes with to_int giving 0 for it.
    EXPECT_TRUE(Types::is_dec(""));
    EXPECT_TRUE(Types::is_dec("-12"));
    EXPECT_FALSE(Types::is_dec(" 12"));
    // The "0x" and "$" forms are searched for anywhere in the text, while the decimal form must
    // cover all of it; that is why " 12" fails above.
    EXPECT_TRUE(Types::is_hex("x=0x10"));
    EXPECT_FALSE(Types::is_hex("0x"));
    EXPECT_TRUE(Types::is_addr(" lda $a0 "));
    EXPECT_FALSE(Types::is_addr("$"));
    EXPECT_TRUE(Types::is_bin("%1"));
    // A percent sign needs a binary digit after it.
    EXPECT_FALSE(Types::is_bin("50%"));
    EXPECT_TRUE(Types::is_bin(""));
}

TEST(TypesParse, Booleans)
{
    EXPECT_TRUE(Types::to_bool(" TRUE "));
    EXPECT_TRUE(Types::to_bool("tRuE"));
    EXPECT_FALSE(Types::to_bool("False"));
    for (const std::string text : {"yes", "", "  ", "true1", "-true"}) {
        testing::internal::CaptureStderr();
        // The inner catch checks the message and throws again, because EXPECT_THROW needs to see
        // the exception leave the statement.
        EXPECT_THROW(
            try { Types::to_bool(text); } catch (const std::invalid_argument& e) {
                // The message shows the text without its trailing blanks. For "  "
                // find_last_not_of gives npos, and adding 1 wraps it to 0, so the expected text is
                // empty.
                EXPECT_EQ(std::string(e.what()), "failed to find a 'boolean' match for text: " +
                                                     text.substr(0, text.find_last_not_of(' ') + 1));
                throw;
            },
            std::invalid_argument);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("): Types::find_match - ERROR! type_support("), std::string::npos) << err;
    }
}

// Both texts are ready when the table is built, so a formatter that throws ends the test before
// the first comparison.
struct FormatCase {
    std::string got;
    std::string want;
};

TEST(TypesFormat, EveryFormatter)
{
    // The width is a minimum number of digits that leaves out sign and prefix: -16 at width 2
    // gives "-0x10", and 0x12345 is never cut. Negative numbers are written as a minus and the
    // magnitude, which for INT_MIN is 2147483648 and doesn't fit an int. Upper case touches the
    // digits but not the "x". In int_to_dollar_hex a width of 20 still gives 16 digits.
    const std::vector<FormatCase> cases = {
        {Types::int_to_dec(0), "0"},
        {Types::int_to_dec(-42), "-42"},
        {Types::int_to_dec(INT_MIN), "-2147483648"},
        {Types::int_to_hex(10), "0x0a"},
        {Types::int_to_hex(255, 4), "0x00ff"},
        {Types::int_to_hex(-16, 2), "-0x10"},
        {Types::int_to_hex(-1, 2), "-0x01"},
        {Types::int_to_hex(0x12345), "0x12345"},
        {Types::int_to_hex(0, 0), "0x0"},
        {Types::int_to_hex(INT_MIN, 8), "-0x80000000"},
        {Types::int_to_addr(10), "$0a"},
        {Types::int_to_addr(-16, 2), "-$10"},
        {Types::int_to_addr(0xC000, 4), "$c000"},
        {Types::int_to_addr(INT_MIN), "-$80000000"},
        {Types::normalize_hex("-0xff", true), "-0xFF"},
        {Types::normalize_hex("0x0a", true), "0x0A"},
        {Types::normalize_hex("0x0a", false), "0x0a"},
        {Types::normalize_hex(Types::int_to_hex(-1, 2), true), "-0x01"},
        {Types::normalize_addr("$0a", true), "$0A"},
        {Types::normalize_addr("$0a", false), "$0a"},
        {Types::bool_to_text(true), "true"},
        {Types::bool_to_text(false), "false"},
        {Types::int_to_bin(5), "%00000101"},
        {Types::int_to_bin(0), "%00000000"},
        {Types::int_to_bin(-3), "-%00000011"},
        {Types::int_to_bin(255), "%11111111"},
        {Types::int_to_bin(256), "%100000000"},
        {Types::int_to_bin(INT_MIN), "-%1" + std::string(31, '0')},
        {int_to_dollar_hex(10, 2), "$0A"},
        {int_to_dollar_hex(-10, 2), "-$0A"},
        {int_to_dollar_hex(0x1234, 2), "$1234"},
        {int_to_dollar_hex(1, 20), "$0000000000000001"},
        {int_to_dollar_hex(INT_MIN, 2), "-$80000000"},
        {byte_to_dollar_hex(0xAB), "$AB"},
    };
    // Rows have no name, so the index identifies a failing one.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(TypesFormat, ParsersReadWhatFormattersWrite)
{
    // INT_MIN is the hard value: its text holds a magnitude one above INT_MAX, which the parsers
    // can read and negate because they work in 64 bits.
    for (int v : {0, 1, -1, 127, -128, 0xC000, INT_MAX, INT_MIN}) {
        EXPECT_EQ(Types::to_int(Types::int_to_dec(v)), v);
        EXPECT_EQ(Types::to_int(Types::int_to_hex(v, 8)), v);
        EXPECT_EQ(Types::to_int(Types::int_to_addr(v)), v);
        EXPECT_EQ(Types::to_int(Types::int_to_bin(v)), v);
        EXPECT_EQ(Types::addr_to_int(int_to_dollar_hex(v, 4)), v);
    }
}

TEST(TypesNames, AllNamesInOrder)
{
    // The comparison includes the order. Names are sorted as text within a group, so "int8" comes
    // after "int32".
    const std::vector<std::string> expected = {
        "int16", "int24", "int32", "int8", "uint16", "uint24", "uint32", "uint8", "hex16", "hex24", "hex32",  "hex8",
        "bword", "byte",  "dword", "word", "addr",   "opcode", "rgb",    "str",   "bool",  "str[]", "bool[]", "byte[]"};
    EXPECT_EQ(Types::all_type_names(), expected);
}

TEST(TypesNames, SetsAndWidths)
{
    EXPECT_EQ(Types::dec_types().size(), 8u);
    EXPECT_EQ(Types::hex_types().size(), 8u);
    EXPECT_FALSE(Types::hex_types().contains("rgb"));
    EXPECT_TRUE(Types::hex_types().contains("bword"));
    EXPECT_EQ(Types::addr_types(), (std::set<std::string>{"addr", "opcode"}));
    // The 19 are the 8 decimal types, the 8 hexadecimal ones, the 2 address types and rgb, which
    // is in none of these sets but is three bytes wide.
    EXPECT_EQ(Types::byte_widths().size(), 19u);

    const std::vector<std::pair<std::string, int>> widths = {
        {"byte", 1}, {"word", 2}, {"bword", 3}, {"dword", 4},  {"hex8", 1},   {"hex24", 3}, {"opcode", 1},
        {"addr", 2}, {"int8", 1}, {"int32", 4}, {"uint16", 2}, {"uint24", 3}, {"rgb", 3},
    };
    for (const auto& [name, width] : widths)
        EXPECT_EQ(Types::byte_width(name), width) << name;

    // Names are case-sensitive, so "Byte" is as unknown as the empty name.
    for (const std::string name : {"str", "bool", "byte[]", "Byte", ""}) {
        EXPECT_FALSE(Types::has_byte_width(name));
        testing::internal::CaptureStderr();
        try {
            Types::byte_width(name);
            ADD_FAILURE() << name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), name + " doesn't have a defined byte width.");
        }
        // Unlike the failed parses, this exception is thrown without being logged.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

} // namespace
