/*
 * Cuts source lines into parts, classifies them and finds the labels, values, operands and tags in
 * them. The scanners work on views and return positions, so a caller can replace a piece in place.
 * Label tests build on find_label_match, operand and data searches share value_at, and conditional
 * rewriting relies on conditional_value both to find the text and to check the outcome. The list
 * search and MappingIndex are two ways to the same mapping.
 */
#include "asmio/asm_lines.h"

#include "asmio/MappingIndex.h"
#include "asmio/io_functions.h"
#include "core/Regex.h"
#include "core/error_lines.h"
#include "core/string_functions.h"

#include <stdexcept>

namespace std_assembly::shared {

namespace {

bool is_space(char c)
{
    return Strings::IsSpace(c);
}
bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_hex(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool is_name_start(char c)
{
    return is_upper(c) || (c >= 'a' && c <= 'z') || c == '_';
}

// The end of the run of characters passing `test` from `i`.
template <class Test>
std::size_t run_end(std::string_view s, std::size_t i, Test test)
{
    while (i < s.size() && test(s[i]))
        ++i;
    return i;
}

// One data value starting exactly at i: the length, or 0.
std::size_t value_at(std::string_view s, std::size_t i)
{
    // The caller must pass i inside the text, as the character is read unchecked.
    char c = s[i];
    if (c == '$') {
        std::size_t e = run_end(s, i + 1, is_hex);
        // A prefix without a digit after it is no value, so a lone "$" gives 0.
        return e > i + 1 ? e - i : 0;
    }
    if (c == '%') {
        std::size_t e = run_end(s, i + 1, [](char d) { return d == '0' || d == '1'; });
        return e > i + 1 ? e - i : 0;
    }
    // Decimal digits end at the first other character: "12AB" gives the length 2.
    if (is_digit(c))
        return run_end(s, i, is_digit) - i;
    if (is_name_start(c)) {
        std::size_t e = run_end(s, i + 1, is_name_char);
        // A name needs two characters, so the "A" in "ASL A" is not taken for a value.
        return e > i + 1 ? e - i : 0;
    }
    return 0;
}

} // namespace

std::size_t find_whole_marker(std::string_view line, std::string_view marker)
{
    for (std::size_t at = line.find(marker); at != std::string_view::npos; at = line.find(marker, at + 1)) {
        // With the marker "|:opval ab", the line "|:opval abc |:opval ab" fails at 0 because of
        // the 'c' and matches at 12.
        const std::size_t end = at + marker.size();
        if (end == line.size() || !is_name_char(line[end]))
            return at;
    }
    return std::string_view::npos;
}

std::size_t find_whole_label(std::string_view line, std::string_view name)
{
    // An empty name would otherwise match at a bare colon.
    if (name.empty())
        return std::string_view::npos;
    // Starting at name.size() keeps the subtraction below from going under zero.
    for (std::size_t colon = line.find(':', name.size()); colon != std::string_view::npos;
         colon = line.find(':', colon + 1)) {
        // For "door" in "indoor: door:", the colon at 6 gives 2, refused for the 'n' before it;
        // the colon at 12 gives 8, which is returned.
        const std::size_t at = colon - name.size();
        if (line.compare(at, name.size(), name) == 0 &&
            (at == 0 || (!is_name_char(line[at - 1]) && line[at - 1] != '@')))
            return at;
    }
    return std::string_view::npos;
}

std::string split_tag(std::string& line)
{
    // The tag keeps its "|:" and the line keeps what stood before it, so joining the two restores
    // the input.
    std::size_t at = line.find("|:");
    if (at == std::string::npos)
        return {};
    std::string tag = line.substr(at);
    line.erase(at);
    return tag;
}

std::string split_comment(std::string& line)
{
    std::size_t at = line.find(';');
    if (at == std::string::npos)
        return {};
    std::string comment = line.substr(at);
    line.erase(at);
    return comment;
}

void read_line_parts(SourceReader& in, std::string& code, std::string& comment, std::string& tag)
{
    code = std::string(in.ReadLine());
    // The tag must go first, or a comment before it would swallow it. "LDA #5 ;hp |:opval X1"
    // gives the tag "|:opval X1", the comment ";hp " and the code "LDA #5 ".
    tag = split_tag(code);
    comment = split_comment(code);
}

bool token_before_comment(std::string_view line, std::string_view token)
{
    // The first occurrence is enough: if it lies behind the ';', so do the later ones. It is a
    // plain substring test, so a longer word holding the token counts too.
    std::size_t at = line.find(token);
    if (at == std::string_view::npos)
        return false;
    std::size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos || at < semicolon;
}

bool is_datarow(std::string_view line)
{
    return token_before_comment(line, ".BYTE") || token_before_comment(line, ".WORD") ||
           token_before_comment(line, ".FARADDR");
}

bool is_comment_line(std::string_view line)
{
    // Only leading white space may precede the ';'; a blank line is not a comment line.
    std::size_t i = run_end(line, 0, is_space);
    return i < line.size() && line[i] == ';';
}

std::optional<text_span> find_label_match(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (!is_name_start(line[i])) {
            ++i;
            continue;
        }
        std::size_t e = run_end(line, i + 1, is_name_char);
        // The name needs two characters and the span includes the colon: "LDA x1:" passes over
        // "LDA" and gives position 4, length 3.
        if (e - i >= 2 && e < line.size() && line[e] == ':')
            return text_span{i, e + 1 - i};
        // Every start inside this run ends at the same place, so none of them can match either.
        i = e;
    }
    return std::nullopt;
}

bool is_label_line(std::string_view line)
{
    // Most lines hold no ':' at all, which one fast search tells.
    if (line.find(':') == std::string_view::npos)
        return false;
    auto m = find_label_match(line);
    if (!m)
        return false;
    // The leftmost match alone decides: with '@' before it, it is a local label and the line is
    // not a label line.
    if (m->pos > 0 && line[m->pos - 1] == '@')
        return false;
    std::size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos || m->pos < semicolon;
}

std::string get_line_label(std::string_view line, bool drop_colon)
{
    if (!is_label_line(line))
        return {};
    // This search cannot come back empty, since is_label_line has just found the same match.
    auto m = find_label_match(line);
    return std::string(line.substr(m->pos, drop_colon ? m->len - 1 : m->len));
}

bool has_token(std::string_view line, std::string_view token)
{
    // Only the first occurrence is judged, and only by what follows it: "#1" is not a token in
    // "LDA #10", but it is in "LDA #1;".
    std::size_t at = line.find(token);
    if (at == std::string_view::npos)
        return false;
    std::size_t e = at + token.size();
    return e == line.size() || is_space(line[e]) || line[e] == ';';
}

std::optional<text_span> find_data_value(std::string_view text, std::size_t start)
{
    // The start must lie past a directive, whose letters would pass as a name: ".BYTE 5" gives
    // "BYTE" from 0, but "5" from 6. A start beyond the text finds nothing.
    for (std::size_t i = start; i < text.size(); ++i) {
        std::size_t n = value_at(text, i);
        if (n > 0)
            return text_span{i, n};
    }
    return std::nullopt;
}

std::optional<text_span> find_operand(std::string_view code)
{
    std::size_t i = 0;
    while (i < code.size()) {
        if (!is_upper(code[i])) {
            ++i;
            continue;
        }
        // In "LDA #$10" the capitals end at 3 and the blank at 4; the '#' is stepped over and
        // "$10" is returned as position 5, length 3.
        std::size_t mnemonic_end = run_end(code, i, is_upper);
        std::size_t ws_end = run_end(code, mnemonic_end, is_space);
        if (ws_end > mnemonic_end && ws_end < code.size()) {
            std::size_t at = ws_end;
            if (code[at] == '#' && at + 1 < code.size())
                ++at;
            // This is still '#' when the code ends in one or holds two in a row, and neither is an
            // operand.
            if (code[at] != '#') {
                std::size_t n = value_at(code, at);
                if (n > 0)
                    return text_span{at, n};
            }
        }
        // Starts inside the same run of capitals meet the same continuation and fail alike.
        i = mnemonic_end;
    }
    return std::nullopt;
}

namespace {
// '.' of the patterns does not match a line terminator, as in the ECMAScript grammar.
const Regex& cond_regex(bool writing)
{
    // Both forms are built once, on the first call, and shared by later calls. They differ only in
    // the white space allowed after "|:cond".
    static const Regex reading_form(
        R"(\|\:cond\s+([A-Za-z_][0-9A-Za-z_]+)\s+\?\s*\"([^\r\n]*)\"\s*\:\s*\"([^\r\n]*)\")");
    static const Regex writing_form(
        R"(\|\:cond\s([A-Za-z_][0-9A-Za-z_]+)\s+\?\s*\"([^\r\n]*)\"\s*\:\s*\"([^\r\n]*)\")");
    return writing ? writing_form : reading_form;
}
} // namespace

std::optional<cond_tag> match_cond_tag(std::string_view tag, bool writing)
{
    RegexMatch m;
    if (!cond_regex(writing).Search(tag, m))
        return std::nullopt;
    // The groups are copied into strings of their own, so the result does not depend on the tag
    // staying alive.
    return cond_tag{std::string(m.Str(1)), std::string(m.Str(2)), std::string(m.Str(3))};
}

namespace {
template <class E>
[[noreturn]] void prefix_error(const E& exception)
{
    // The error is thrown again with the same type E and with the function's name, so a caller can
    // still catch domain_error and invalid_argument apart.
    ErrorLines::Throw<E>("std_assembly::shared::get_asmsource_prefix", exception.what());
}
} // namespace

std::string get_asmsource_prefix(asm_sourcetype type)
{
    // The prefixes have no blank at the end; get_mapping_marker adds it. The failing cases need no
    // break, because prefix_error never returns.
    switch (type) {
    case asm_sourcetype::opval: return "|:opval";
    case asm_sourcetype::cond: return "|:cond";
    case asm_sourcetype::table: return "|:table";
    case asm_sourcetype::dlg: return "|:dlg";
    case asm_sourcetype::none: prefix_error(std::domain_error("asm_sourcetype::none is not a valid source type"));
    case asm_sourcetype::label:
        prefix_error(std::domain_error("asm_sourcetype::label does not have a source type prefix"));
    case asm_sourcetype::labelval:
        prefix_error(std::domain_error("asm_sourcetype::labelval does not have a source type prefix"));
    }
    // Reached only by a number outside the listed types, such as one cast from an integer.
    prefix_error(std::invalid_argument("No prefix defined for unrecognizd asm+sourcetype value " +
                                       std::to_string(static_cast<std::int32_t>(type))));
}

const asm_sourcemapping* find_first_mapping(const std::vector<asm_sourcemapping>& mappings, std::string_view line)
{
    if (mappings.empty())
        throw std::domain_error("mappings cannot be empty when calling find_first_mapping");
    // matches_line takes a std::string, so one copy is made here rather than one for each mapping.
    const std::string text(line);
    for (const auto& mapping : mappings)
        if (quarn_functions::matches_line(mapping, text))
            return &mapping;
    return nullptr;
}

const asm_sourcemapping* peek_line_mapping(SourceReader& in, const std::vector<asm_sourcemapping>& mappings)
{
    return find_first_mapping(mappings, Io::peek_line_view(in));
}

const asm_sourcemapping* peek_line_mapping(SourceReader& in, const MappingIndex& index)
{
    // Here the cost per line does not grow with the number of mappings, which pays off when one
    // index serves many lines.
    return index.find_first(Io::peek_line_view(in));
}

std::optional<int> conditional_value(std::string_view code, std::string_view true_text, std::string_view false_text)
{
    // The false text is tested first: a code holding both reads as 0.
    if (has_token(code, false_text))
        return 0;
    if (has_token(code, true_text))
        return 1;
    return std::nullopt;
}

std::string GetConditionalReplacement(std::string_view code, int value, std::string_view true_text,
                                      std::string_view false_text)
{
    if (value != 0 && value != 1)
        return {};
    // The text is replaced where the reader finds its value; only a code that holds neither text as a
    // token falls back to the first plain occurrence, the true text's before the false text's.
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
    const auto found = conditional_value(code, true_text, false_text);
    // The text to replace is the one the code reads as now, which may already be the one asked
    // for; it is then put back unchanged.
    if (found) {
        const std::string_view text = *found == 1 ? true_text : false_text;
        at = code.find(text);
        length = text.size();
    } else {
        at = code.find(true_text);
        length = true_text.size();
        if (at == std::string_view::npos) {
            at = code.find(false_text);
            length = false_text.size();
        }
    }
    // An empty text is found at once with length 0, so the length is tested as well as the
    // position.
    if (at == std::string_view::npos || length == 0) {
        ErrorLines::Throw<std::runtime_error>("std_assembly::shared::GetConditionalReplacement",
                                              " can't find original text to replace");
    }
    // A shorter text is filled up with blanks to the old length, so what follows keeps its column:
    // "#5" put in place of "#$10" gets two blanks.
    const std::string replacement =
        Strings::PadRight(std::string(value == 1 ? true_text : false_text), static_cast<int>(length));
    std::string result(code.substr(0, at));
    result += replacement;
    result += code.substr(at + length);
    // A code that would read back as another value (a second occurrence of a text, or one made by the
    // swap) is refused rather than written: the saved source would not hold what was asked.
    if (found && conditional_value(result, true_text, false_text) != value) {
        // With true text "X1" and false text "X2", asking for 1 in "X2 X2" gives "X1 X2", which
        // still reads as 0 and ends here. A result that reads as no value differs from the one
        // asked for and ends here too.
        const std::string message = "can't rewrite the condition in \"" + std::string(code) +
                                    "\" so that it reads back as " + std::to_string(value);
        ErrorLines::Throw<std::runtime_error>("std_assembly::shared::GetConditionalReplacement", message);
    }
    return result;
}

} // namespace std_assembly::shared

namespace quarn_functions {

std::string get_mapping_marker(const asm_sourcemapping& mapping)
{
    // A table mapping gets its tag form, "|:table NAME", although MappingIndex also accepts it as
    // a label.
    if (mapping.type == asm_sourcetype::label || mapping.type == asm_sourcetype::labelval)
        return mapping.name + ":";
    return std_assembly::shared::get_asmsource_prefix(mapping.type) + " " + mapping.name;
}

} // namespace quarn_functions
