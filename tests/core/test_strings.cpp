/*
 * Pins down the text helpers byte by byte: splitting and joining, trimming, padding, case folding
 * and reading back-quoted text from a stream. Most checks are direct comparisons on short
 * literals, with bytes above ASCII mixed in to show that the helpers treat them as plain data. The
 * stream tests also check where reading stops and, for a missing opening quote, the exception, the
 * untouched target and the log line on the captured error stream.
 */
#include "core/string_functions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using Strings::Split;

namespace {

struct SplitCase {
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
};

TEST(StringsSplit, KeepsEveryPieceIncludingEmptyOnes)
{
    // Pieces number one more than the separators, so ";" gives two empty ones; empty text is the
    // exception and gives none. The separator matches as a whole: "a::b:c::" is cut at both "::"
    // while the single colon stays inside "b:c".
    const std::vector<SplitCase> cases = {
        {"a;b;;c", ";", {"a", "b", "", "c"}},
        {"a;b;", ";", {"a", "b", ""}},
        {";a", ";", {"", "a"}},
        {";", ";", {"", ""}},
        {"abc", ";", {"abc"}},
        {"", ";", {}},
        {"a::b:c::", "::", {"a", "b:c", ""}},
        {"edit|Enemies|x", "|", {"edit", "Enemies", "x"}},
        {"\xC3\xA9;\xFF", ";", {"\xC3\xA9", "\xFF"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.text, c.separator), c.pieces) << "text: " << c.text;
}

TEST(StringsJoin, PutsSeparatorBetweenEachTwo)
{
    EXPECT_EQ(Strings::Join({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(Strings::Join({}, ";"), "");
    EXPECT_EQ(Strings::Join({"x"}, ";"), "x");
    const std::string text = "a;;b;";
    // The round trip works because Split keeps the empty pieces: "a", "", "b" and "" join back
    // with three separators.
    EXPECT_EQ(Strings::Join(Split(text, ";"), ";"), text);
}

TEST(StringsStripPrefix, GivesRestOrEmpty)
{
    EXPECT_EQ(Strings::StripPrefix("editquit|Enemies", "editquit|"), "Enemies");
    // A prefix further inside the text doesn't count. The empty result for a mismatch looks the
    // same as the result for a text that equals its prefix.
    EXPECT_EQ(Strings::StripPrefix("xeditquit|", "editquit|"), "");
    EXPECT_EQ(Strings::StripPrefix("edit", "editquit|"), "");
    EXPECT_EQ(Strings::StripPrefix("abc", ""), "abc");
}

TEST(StringsTrim, BothSidesAndRightOnly)
{
    EXPECT_EQ(Strings::Trim(" \ta b\r\n"), "a b");
    EXPECT_EQ(Strings::Trim("   "), "");
    EXPECT_EQ(Strings::Trim(""), "");
    EXPECT_EQ(Strings::Trim("\v\fx\v\f"), "x");
    EXPECT_EQ(Strings::TrimRight("  a  "), "  a");
    EXPECT_EQ(Strings::TrimRight(" "), "");
    EXPECT_EQ(Strings::TrimRight("   "), "");

    std::string s = "\t keep \n";
    Strings::TrimInPlace(s, Strings::TrimSide::Right);
    EXPECT_EQ(s, "\t keep");
    // Without a side argument both ends are trimmed, which removes the tab that the right-only
    // call left.
    Strings::TrimInPlace(s);
    EXPECT_EQ(s, "keep");
}

TEST(StringsTrim, BytesAboveAsciiAreNotWhitespace)
{
    // 0xA0 is a no-break space in Latin-1 and 0x85 a line end in some code pages: both are data here.
    EXPECT_EQ(Strings::Trim("\xA0x\x85"), "\xA0x\x85");
    EXPECT_FALSE(Strings::IsBlank("\xA0"));
    // Where char is signed, this byte arrives as a negative number and must still not count as
    // whitespace.
    EXPECT_FALSE(Strings::IsSpace('\xA0'));
    EXPECT_TRUE(Strings::IsSpace('\v'));
}

TEST(StringsIsBlank, EmptyOrWhitespaceOnly)
{
    EXPECT_TRUE(Strings::IsBlank(""));
    EXPECT_TRUE(Strings::IsBlank("\t \t "));
    EXPECT_FALSE(Strings::IsBlank(" a "));
}

TEST(StringsPadRight, PadsToWidthNeverCuts)
{
    EXPECT_EQ(Strings::PadRight("LDA", 6), "LDA   ");
    EXPECT_EQ(Strings::PadRight("LDA", 2), "LDA");
    EXPECT_EQ(Strings::PadRight("LDA", 3), "LDA");
    EXPECT_EQ(Strings::PadRight("", 2), "  ");
    // The width is signed, and a negative one acts like a width that is already reached.
    EXPECT_EQ(Strings::PadRight("LDA", -4), "LDA");
}

TEST(StringsCase, FoldsAsciiLettersOnly)
{
    EXPECT_EQ(Strings::ToUpper("lda $0a, x"), "LDA $0A, X");
    EXPECT_EQ(Strings::ToLower("LDA $0A, X"), "lda $0a, x");
    // Latin-1 letters and UTF-8 sequences pass through untouched.
    EXPECT_EQ(Strings::ToUpper("\xE9\xC3\xA9z"), "\xE9\xC3\xA9Z");
    EXPECT_EQ(Strings::ToLower("\xC9\xC3\x89Z"), "\xC9\xC3\x89z");
}

TEST(StringsBackQuoted, ReadsUpToClosingQuoteAndStopsThere)
{
    std::istringstream in("`hello world` `second`");
    std::string text;
    in >> Strings::backquoted(text);
    EXPECT_EQ(text, "hello world");
    // The reader must leave the blank after the closing quote in the stream. It doesn't skip
    // blanks itself, so the next read needs std::ws first.
    EXPECT_EQ(in.peek(), ' ');
    in >> std::ws >> Strings::backquoted(text);
    EXPECT_EQ(text, "second");
}

TEST(StringsBackQuoted, UnterminatedGivesRestAtEndOfInput)
{
    std::istringstream in("`abc");
    std::string text;
    in >> Strings::backquoted(text);
    EXPECT_EQ(text, "abc");
    // Looking for the closing quote consumed the whole input, so end of input is the sign that the
    // quote was missing; no exception is thrown.
    EXPECT_TRUE(in.eof());
}

TEST(StringsBackQuoted, EmptyQuotedText)
{
    std::istringstream in("``x");
    std::string text = "old";
    in >> Strings::backquoted(text);
    // The old content is replaced even when there is nothing between the quotes.
    EXPECT_EQ(text, "");
    EXPECT_EQ(in.peek(), 'x');
}

TEST(StringsBackQuoted, MissingLeadingQuoteLogsAndThrows)
{
    const std::string message = "can't read quoted string with missing leading quote";
    for (const std::string input : {" `a`", "abc", ""}) {
        std::istringstream in(input);
        std::string text = "untouched";
        // GoogleTest allows one stderr capture at a time, so each pass must fetch its capture
        // before the next begins.
        testing::internal::CaptureStderr();
        try {
            in >> Strings::backquoted(text);
            ADD_FAILURE() << "no exception for: " << input;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message.c_str());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text, "untouched");
        // The location appears twice: the error is logged on its way to being thrown.
        EXPECT_TRUE(err.starts_with("string_functions(")) << err;
        // The added 3 keeps the " - " in the prefix, so the same piece can be matched twice in the
        // full log line below.
        const std::string where = err.substr(0, err.find(" - ") + 3);
        EXPECT_NE(where.find("): Strings::operator >> - "), std::string::npos) << err;
        EXPECT_EQ(err, where + "ERROR! " + where + message + "\n");
    }
}

} // namespace
