/*
 * Checks the validators that take a typed-in value, compare it with the range of its type and hand
 * it to a converter that produces the text to store. The result is a pair: true with the
 * converter's text, or false with a message for the user. Most cases sit in one table that runs as
 * a parameterized test with a recording converter, so both the number handed over and the number
 * of calls can be seen. The remaining tests cover empty and throwing converters, and the real
 * converters from value_edit_converter joined to the validators.
 */
#include "core/value_validation.h"

#include "core/type_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using Validator = pair_result<std::string> (*)(std::string, int, std::string, Types::edit_converter);

// The width is passed separately from the type, so a row can pair a known type with -1 to reach
// the refusal for a bad width.
struct Case {
    const char* name;
    Validator validate;
    std::string type;
    int width;
    std::string text;
    bool ok;
    std::string result; // the stored text on success, the message on failure
};

// The "dec:" mark proves that a result came from the converter and isn't the typed text handed
// back.
std::string dec(int v)
{
    return "dec:" + std::to_string(v);
}

// A converter that records what it receives, so the tables show the value handed over.
Types::edit_converter recording(int& calls)
{
    // The counter is captured by reference, so it must outlive the converter.
    return [&calls](int v) {
        ++calls;
        return dec(v);
    };
}

const Validator D = Types::validate_dec_edit;
const Validator H = Types::validate_hex_edit;
const Validator A = Types::validate_addr_edit;

// A parser's exception comes back as a message with this opening instead of leaving the validator.
// The three constants must stay above kCases: objects at namespace scope in one file are
// initialized from top to bottom, and the rows append to these strings while the table is built.
const std::string kNoMatchDec = "An exception prevented the inplace update: failed to find a 'dec' match for text: ";
const std::string kNoMatchHex = "An exception prevented the inplace update: failed to find a 'hex' match for text: ";
const std::string kNoMatchAddr = "An exception prevented the inplace update: failed to find a 'addr' match for text: ";

// The range follows from the width and from whether the type is signed: one byte gives [-128, 127]
// for int8 and [0, 255] for uint8. The limits belong to the range, so rows test the last value
// that fits and the first that doesn't. INT_MIN is written as -2147483647 - 1 because the literal
// 2147483648 doesn't fit an int.
const std::vector<Case> kCases = {
    // decimal, signed and unsigned ranges
    {"int8_below", D, "int8", 1, "-129", false, "Value can't be below the [-128, 127] range."},
    {"int8_lowest", D, "int8", 1, "-128", true, dec(-128)},
    {"int8_above", D, "int8", 1, "128", false, "Value can't be above the [-128, 127] range."},
    {"uint8_above", D, "uint8", 1, "256", false, "Value can't be above the [0, 255] range."},
    {"uint16_below", D, "uint16", 2, "-1", false, "Value can't be below the [0, 65535] range."},
    {"int24_top", D, "int24", 3, "8388607", true, dec(8388607)},
    {"int32_bottom", D, "int32", 4, "-2147483648", true, dec(-2147483647 - 1)},
    {"int8_letters", D, "int8", 1, "abc", false, kNoMatchDec + "abc"},
    {"int8_blanks", D, "int8", 1, " 12 ", true, dec(12)},
    {"int8_empty", D, "int8", 1, "", true, dec(0)},
    {"dec_hex8_unknown", D, "hex8", 1, "1", false, "Type 'hex8' is unknown, the edit will be cancelled."},
    {"dec_str_unknown", D, "str", 1, "1", false, "Type 'str' is unknown, the edit will be cancelled."},
    {"dec_no_width", D, "int8", -1, "1", false, "Invalud byte width '-1' specified for type 'int8'."},
    // texts whose low 32 bits would fit: the whole value is checked
    {"int8_wraps", D, "int8", 1, "4294967295", false, "Value can't be above the [-128, 127] range."},
    {"uint8_wraps", D, "uint8", 1, "4294967296", false, "Value can't be above the [0, 255] range."},
    {"int32_above", D, "int32", 4, "2147483648", false, "Value can't be above the [-2147483648, 2147483647] range."},
    // the whole unsigned 32-bit range, handed over as its bit pattern
    {"uint32_top", D, "uint32", 4, "4294967295", true, dec(-1)},
    {"uint32_half", D, "uint32", 4, "2147483648", true, dec(-2147483647 - 1)},
    {"uint32_above", D, "uint32", 4, "4294967296", false, "Value can't be above the [0, 4294967295] range."},
    {"uint32_below", D, "uint32", 4, "-1", false, "Value can't be below the [0, 4294967295] range."},

    // "0x" hexadecimal
    {"hex8_above", H, "hex8", 1, "0x80", false, "Value can't be above the [-0x80, 0x7F] range."},
    {"hex8_lowest", H, "hex8", 1, "-0x80", true, dec(-128)},
    {"hex8_below", H, "hex8", 1, "-0x81", false, "Value can't be below the [-0x80, 0x7F] range."},
    {"byte_above", H, "byte", 1, "0x100", false, "Value can't be above the [0x0, 0xFF] range."},
    {"rgb_top", H, "rgb", 3, "0xFFFFFF", true, dec(0xFFFFFF)},
    {"word_below", H, "word", 2, "-0x1", false, "Value can't be below the [0x0, 0xFFFF] range."},
    {"byte_dollar", H, "byte", 1, "$10", false, kNoMatchHex + "$10"},
    {"hex_int8_unknown", H, "int8", 1, "0x1", false, "Type 'int8' is unknown, the edit will be cancelled."},
    {"hex_no_width", H, "byte", -1, "0x1", false, "Invalid byte width '-1' specified for type 'byte'."},
    {"hex8_wraps", H, "hex8", 1, "0xFFFFFFFF", false, "Value can't be above the [-0x80, 0x7F] range."},
    {"hex32_above", H, "hex32", 4, "0x80000000", false, "Value can't be above the [-0x80000000, 0x7FFFFFFF] range."},
    {"hex32_lowest", H, "hex32", 4, "-0x80000000", true, dec(-2147483647 - 1)},
    {"dword_top", H, "dword", 4, "0xFFFFFFFF", true, dec(-1)},
    {"dword_above", H, "dword", 4, "0x100000000", false, "Value can't be above the [0x0, 0xFFFFFFFF] range."},
    {"bword_top", H, "bword", 3, "0xffffff", true, dec(0xFFFFFF)},

    // "$" hexadecimal
    {"addr_above", A, "addr", 2, "$10000", false, "Value can't be above the [$0,$FFFF] range."},
    {"addr_negative", A, "addr", 2, "-$1", false, "Value can't be above the [$0,$FFFF] range."},
    {"opcode_top", A, "opcode", 1, "$FF", true, dec(255)},
    {"opcode_above", A, "opcode", 1, "$100", false, "Value can't be above the [$0,$FF] range."},
    {"addr_hex_text", A, "addr", 2, "0x10", false, kNoMatchAddr + "0x10"},
    {"addr_int8_unknown", A, "int8", 1, "$1", false, "Type int8 is unknown, the edit will be cancelled."},
    {"addr_no_width", A, "addr", -1, "$1", false, "Invalud byte width '-1' specified for type 'addr'."},
    {"addr_wraps", A, "addr", 2, "$100000000", false, "Value can't be above the [$0,$FFFF] range."},
};

// A row is listed by its name, not by its bytes.
void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.name;
}

// The fixture holds no state; it only ties the table's row type to the test body, which runs once
// for each row.
class ValidatorTable : public ::testing::TestWithParam<Case> {};

TEST_P(ValidatorTable, GivesTheTextOrTheMessage)
{
    const Case& c = GetParam();
    // The counter starts anew for each row, so calls can't add up over the table.
    int calls = 0;
    auto r = c.validate(c.type, c.width, c.text, recording(calls));
    EXPECT_EQ(r.first, c.ok);
    EXPECT_EQ(r.second, c.result);
    // The converter runs once on success and never after a refusal.
    EXPECT_EQ(calls, c.ok ? 1 : 0);
}

// GoogleTest needs unique test names made of letters, digits and underscores, so a new row's name
// must follow the same rule.
INSTANTIATE_TEST_SUITE_P(Validators, ValidatorTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(ValueValidation, EmptyConverter)
{
    // The "$" validator refuses it first of all; the other two fail when they come to call it.
    for (const char* type : {"addr", "opcode", "int8", "str"}) {
        // "int8" and "str" aren't address types, yet they give the same message, which shows that
        // the converter is checked before the type.
        auto r = Types::validate_addr_edit(type, 2, "$1", {});
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second, "Can't return value because no conversion function was specified.");
    }
    auto d = Types::validate_dec_edit("int8", 1, "1", {});
    EXPECT_FALSE(d.first);
    // Only the opening is compared, since the rest of the message comes from the failed call to
    // the empty converter.
    EXPECT_EQ(d.second.rfind("An exception prevented the inplace update: ", 0), 0u) << d.second;
    // "zz" fails in the parser, so the missing converter never comes into play.
    auto h = Types::validate_hex_edit("byte", 1, "zz", {});
    EXPECT_EQ(h.second, kNoMatchHex + "zz");
}

TEST(ValueValidation, ConverterThatThrowsIsCaught)
{
    // An int isn't derived from std::exception and has no text to quote, so it must end in the
    // separate message for unknown exceptions.
    auto r = Types::validate_dec_edit("int8", 1, "1", [](int) -> std::string { throw 7; });
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "An unknown exception prevented the inplace edit.");
}

// The upper flag chooses the case of the hexadecimal digits; text is what the user types and
// stored what the converter makes of it.
struct Stored {
    std::string type;
    bool upper;
    std::string text;
    std::string stored;
};

// What the value editors store after a successful edit, with the converter for the type.
TEST(ValueValidation, EditorConverterStoresTheTypesForm)
{
    // Hexadecimal forms are padded to the full width of the type: a word has two bytes and so four
    // digits, which turns "0xa" into "0x000a". For uint32 and dword the upper half of the range
    // reaches the converter as a negative int, so 4294967295 arrives as -1 and must be written
    // back as unsigned, not as "-1".
    const std::vector<Stored> cases = {
        {"hex8", true, "-0x80", "-0x80"},
        {"byte", true, "0xa", "0x0A"},
        {"word", false, "0xa", "0x000a"},
        {"rgb", true, "0xff00ff", "0xFF00FF"},
        {"int16", false, "-5", "-5"},
        {"addr", true, "$a", "$000A"},
        {"opcode", false, "$FF", "$ff"},
        {"uint32", false, "4294967295", "4294967295"},
        {"uint32", false, "2147483648", "2147483648"},
        {"dword", true, "0xffffffff", "0xFFFFFFFF"},
        {"dword", false, "0x80000000", "0x80000000"},
        {"dword", true, "0x1", "0x00000001"},
    };
    for (const auto& c : cases) {
        auto convert = Types::value_edit_converter(c.type, c.upper);
        // Stops here if the converter is empty, since the validators would then fail for a reason
        // that has nothing to do with the row.
        ASSERT_TRUE(convert) << c.type;
        const int width = Types::byte_width(c.type);
        pair_result<std::string> r{false, std::string()};
        // The validator has to suit the type, because each refuses the others' types as unknown.
        // Calling rfind with position 0 tests for a prefix, and "uint" needs its own test since
        // "uint16" doesn't start with "int". What remains, rgb included, is hexadecimal.
        if (c.type == "addr" || c.type == "opcode")
            r = Types::validate_addr_edit(c.type, width, c.text, convert);
        else if (c.type.rfind("int", 0) == 0 || c.type.rfind("uint", 0) == 0)
            r = Types::validate_dec_edit(c.type, width, c.text, convert);
        else
            r = Types::validate_hex_edit(c.type, width, c.text, convert);
        EXPECT_TRUE(r.first) << c.type << " " << c.text << ": " << r.second;
        EXPECT_EQ(r.second, c.stored) << c.type << " " << c.text;
    }
    // A type that can't be edited this way gives an empty converter instead of an exception, so
    // callers must test it before use.
    EXPECT_FALSE(Types::value_edit_converter("str", false));
}

} // namespace
