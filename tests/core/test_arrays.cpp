/*
 * Pins down the text form of byte, bool and string arrays, such as byte[]{ 0x0A }, from both
 * directions. Vectors go through the overloaded Types functions to text and back: the writing
 * tests fix the exact spacing, and the reading tests show how far input may stray from it. Refused
 * input is checked through one shared helper that demands both the exception and its logged line.
 * The last tests take a text apart into tag, body and words, and run the validator, which answers
 * with a result value instead of throwing.
 */
#include "core/type_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Flags = std::vector<bool>;
using Words = std::vector<std::string>;

// Runs f, which must throw std::runtime_error; checks its text and the error line on stderr.
template <typename F>
void ExpectLoggedThrow(F&& f, const std::string& function, const std::string& message)
{
    testing::internal::CaptureStderr();
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(err.starts_with("type_support(") || err.starts_with("type_arrays(")) << err;
    // Takes the location prefix from the output itself, up to and including the first " - ", so no
    // line number has to be known here. Without a " - ", npos + 3 wraps to 2 and the next check
    // fails on the two characters left.
    const std::string where = err.substr(0, err.find(" - ") + 3);
    EXPECT_NE(where.find("): " + function + " - "), std::string::npos) << err;
    // The prefix must appear twice, once for the log line and once inside the logged text, while
    // what() carries the bare message.
    EXPECT_EQ(err, where + "ERROR! " + where + message + "\n");
}

TEST(ArrayWrite, ExactTexts)
{
    // An empty array keeps the blank after the opening brace and the one before the closing brace,
    // hence two blanks.
    EXPECT_EQ(Types::bytevec(Bytes{}), "byte[]{  }");
    EXPECT_EQ(Types::bytevec(Bytes{0, 171}), "byte[]{ 0x00 0xAB }");
    EXPECT_EQ(Types::bytevec(Bytes{10, 255, 0}), "byte[]{ 0x0A 0xFF 0x00 }");
    EXPECT_EQ(Types::boolvec(Flags{}), "bool[]{  }");
    EXPECT_EQ(Types::boolvec(Flags{true, false}), "bool[]{ true false }");
    EXPECT_EQ(Types::mfcstrvec(Words{}), "str[]{  }");
    EXPECT_EQ(Types::mfcstrvec(Words{"ENEMY_OFFSET", "ENEMY_COUNT"}), "str[]{ ENEMY_OFFSET ENEMY_COUNT }");
}

TEST(ArrayRoundTrip, EveryKind)
{
    // The inner call writes the vector and the outer one picks the overload that reads text.
    // Bytes{0} is one zero byte, while Bytes(300, 0x5A) is 300 equal ones.
    for (const Bytes& bytes : {Bytes{}, Bytes{0}, Bytes{0, 171, 255, 1}, Bytes(300, 0x5A)})
        EXPECT_EQ(Types::bytevec(Types::bytevec(bytes)), bytes);
    for (const Flags& flags : {Flags{}, Flags{false}, Flags{true, false, true, true}})
        EXPECT_EQ(Types::boolvec(Types::boolvec(flags)), flags);
    // Braces inside words and bytes that are not valid UTF-8 must survive, and all three readers
    // must agree on the same text.
    for (const Words& words : {Words{}, Words{"a"}, Words{"ENEMY_OFFSET", "x}", "{y", "\xC3\xA9t\xE9"}}) {
        const std::string text = Types::mfcstrvec(words);
        EXPECT_EQ(Types::mfcstrvec(text), words) << text;
        EXPECT_EQ(Types::stdstrvec(text), words) << text;
        EXPECT_EQ(Types::split_array(text), words) << text;
    }
}

TEST(ArrayWrite, RefusesWordsThatWouldNotReadBack)
{
    // Words are separated by whitespace, so one holding a blank, tab or line break would come back
    // as several or changed. The good word "a" in front shows that later elements are checked too.
    for (const std::string bad : {"b c", "tab\there", "line\nend", "cr\r", " lead"})
        ExpectLoggedThrow(
            [&] {
                Types::mfcstrvec(Words{"a", bad});
            },
            "Types::mfcstrvec", "to_string(mfcstr) doesn't yet support strings with embedded spaces");
    // An empty word would leave just a second blank, and "str[]{ a  b }" reads back as two words,
    // not three.
    ExpectLoggedThrow(
        [] {
            Types::mfcstrvec(Words{"a", "", "b"});
        },
        "Types::mfcstrvec", "to_string(mfcstr) doesn't support empty strings");
}

TEST(ArrayRead, ElementsAndEnds)
{
    EXPECT_EQ(Types::bytevec(std::string()), Bytes{});
    EXPECT_EQ(Types::bytevec("byte[]{ 0x0A 0xFF }"), (Bytes{10, 255}));
    EXPECT_EQ(Types::bytevec("byte[]{  }"), Bytes{});
    EXPECT_EQ(Types::bytevec("byte[]{}"), Bytes{});
    // A bare tag without braces still reads as an empty array, although array_tag finds no tag in
    // the same text.
    EXPECT_EQ(Types::bytevec("byte[]"), Bytes{});
    // The digits are hexadecimal with or without a prefix: 1FF is 511, too big for a byte, and
    // yields 255, which equals its low eight bits.
    EXPECT_EQ(Types::bytevec("byte[]{ 1FF }"), Bytes{255});
    EXPECT_EQ(Types::bytevec("byte[]{ 0X0a a }"), (Bytes{10, 10}));
    EXPECT_EQ(Types::bytevec("byte[]{0x01 0x02}"), (Bytes{1, 2}));
    EXPECT_EQ(Types::bytevec("byte[]{ 0x01 0x02"), (Bytes{1, 2}));
    // A word that is no number adds a single 0 and ends the reading, so 0x02 is not reached. The
    // 40-bit number in the next check ends it in the same way.
    EXPECT_EQ(Types::bytevec("byte[]{ 0x01 zz 0x02 }"), (Bytes{1, 0}));
    EXPECT_EQ(Types::bytevec("byte[]{ 0x01 FFFFFFFFFF 0x02 }"), (Bytes{1, 0}));
    EXPECT_EQ(Types::bytevec("byte[]{\t0x01\n0x02\r\n}"), (Bytes{1, 2}));

    EXPECT_EQ(Types::boolvec(std::string()), Flags{});
    // Case matters here: TRUE adds one false and stops, so the final word is not read and two
    // elements remain.
    EXPECT_EQ(Types::boolvec("bool[]{ true TRUE false }"), (Flags{true, false}));
    EXPECT_EQ(Types::boolvec("bool[]{ false true}"), (Flags{false, true}));
    EXPECT_EQ(Types::boolvec("bool[]{ maybe true }"), Flags{false});

    // For strings a closing brace that touches the last word stays part of it, unlike the byte and
    // bool cases above.
    EXPECT_EQ(Types::stdstrvec("str[]{ a b}"), (Words{"a", "b}"}));
    EXPECT_EQ(Types::mfcstrvec("str[]{ a  b }"), (Words{"a", "b"}));
    EXPECT_EQ(Types::mfcstrvec("str[]{}"), Words{});
}

TEST(ArrayRead, TagMismatchNamesWhatWasFound)
{
    // The blank before the brace counts as part of the tag found, so the message shows two blanks
    // after it.
    ExpectLoggedThrow(
        [] { Types::bytevec("byte[] { 0x01 }"); }, "Types::bytevec",
        "Types::bytevec expected an array tag of byte[] ,but instead found byte[]  (check whitespace as well)");
    ExpectLoggedThrow(
        [] { Types::bytevec(" byte[]{ 0x01 }"); }, "Types::bytevec",
        "Types::bytevec expected an array tag of byte[] ,but instead found  byte[] (check whitespace as well)");
    // With no brace in the text, the whole of it is reported as the tag.
    ExpectLoggedThrow(
        [] { Types::bytevec("xyz"); }, "Types::bytevec",
        "Types::bytevec expected an array tag of byte[] ,but instead found xyz (check whitespace as well)");
    ExpectLoggedThrow(
        [] { Types::boolvec("byte[]{ true }"); }, "Types::boolvec",
        "Types::boolvec expected an array tag of bool[], but instead found byte[] (check whitespace as well)");
    ExpectLoggedThrow([] { Types::stdstrvec("bool[]{ a }"); }, "Types::stdstrvec",
                      "Types::stdstrvec expected an array tag of str[] , but instead found bool[]");
    ExpectLoggedThrow([] { Types::mfcstrvec("{ a }"); }, "Types::mfcstrvec",
                      "Types::mfcstrvec expected an array tag of str[] , but instead found ");
}

TEST(ArrayParts, TagBodyAndWords)
{
    EXPECT_EQ(Types::array_tag("str[]{ a }"), "str[]");
    EXPECT_EQ(Types::array_tag("bool[]{ true }"), "bool[]");
    EXPECT_EQ(Types::array_tag("byte[]{}"), "byte[]");
    // Tag and brace must touch. A blank between them gives an empty tag, and array_body below then
    // returns the whole text uncut.
    EXPECT_EQ(Types::array_tag("bool[] { true }"), "");
    EXPECT_EQ(Types::array_tag("byte[]"), "");

    EXPECT_EQ(Types::array_body("bool[] { true }"), "bool[] { true }");
    EXPECT_EQ(Types::array_body("byte[]{ 0x01 }"), " 0x01 ");
    // The closing brace is cut off only when it is the very last character, so a trailing blank
    // keeps it in the body.
    EXPECT_EQ(Types::array_body("byte[]{ 0x01 } "), " 0x01 } ");
    EXPECT_EQ(Types::array_body("str[]{ a"), " a");

    EXPECT_EQ(Types::split_array("str[]{  a \t b\n}"), (Words{"a", "b"}));
    EXPECT_EQ(Types::split_array("byte[]{  }"), Words{});
}

TEST(ArrayValidate, Messages)
{
    struct Case {
        std::string type, text;
        bool ok;
        std::string message;
    };
    // The order of the checks shows in the rows: empty type, empty text, missing closing brace,
    // then unknown type. So "byte" with 0x01 fails on the brace, and only "{}" gets as far as the
    // type. Word indexes count from 0, which makes 'maybe' index 2.
    const std::vector<Case> cases = {
        {"byte[]", "byte[]{ 0x0A ff }", true, ""},
        {"byte[]", "byte[]{ 0X0A 1FF 0x100 }", true, ""},
        {"byte[]", "byte[]{ true }", false,
         "Array type 'byte[]' failed validation.\nCan't convert index 0 'true' into a 'byte[]'."},
        {"byte[]", "byte[]{ 0x01 0x }", false,
         "Array type 'byte[]' failed validation.\nCan't convert index 1 '0x' into a 'byte[]'."},
        {"bool[]", "bool[]{ True false }", true, ""},
        {"bool[]", "bool[]{ }", true, ""},
        {"bool[]", "bool[]{ true false maybe }", false,
         "Array type 'bool[]' failed validation.\nCan't convert index 2 'maybe' into a 'bool[]'."},
        {"str[]", "str[]{ a b c }", true, ""},
        {"str[]", "str[] { a }", false, "Array type 'str[]' failed validation.\nThe 'str[]' value is malformed."},
        {"str[]", "bool[]{ a }", false, "Array type 'str[]' failed validation.\nThe 'str[]' value is malformed."},
        {"byte", "0x01", false, "The 'byte' value is missing its closing brace."},
        {"byte[]", "byte[]{ 0x01 } ", false, "The 'byte[]' value is missing its closing brace."},
        {"byte", "{}", false, "Array type 'byte' cannot be validated."},
        {"", "byte[]{ }", false, "Empty type names ('') are not supported; a type must be declared."},
        {"", "", false, "Empty type names ('') are not supported; a type must be declared."},
        {"str[]", "", false, "The 'str[]' array value cannot be an empty string."},
    };
    for (const auto& c : cases) {
        const auto r = Types::validate_array(c.type, c.text);
        EXPECT_EQ(r.success, c.ok) << c.type << " " << c.text;
        // On success the value is the input text unchanged; on failure the same field carries the
        // message.
        EXPECT_EQ(r.value, c.ok ? c.text : c.message) << c.type << " " << c.text;
    }
}

} // namespace
