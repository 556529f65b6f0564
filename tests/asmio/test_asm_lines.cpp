// The anatomy of source lines, the line tests, the scanners and the processing loop.
#include "asmio/MappingIndex.h"
#include "asmio/asm_lines.h"
#include "asmio/asm_tabletype.h"
#include "asmio/asminline_unusedmappingexception.h"
#include "asmio/io_functions.h"
#include "asmio/std_assembly.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

using namespace std_assembly::shared;

// The tag begins at "|:" and runs to the end of the line, even over a later semicolon; a comment
// is split off only when its semicolon stands before the tag.
TEST(AsmLines, SplitsCodeCommentAndTag)
{
    struct Case {
        std::string line, code, comment, tag;
    } cases[] = {
        {"    LDA #$05 ; comment |:opval HP", "    LDA #$05 ", "; comment ", "|:opval HP"},
        {"    LDA #$05 |: tag first ; then comment", "    LDA #$05 ", "", "|: tag first ; then comment"},
        {"; |:table T", "", "; ", "|:table T"},
        {"  RTS", "  RTS", "", ""},
        {"  ; just a comment", "  ", "; just a comment", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SourceReader in(c.line + "\nnext");
        std::string code, comment, tag;
        read_line_parts(in, code, comment, tag);
        EXPECT_EQ(code, c.code) << c.line;
        EXPECT_EQ(comment, c.comment) << c.line;
        EXPECT_EQ(tag, c.tag) << c.line;
        // The three parts joined must give the line back, blanks included, so nothing is lost when
        // a line is taken apart.
        EXPECT_EQ(code + comment + tag, c.line);
    }
}

TEST(AsmLines, ClassifiesLines)
{
    // A label needs at least two characters, so "A:" is none, while "ab.cd:" counts through its
    // "cd:" part. Local labels and labels inside comments do not count, and neither does a
    // directive in small letters.
    struct Case {
        const char* line;
        bool label, datarow, comment;
    } cases[] = {
        {"lut_Stats:", true, false, false},
        {"X1: .BYTE 1", true, true, false},
        {"@loop:", false, false, false},
        {"; Name:", false, false, true},
        {"A:", false, false, false},
        {"  .byte 1", false, false, false},
        {"  .WORD $1234 ; x", false, true, false},
        {"  NOP ; .BYTE 1", false, false, false},
        {"  LDA x ; Later:", false, false, false},
        {"   ", false, false, false},
        {"  .FARADDR $0A8000", false, true, false},
        {"ab.cd: RTS", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_label_line(c.line), c.label) << c.line;
        EXPECT_EQ(is_datarow(c.line), c.datarow) << c.line;
        EXPECT_EQ(is_comment_line(c.line), c.comment) << c.line;
    }
    // The flag drops the colon. A line without an ordinary label answers an empty text, as the
    // local one shows.
    EXPECT_EQ(get_line_label("X1: .BYTE 1", false), "X1:");
    EXPECT_EQ(get_line_label("X1: .BYTE 1", true), "X1");
    EXPECT_EQ(get_line_label("@loop:", false), "");
}

TEST(AsmLines, TokensEndAtBlankSemicolonOrLineEnd)
{
    EXPECT_TRUE(has_token("    BEQ @skip", "BEQ"));
    EXPECT_FALSE(has_token("    BEQX", "BEQ"));
    EXPECT_TRUE(has_token("    BEQ", "BEQ"));
    EXPECT_TRUE(has_token("    BEQ;x", "BEQ"));
    EXPECT_FALSE(has_token("    JMP @skip", "BEQ"));
    // Only the first occurrence counts.
    EXPECT_FALSE(has_token("  BEQX BEQ", "BEQ"));
}

TEST(AsmLines, MappingsMatchTheirMarkers)
{
    auto mapping = [](asm_sourcetype type, std::string name) {
        asm_sourcemapping m;
        m.type = type;
        m.name = std::move(name);
        return m;
    };
    const auto labelval = mapping(asm_sourcetype::labelval, "lut_Stats");
    // The name stands in a comment here, where it is no label.
    EXPECT_FALSE(quarn_functions::matches_line(labelval, "; lut_Stats: old"));
    EXPECT_TRUE(quarn_functions::matches_line(labelval, "lut_Stats:  ; |:ignore"));
    const auto table = mapping(asm_sourcetype::table, "T1");
    EXPECT_TRUE(quarn_functions::matches_line(table, "; |:table T1"));
    EXPECT_TRUE(quarn_functions::matches_line(table, "T1: .BYTE 1"));
    EXPECT_FALSE(quarn_functions::matches_line(table, "; T1:"));
    const auto opval = mapping(asm_sourcetype::opval, "HP");
    EXPECT_TRUE(quarn_functions::matches_line(opval, "  LDA #1 ; |:opval HP"));
    // Exactly one blank may stand between the marker and the name.
    EXPECT_FALSE(quarn_functions::matches_line(opval, "  LDA #1 ; |:opval  HP"));
    // Names match whole: neither a longer marker name nor a longer or local label holds them. Only
    // dialogue markers are found as plain substrings.
    const struct {
        asm_sourcetype type;
        const char* name;
        const char* line;
        bool matches;
    } whole[] = {
        {asm_sourcetype::opval, "HP", "  LDA #1 ; |:opval HP_BASE", false},
        {asm_sourcetype::opval, "HP", "  LDA #1 ; |:opval HP_BASE |:opval HP", true},
        {asm_sourcetype::opval, "HP", "  LDA #1 ; |:opval HP;", true},
        {asm_sourcetype::cond, "FAST", "  BNE @s ; |:cond FAST_X ?\"BEQ\":\"BNE\"", false},
        {asm_sourcetype::cond, "FAST", "  BNE @s ; |:cond FAST ?\"BEQ\":\"BNE\"", true},
        {asm_sourcetype::table, "lut_A", "; |:table lut_AB", false},
        {asm_sourcetype::table, "lut_A", "lut_AB:", false},
        {asm_sourcetype::table, "lut_A", "; |:table lut_A", true},
        {asm_sourcetype::label, "FOO", "XFOO: RTS", false},
        {asm_sourcetype::label, "FOO", "@FOO: RTS", false},
        {asm_sourcetype::label, "FOO", "XFOO: FOO: RTS", true},
        {asm_sourcetype::labelval, "lut_A", "lut_AB: .BYTE 1", false},
        {asm_sourcetype::labelval, "lut_AB", "lut_AB: .BYTE 1", true},
        {asm_sourcetype::dlg, "DLG", "  JSR x ; |:dlg DLG_PLACE", true},
    };
    for (const auto& c : whole)
        EXPECT_EQ(quarn_functions::matches_line(mapping(c.type, c.name), c.line), c.matches)
            << c.name << " in " << c.line;
    // A type without a matching rule throws instead of answering false, whether it is none or a
    // number outside the enumeration.
    EXPECT_THROW(quarn_functions::matches_line(mapping(asm_sourcetype::none, "N"), "x"), std::domain_error);
    EXPECT_THROW(quarn_functions::matches_line(mapping(static_cast<asm_sourcetype>(9), "N"), "x"), std::domain_error);
}

TEST(AsmLines, SourceTypePrefixesAndTableTypes)
{
    EXPECT_EQ(get_asmsource_prefix(asm_sourcetype::opval), "|:opval");
    EXPECT_EQ(get_asmsource_prefix(asm_sourcetype::dlg), "|:dlg");
    testing::internal::CaptureStderr();
    // A label place is found by its label and has no marker, so asking for its prefix is a
    // domain_error; a number the enumeration does not know is an invalid_argument.
    EXPECT_THROW(get_asmsource_prefix(asm_sourcetype::label), std::domain_error);
    try {
        get_asmsource_prefix(static_cast<asm_sourcetype>(12));
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No prefix defined for unrecognizd asm+sourcetype value 12");
    }
    testing::internal::GetCapturedStderr();

    using namespace quarn_functions;
    // .WORD stands first in the line, yet the answer is byte, because the order of the tests
    // decides and not the position.
    EXPECT_EQ(get_line_tabletype("  .WORD $1, .BYTE"), asm_tabletype::byte); // tested in a fixed order
    EXPECT_EQ(get_line_tabletype("X: .FARADDR 1"), asm_tabletype::faraddr);
    // A directive in a comment gives no table type.
    EXPECT_THROW(get_line_tabletype("  LDA #1 ; .BYTE"), std::invalid_argument);
    EXPECT_EQ(get_tabletype_bytelength(asm_tabletype::word), 2);
    EXPECT_THROW(get_tabletype_prefix(asm_tabletype::none), std::invalid_argument);
    EXPECT_THROW(get_tabletype_bytelength(static_cast<asm_tabletype>(7)), std::invalid_argument);
}

TEST(AsmLines, ConditionalReplacementKeepsTheCodesWidth)
{
    // Value 1 selects the first text, 0 the second. When the line already holds the selected one
    // it comes back unchanged, as the next case shows.
    EXPECT_EQ(GetConditionalReplacement("    BNE @skip", 1, "BEQ", "BNE"), "    BEQ @skip");
    EXPECT_EQ(GetConditionalReplacement("    BNE @skip", 0, "BEQ", "BNE"), "    BNE @skip");
    EXPECT_EQ(GetConditionalReplacement("    INC dlg_sfx", 0, "INC", "LDA"), "    LDA dlg_sfx");
    // JSR is three characters shorter than JMPFAR, so three blanks fill the gap and what follows
    // keeps its column.
    EXPECT_EQ(GetConditionalReplacement("    JMPFAR x", 0, "JMPFAR", "JSR"), "    JSR    x");
    // A value other than 0 and 1 answers an empty line and does not throw.
    EXPECT_EQ(GetConditionalReplacement("    BNE x", 2, "BEQ", "BNE"), "");
    // The text the reader took is the one replaced, not an earlier plain occurrence.
    EXPECT_EQ(GetConditionalReplacement("    BNE @BEQ_skip", 1, "BEQ", "BNE"), "    BEQ @BEQ_skip");
    EXPECT_EQ(GetConditionalReplacement(" $1BEQ234, BNE x", 0, "BEQ", "BNE"), " $1BEQ234, BNE x");
    EXPECT_EQ(GetConditionalReplacement("    JSRFAR x", 0, "JSRFAR", "JSR"), "    JSR    x");
    // A longer text cannot keep the column: the rest of the line moves right by three.
    EXPECT_EQ(GetConditionalReplacement("    JSR x", 1, "JSRFAR", "JSR"), "    JSRFAR x");
    testing::internal::CaptureStderr();
    // Neither text is in the line, so there is nothing to replace.
    EXPECT_THROW(GetConditionalReplacement("    JMP x", 1, "BEQ", "BNE"), std::runtime_error);
    // A second false text would still read as 0 once the first is swapped: refused, not written.
    EXPECT_THROW(GetConditionalReplacement("    BNE x BNE", 1, "BEQ", "BNE"), std::runtime_error);
    // The swapped-in true text would be found first where it is no token: it would read as neither.
    EXPECT_THROW(GetConditionalReplacement(" $1BEQ234, BNE x", 1, "BEQ", "BNE"), std::runtime_error);
    testing::internal::GetCapturedStderr();
}

// --- the scanners have the meaning of the patterns --------------------------------------------

namespace {

// These patterns are the reference for the hand-written scanners; a change of meaning must be made
// in both. The plus after the first character of a name is what demands two characters.
const std::regex label_re(R"([A-Za-z_][0-9A-Za-z_]+\:)");
// The alternatives are tried in this order at each position: 0x1F gives "0" and then "x1F", and
// %102 gives "%10" and "2".
const std::regex value_re(R"(\$[0-9A-Fa-f]+|\%[0-1]+|\d+|[A-Za-z_][0-9A-Za-z_]+)");
// The group holds the operand without its '#', which is the part the scanner must answer.
const std::regex operand_re(R"(\s*\:?\s*[A-Z]+\s+\#?(\$[0-9A-Fa-f]+|\%[0-1]+|\d+|[A-Za-z_][0-9A-Za-z_]+)\s*)");
const std::regex cond_read_re(R"(\|\:cond\s+([A-Za-z_][0-9A-Za-z_]+)\s+\?\s*\"(.*)\"\s*\:\s*\"(.*)\")");
// Differs from the reading pattern in one spot: exactly one white-space character may follow
// "cond", where reading takes one or more. "|:cond  FAST" with two blanks is therefore read but
// not matched for writing.
const std::regex cond_write_re(R"(\|\:cond\s([A-Za-z_][0-9A-Za-z_]+)\s+\?\s*\"(.*)\"\s*\:\s*\"(.*)\")");

// The length runs from 0 to max_length, so empty lines are among the texts. The alphabet must not
// be empty.
std::string random_text(std::mt19937& rng, const std::string& alphabet, std::size_t max_length)
{
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s(length(rng), ' ');
    for (char& c : s)
        c = alphabet[pick(rng)];
    return s;
}

// Runs each scanner beside its pattern and demands the same answer, including the same "nothing
// found". A failed ASSERT leaves this function only, so callers that loop must check for failures
// themselves.
void expect_scanners_agree(const std::string& s)
{
    std::smatch m;
    auto label = find_label_match(s);
    if (std::regex_search(s, m, label_re)) {
        ASSERT_TRUE(label) << s;
        EXPECT_EQ(label->pos, static_cast<std::size_t>(m.position(0))) << s;
        EXPECT_EQ(label->len, static_cast<std::size_t>(m.length(0))) << s;
    } else {
        EXPECT_FALSE(label) << s;
    }

    std::vector<std::string> expected, found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), value_re); it != std::sregex_iterator(); ++it)
        expected.push_back(it->str());
    // Resuming at the end of the last value matches how the regex iterator moves on, so a run of
    // digits counts once and not once per digit.
    for (auto v = find_data_value(s, 0); v; v = find_data_value(s, v->end()))
        found.push_back(s.substr(v->pos, v->len));
    EXPECT_EQ(found, expected) << s;

    auto operand = find_operand(s);
    if (std::regex_search(s, m, operand_re)) {
        ASSERT_TRUE(operand) << s;
        EXPECT_EQ(operand->pos, static_cast<std::size_t>(m.position(1))) << s;
        EXPECT_EQ(s.substr(operand->pos, operand->len), m.str(1)) << s;
    } else {
        EXPECT_FALSE(operand) << s;
    }

    for (bool writing : {false, true}) {
        auto cond = match_cond_tag(s, writing);
        if (std::regex_search(s, m, writing ? cond_write_re : cond_read_re)) {
            ASSERT_TRUE(cond) << s;
            EXPECT_EQ(cond->name, m.str(1)) << s;
            EXPECT_EQ(cond->true_text, m.str(2)) << s;
            // The quoted parts are greedy: in ?"A" : "B" "C" the false text runs to the last quote
            // and is B" "C, with the inner quotes kept.
            EXPECT_EQ(cond->false_text, m.str(3)) << s;
        } else {
            EXPECT_FALSE(cond) << s;
        }
    }
}

} // namespace

TEST(AsmPatterns, ScannersAgreeWithThePatternsOnKnownLines)
{
    // Most of these lines sit at an edge of a pattern. In the one with two cond markers the name X
    // is too short, so the match must come from the second marker with YY, c and d.
    const char* lines[] = {
        "    LDA #$0A        ; |:opval HP_GAIN",
        "    CMP #HP_START   ; |:opval HP_CMP",
        "    LDA #%00000101  ; binary operand |:opval BIN_VAL",
        "    STA tmp",
        "xLDA #5",
        "LDA ##5",
        "LDA #",
        "  : LDA 12ab",
        "  .BYTE $10+2, <Label, 0x1F, _under, a, %102",
        "@loop: lut_X: Y:",
        "|:cond FAST_FLAG ?\"BEQ\":\"BNE\"",
        "|:cond  FAST ? \"A\" : \"B\" \"C\"",
        "|:cond\tX1 ?\"\":\"\"",
        "|:cond X ?\"a\":\"b\" |:cond YY ?\"c\":\"d\"",
        "|:condX1 ?\"a\":\"b\"",
    };
    for (const char* line : lines)
        expect_scanners_agree(line);
}

TEST(AsmPatterns, ScannersAgreeWithThePatternsOnRandomLines)
{
    std::mt19937 rng(20261221);
    // Built from the characters the patterns care about, so that near misses and real matches both
    // turn up often in 24 characters.
    const std::string code_alphabet = "LDAX #$%01:9fF_a ;\t,@.+<";
    const std::string cond_alphabet = "|:cond AB_1?\"\" :\t";
    for (int i = 0; i < 4000; ++i) {
        expect_scanners_agree(random_text(rng, code_alphabet, 24));
        // The fixed start gives the cond patterns a marker to work on; random characters would
        // rarely spell one.
        expect_scanners_agree("|:cond " + random_text(rng, cond_alphabet, 24));
        // Stops at the first bad line, which would otherwise be followed by up to thousands of
        // reports.
        if (HasFailure())
            break;
    }
}

TEST(AsmPatterns, LinesOfTwoHundredThousandCharactersAreHandled)
{
    const std::size_t n = 200000;
    // The lines are built to make a scanner do much work: a huge quoted text, a long number with
    // many commas, capitals without an operand, a name without its colon, quotes that do not close
    // a pair, and colons alone.
    const std::string long_cond = "    BNE x ; |:cond LONG ?\"" + std::string(n, 'A') + "\":\"BNE\"";
    const std::string long_row = "    .BYTE " + std::string(n / 4, '1') + std::string(n / 2, ',') + "$0a";
    const std::string capitals(n, 'L');
    const std::string name_run(n, 'a');
    const std::string quotes = "|:cond Q ?\"" + std::string(n, '"') + ":";
    const std::string colons(n, ':');
    // The answers are dropped here; it is enough that each call comes back.
    for (const std::string* s : {&long_cond, &long_row, &capitals, &name_run, &quotes, &colons}) {
        (void)find_label_match(*s);
        (void)is_label_line(*s);
        (void)is_datarow(*s);
        (void)has_token(*s, "BNE");
        std::size_t values = 0;
        for (auto v = find_data_value(*s, 0); v; v = find_data_value(*s, v->end()))
            ++values;
        (void)find_operand(*s);
        try {
            (void)match_cond_tag(*s, false);
        } catch (const std::runtime_error&) {
            // the engine may give up on a pathological line; it must not crash
        }
    }
    // The tag alone is passed, without the code before it. Unlike the odd lines above, this
    // well-formed one must be matched in full despite its length.
    auto cond = match_cond_tag(long_cond.substr(long_cond.find("|:")), false);
    ASSERT_TRUE(cond);
    EXPECT_EQ(cond->true_text.size(), n);
    EXPECT_EQ(cond->false_text, "BNE");
}

// --- first mapping of a line ----------------------------------------------------------------------

TEST(AsmMappingIndex, AnswersAsTestingEveryMappingInTurn)
{
    std::mt19937 rng(7);
    // Several names begin or end another one, and "A1:" holds a colon, so an index that compares
    // parts of names would give itself away.
    const std::string names[] = {"A1", "A12", "lut_A", "lut_AB", "XFOO", "FOO", "T1", "B_2", "A1:"};
    const asm_sourcetype types[] = {asm_sourcetype::opval, asm_sourcetype::cond,     asm_sourcetype::table,
                                    asm_sourcetype::label, asm_sourcetype::labelval, asm_sourcetype::dlg};
    const std::string alphabet = "A1 2lut_BXFOT:;|opvalcndtbeg";
    for (int round = 0; round < 300; ++round) {
        std::vector<asm_sourcemapping> mappings;
        std::uniform_int_distribution<int> count(1, 8), name(0, 8), type(0, 5);
        for (int i = count(rng); i > 0; --i) {
            asm_sourcemapping m;
            m.type = types[type(rng)];
            m.name = names[name(rng)];
            mappings.push_back(m);
        }
        // Built once the list is complete: the answers are pointers into the list, which must not
        // grow or move while the index is used.
        const MappingIndex index(mappings);
        for (int k = 0; k < 40; ++k) {
            std::string line = random_text(rng, alphabet, 30);
            // Salt the line with real markers so that matches are common.
            const std::string& n = names[name(rng)];
            const char* forms[] = {"|:opval ", "|:cond ", "|:table ", "|:dlg ", "", "; "};
            // The last two forms add a colon to the name, which gives a label and a label inside a
            // comment.
            std::string marker = std::string(forms[k % 6]) + n + (k % 6 >= 4 ? ":" : "");
            // The marker may land in the middle of other characters, so it is sometimes glued to a
            // longer name.
            line.insert(std::uniform_int_distribution<std::size_t>(0, line.size())(rng), marker);
            // Compares pointers, so when several mappings fit, the index must answer the one that
            // comes first in the list, even among equal ones.
            EXPECT_EQ(index.find_first(line), find_first_mapping(mappings, line)) << line;
        }
    }
}

TEST(AsmMappingIndex, InvalidTypesFailOnlyWhenReached)
{
    std::vector<asm_sourcemapping> mappings(2);
    mappings[0].type = asm_sourcetype::opval;
    mappings[0].name = "HP";
    mappings[1].type = asm_sourcetype::none;
    mappings[1].name = "BAD";
    const MappingIndex index(mappings);
    // The first mapping matches, so the invalid second one is not looked at; the RTS line gets
    // past the first and runs into it.
    EXPECT_EQ(index.find_first("LDA #1 ; |:opval HP"), &mappings[0]);
    EXPECT_THROW(index.find_first("RTS"), std::domain_error);
    const std::vector<asm_sourcemapping> none;
    const MappingIndex empty(none);
    // An empty list is refused in the same way as an invalid type, not answered with "no match".
    EXPECT_THROW(empty.find_first("RTS"), std::domain_error);
}

// --- the processing loop ---------------------------------------------------------------------------

namespace {
std::vector<asm_sourcemapping> five_mappings()
{
    std::vector<asm_sourcemapping> mappings(5);
    const char* names[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
    const asm_sourcetype types[] = {asm_sourcetype::opval, asm_sourcetype::table, asm_sourcetype::opval,
                                    asm_sourcetype::label, asm_sourcetype::opval};
    for (int i = 0; i < 5; ++i) {
        mappings[i].name = names[i];
        mappings[i].type = types[i];
    }
    return mappings;
}

// The smallest handler that keeps the loop's two rules: it counts a match under the mapping's
// position in the list, and it moves the reader by one line whether or not something matched.
std_assembly::line_handler skipping_handler()
{
    return [](SourceReader& in, std::vector<std::uint32_t>& counters, const std::vector<asm_sourcemapping>& mappings) {
        // The position comes from subtracting the list's start, which works because the match
        // points into that same list; a line without a match gives null.
        if (auto m = peek_line_mapping(in, mappings))
            ++counters[static_cast<std::size_t>(m - mappings.data())];
        Io::skip_line(in);
    };
}
} // namespace

TEST(AsmProcessingLoop, NamesTheMappingsNeverMet)
{
    SourceReader in("  LDA #1 ; |:opval ONE\n  LDA #3 ; |:opval THREE\nFOUR:\n  LDA #5 ; |:opval FIVE\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto mappings = five_mappings();
    // The source still holds "FOUR:", which now matches nothing. Together with TWO, which has no
    // line, that leaves two of five unmet.
    mappings[3].name = "MISSING";
    try {
        std_assembly::process_assembly_source(in, mappings, skipping_handler());
        ADD_FAILURE() << "no exception";
    } catch (const asminline_unusedmappingexception& e) {
        // The unmet mappings are named in the order of the list, with the number of their type.
        EXPECT_STREQ(e.what(), "failed while reading to find a match for 2 of the 5 mapping(s):\n"
                               " - TWO (type 3)\n - MISSING (type 4)");
        EXPECT_EQ(e.matched_count(), 3u);
        EXPECT_EQ(e.total_count(), 5u);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("failed while reading to find a match for 2 of the 5"), std::string::npos);
    EXPECT_NE(err.find("ERROR! Caught asminline_unusedmappingexception at\nstd_assembly("), std::string::npos) << err;
}

TEST(AsmProcessingLoop, GuardsAgainstBadHandlersAndLists)
{
    {
        SourceReader in("");
        EXPECT_THROW(std_assembly::process_assembly_source(in, {}, skipping_handler()), std::domain_error);
    }
    {
        SourceReader in("a\nb\n");
        // This handler neither reads nor skips, so without the guard the loop would stay on the
        // first line for ever.
        auto lazy = [](SourceReader&, std::vector<std::uint32_t>&, const std::vector<asm_sourcemapping>&) {};
        try {
            std_assembly::process_assembly_source(in, five_mappings(), lazy);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "process_assembly_source handler must move the file pointer");
        }
    }
    {
        // Matches all five across CRLF breaks, with TWO found by its label instead of a marker and
        // FIVE on a last line that has neither code nor a break.
        SourceReader in("  LDA #1 ; |:opval ONE\r\nTWO:\r\n  LDA #3 ; |:opval THREE\r\nFOUR:\r\n|:opval FIVE");
        EXPECT_NO_THROW(std_assembly::process_assembly_source(in, five_mappings(), skipping_handler()));
    }
}
