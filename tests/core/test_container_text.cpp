// Delimited container text: the form of lists and maps between the program and the library.
#include "core/container_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// C appears only in the return type, so callers must name it. Text left over after the container
// goes unnoticed here, which is why the test for that uses a stream of its own.
template <class C>
C read_text(const std::string& text, const std::string& spec)
{
    std::istringstream is(text);
    C c;
    read_delimited(is, c, spec);
    return c;
}

template <class C>
std::string write_text(const C& c, const std::string& spec)
{
    std::ostringstream os;
    write_delimited(os, c, spec);
    return os.str();
}

// Checks each direction against the fixed text rather than against the other, so a mistake shared
// by writer and reader can't cancel out.
template <class C>
void expect_round_trip(const C& c, const std::string& spec, const std::string& text)
{
    EXPECT_EQ(write_text(c, spec), text);
    EXPECT_EQ(read_text<C>(text, spec), c) << text;
}

// Turns the outcome into text that can be compared. The marker at the end makes a missing
// exception show up as a plain mismatch.
std::string what_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// The parameters follow the order of the written text, type, valuetype, tag, value, comment,
// whereas the struct holds valuetype fourth; hence the reordering.
talkelement element(std::string type, std::int32_t valuetype, std::string tag, std::string value, std::string comment)
{
    return talkelement{std::move(type), std::move(tag), std::move(value), valuetype, std::move(comment)};
}

} // namespace

TEST(ContainerText, RoundTripsEveryContainer)
{
    using strings = std::vector<std::string>;
    expect_round_trip(strings{}, vector_delimiters, "vec<0>[]");
    expect_round_trip(strings{"a", "b"}, vector_delimiters, "vec<2>[a, b]");
    // Elements are split at comma plus one blank and further blanks belong to the element, so "
    // spaced out " shows two blanks after its comma. The empty first string leaves nothing before
    // the first comma.
    expect_round_trip(strings{"", "b", " spaced out "}, vector_delimiters, "vec<3>[, b,  spaced out ]");
    expect_round_trip(std::vector<unsigned int>{16, 32, 4294967295u}, vector_delimiters, "vec<3>[16, 32, 4294967295]");
    // Entries come out in the key order of std::map, not in the order given here. Capitals sort
    // before small letters, so "lower" is last.
    expect_round_trip(std::map<std::string, int>{{"MP", 3}, {"HP", 5}, {"lower", -7}}, map_delimiters,
                      "map<3>{HP=5, MP=3, lower=-7}");
    expect_round_trip(std::map<std::string, int>{}, map_delimiters, "map<0>{}");

    // Nested lists carry their own count and brackets, so the commas inside them do not end the
    // outer element. The label source type is written as the number 4.
    asm_sourcemapping palettes{asm_sourcetype::label, "lut_BattleSpritePalettes", {16, 32}, {}};
    asm_sourcemapping words{asm_sourcetype::label, "lut_Words", {180262}, {"", "lut_A", "ITEM_HERB"}};
    expect_round_trip(std::vector<asm_sourcemapping>{palettes, words}, vector_delimiters,
                      "vec<2>[4 lut_BattleSpritePalettes vec<2>[16, 32] vec<0>[], "
                      "4 lut_Words vec<1>[180262] vec<3>[, lut_A, ITEM_HERB]]");

    // Tag, value and comment are written between backquotes, which lets the comment keep its outer
    // blanks and lets an empty one still be seen. The type stands bare.
    const std::vector<talkelement> guard = {element("hcitem", 8, "elem0", "ITEM_HERB", " item given "),
                                            element("hcitem", 1, "elem3", "0x10", "")};
    expect_round_trip(guard, vector_delimiters,
                      "vec<2>[hcitem 8 `elem0` `ITEM_HERB` ` item given `, hcitem 1 `elem3` `0x10` ``]");
    expect_round_trip(talkelement_map{{"Talk_Sage", {guard[1]}}, {"Talk_None", {}}}, map_delimiters,
                      "map<2>{Talk_None=vec<0>[], Talk_Sage=vec<1>[hcitem 1 `elem3` `0x10` ``]}");
}

TEST(ContainerText, ReadsTheResponseOfATalkRead)
{
    std::istringstream is("vec<3>[Talk_None, Talk_Guard, Talk_Sage]\n"
                          "map<1>{Talk_Sage=vec<1>[hcitem 8 `elem0` `$0A` ``]}");
    std::vector<std::string> names;
    talkelement_map handlers;
    read_delimited(is, names, vector_delimiters);
    // The reader stops right after the closing bracket, and the line break is the caller's to
    // consume. Left in place it would meet the second read, which wants its tag at once; one
    // leading blank already gives "bad type tag" in ReaderErrors.
    EXPECT_EQ(is.get(), '\n');
    read_delimited(is, handlers, map_delimiters);
    EXPECT_EQ(names, (std::vector<std::string>{"Talk_None", "Talk_Guard", "Talk_Sage"}));
    EXPECT_EQ(handlers.at("Talk_Sage").at(0), element("hcitem", 8, "elem0", "$0A", ""));
}

TEST(ContainerText, ReaderErrors)
{
    using strings = std::vector<std::string>;
    using numbers = std::vector<unsigned int>;
    using ints = std::map<std::string, int>;
    using mappings = std::vector<asm_sourcemapping>;
    // The expected text is only the start of the message. Positions count the offending character
    // as consumed: "map<1>{" is 7 characters and "K 1}" brings it to 11, while in "vec<1>[4" the
    // tab that follows is the ninth. When the text ends inside the key, the position is -1. The
    // count in the head decides how many elements are read: 3 with two present misses a separator,
    // 1 with two present misses the closing bracket.
    struct Case {
        std::function<void()> read;
        std::string expected;
    } cases[] = {
        {[] { read_text<strings>(" vec<0>[]", vector_delimiters); }, "bad type tag"},
        {[] { read_text<strings>("lst<0>[]", vector_delimiters); }, "bad type tag"},
        {[] { read_text<strings>("vec<x>[]", vector_delimiters); }, "bad closing head symbol"},
        {[] { read_text<strings>("vec<0>{}", vector_delimiters); }, "bad opening body symbol"},
        {[] { read_text<strings>("vec<2>[a, b", vector_delimiters); }, "bad closing body symbol"},
        {[] { read_text<strings>("vec<2>[a,b]", vector_delimiters); }, "missing space after element separator"},
        {[] { read_text<strings>("vec<3>[a, b]", vector_delimiters); }, "missing element separator"},
        {[] { read_text<strings>("vec<1>[a, b]", vector_delimiters); }, "bad closing body symbol"},
        {[] { read_text<numbers>("vec<1>[]", vector_delimiters); }, "bad closing body symbol"},
        {[] { read_text<ints>("map<1>{K 1}", map_delimiters); },
         "missing equal sign between key and value at position 11"},
        {[] { read_text<ints>("map<1>{K", map_delimiters); },
         "missing equal sign between key and value at position -1"},
        {[] { read_text<mappings>("vec<1>[4\tlut_X vec<0>[] vec<0>[]]", vector_delimiters); },
         "asm_sourcemapping missing space after srcmap at position 9"},
        {[] { read_text<std::vector<talkelement>>("vec<1>[hcitem 8 elem0 `x` ``]", vector_delimiters); },
         "can't read quoted string with missing leading quote"},
        {[] { read_text<strings>("vec<0>[]", "<>[],"); }, "delimiter format is invalid for "},
    };
    // Keeps anything logged during the loop out of the test output; the captured text is dropped
    // at the end.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        const std::string what = what_of(c.read);
        EXPECT_TRUE(what.starts_with(c.expected)) << what << " / " << c.expected;
    }
    testing::internal::GetCapturedStderr();
}

TEST(ContainerText, ReaderEdgeCases)
{
    using strings = std::vector<std::string>;
    // A count of 1 with an empty body is one empty string. The same text is an error for numbers,
    // which need at least a digit.
    EXPECT_EQ(read_text<strings>("vec<1>[]", vector_delimiters), strings{""});
    EXPECT_EQ(read_text<strings>("vec<2>[, b]", vector_delimiters), (strings{"", "b"}));
    EXPECT_EQ(read_text<std::vector<unsigned int>>("vec<0>[]", vector_delimiters).size(), 0u);
    using ints = std::map<std::string, int>;
    // On a duplicate key the later value wins, so the map ends up smaller than the count in its
    // head.
    EXPECT_EQ(read_text<ints>("map<2>{K=1, K=2}", map_delimiters), (ints{{"K", 2}}));
    // A blank before a number is skipped, whereas blanks in string elements are kept.
    EXPECT_EQ(read_text<ints>("map<1>{K= 7}", map_delimiters), (ints{{"K", 7}}));
    // A huge count from outside is never reserved for; the text runs out first.
    EXPECT_EQ(what_of([] { read_text<strings>("vec<18446744073709551615>[a]", vector_delimiters); }),
              "missing element separator");
    // Text after the body is left unread.
    std::istringstream is("vec<1>[a]rest");
    strings v;
    read_delimited(is, v, vector_delimiters);
    // Reads the raw buffer without skipping whitespace, so it shows exactly where the reader
    // stopped.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(is), {}), "rest");
}

TEST(ContainerText, WritersRefuseWhatCannotBeReadBack)
{
    using strings = std::vector<std::string>;
    using ints = std::map<std::string, int>;
    // Only std::invalid_argument counts as a refusal; another exception type escapes and fails the
    // test.
    auto refused = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::invalid_argument&) {
            return true;
        }
        return false;
    };
    // Written as it is, the bracket would end the body early when read back. The comma in the next
    // check would be taken for an element separator.
    EXPECT_TRUE(refused([] { write_text(strings{"a]b"}, vector_delimiters); }));
    EXPECT_TRUE(refused([] { write_text(strings{"a,b"}, vector_delimiters); }));
    // The explicit length 3 keeps the NUL and the "b" in the string; without it the literal would
    // end at "a".
    EXPECT_TRUE(refused([] { write_text(strings{std::string("a\0b", 3)}, vector_delimiters); }));
    // "A=B=1" would read back with the key "A", because the first equal sign ends the key.
    EXPECT_TRUE(refused([] { write_text(ints{{"A=B", 1}}, map_delimiters); }));
    EXPECT_TRUE(refused([] { write_text(ints{{"A}", 1}}, map_delimiters); }));
    EXPECT_TRUE(refused([] { write_text(ints{{"A,", 1}}, map_delimiters); }));
    EXPECT_TRUE(refused([] {
        write_text(std::vector<asm_sourcemapping>{{asm_sourcetype::label, "two words", {}, {}}}, vector_delimiters);
    }));
    // The name stands unquoted between blanks, so an empty one would leave no word to read.
    EXPECT_TRUE(refused([] {
        write_text(std::vector<asm_sourcemapping>{{asm_sourcetype::label, "", {}, {}}}, vector_delimiters);
    }));
    EXPECT_TRUE(refused([] {
        write_text(std::vector<asm_sourcemapping>{{asm_sourcetype::label, "X", {}, {"a]"}}}, vector_delimiters);
    }));
    EXPECT_TRUE(
        refused([] { write_text(std::vector<talkelement>{element("hc item", 8, "e", "v", "c")}, vector_delimiters); }));
    // Quoted fields have the backquote as their end mark, so one inside the value would cut it
    // short.
    EXPECT_TRUE(
        refused([] { write_text(std::vector<talkelement>{element("hcitem", 8, "e", "v`", "c")}, vector_delimiters); }));
    // The key is checked even though its list of elements is empty.
    EXPECT_TRUE(refused([] { write_text(talkelement_map{{"Talk_A=", {}}}, map_delimiters); }));
    // The bad specification is reported by its own error.
    EXPECT_EQ(what_of([] { write_text(strings{}, "<>[],"); }).rfind("delimiter format is invalid for std::vector<", 0),
              0u);
    EXPECT_EQ(write_text(ints{}, map_delimiters), "map<0>{}");
}

TEST(ContainerText, ToDelimitedStringReusesTheCallersStream)
{
    std::ostringstream os;
    os << "left over";
    // The stream arrives with old text and a failed state. Both must be cleared, or the result
    // would start with "left over" or nothing would be written at all.
    os.setstate(std::ios::failbit);
    EXPECT_EQ(to_delimited_string(os, std::map<std::string, int>{{"HP", 5}}), "map<1>{HP=5}");
    // The second use of the same stream must not carry over the map written just before.
    EXPECT_EQ(to_delimited_string(os, std::vector<asm_sourcemapping>{}), "vec<0>[]");
    EXPECT_EQ(to_delimited_string(std::map<std::string, int>{{"A", -1}}), "map<1>{A=-1}");
}
