/*
 * Answers the questions that reading and writing talk handlers have in common: where a handler
 * name stands in a line, whether a line ends the parsing, what the dialogue ini says about an
 * element, and how a raw tag splits into its key and the rest. Both directions call these same
 * functions, so a change to a match here shifts what is read and what is rewritten alike. No state
 * is kept between calls except the compiled fanfare pattern.
 */
#include "asmio/dialogue_functions.h"

#include "asmio/dialogue_internal.h"
#include "core/Regex.h"
#include "core/dialogue_helpers.h"
#include "core/ini_functions.h"

#include <stdexcept>

namespace quarn_functions {

using std_assembly::shared::text_span;

bool HasTalkEndParseMarker(const std::string& dialogue_ini, std::string_view line)
{
    const std::string marker = Ini::ReadString(dialogue_ini, "Label_EndParsingMarker", "value", "");
    // An empty marker has to be refused: a search for an empty string succeeds at position 0, so
    // the very first line would already end the parsing.
    if (marker.empty())
        dialogue_internal::fail<std::runtime_error>("quarn_functions::HasTalkEndParseMarker",
                                                    "Label_EndParsingMarker not defined in the dialogueini file");
    return line.find(marker) != std::string_view::npos;
}

std::string talk_element_type(const std::string& dialogue_ini, const std::string& routine, const std::string& key)
{
    return dialogue_helpers::ReadElement(dialogue_ini, routine, key).name;
}

int talk_element_param(const std::string& dialogue_ini, const std::string& routine, const std::string& key)
{
    return dialogue_helpers::ReadElement(dialogue_ini, routine, key).value;
}

int talk_valuetype(const std::string& dialogue_ini, const std::string& type)
{
    return dialogue_helpers::ReadValuetype(dialogue_ini, type).valuetype;
}

namespace {
bool is_name_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

std::optional<text_span> find_talk_name(std::string_view line, std::size_t start)
{
    constexpr std::string_view prefix = "Talk_";
    // A bare "Talk_" with no name character after it is passed over and the search goes on one
    // character further. In "Talk_ Talk_7" the match is at 6 with length 6.
    for (std::size_t at = line.find(prefix, start); at != std::string_view::npos; at = line.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < line.size() && is_name_char(line[end]))
            ++end;
        if (end > at + prefix.size())
            return text_span{at, end - at};
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> match_fanfare(std::string_view rest)
{
    // '.' of the pattern does not match a line terminator, as in the ECMAScript grammar.
    static const Regex fanfare(R"(\s*\?\s*\"([^\r\n]*)\"\s*\:\s*\"([^\r\n]*)\")");
    RegexMatch m;
    if (!fanfare.Search(rest, m))
        return std::nullopt;
    return std::make_pair(std::string(m.Str(1)), std::string(m.Str(2)));
}

bool is_operand_text(std::string_view value)
{
    // The match must cover the whole text: "12;x" starts with a number, but the match has length 2
    // and the text 4, so it is turned down.
    const auto span = std_assembly::shared::find_data_value(value, 0);
    return span && span->pos == 0 && span->len == value.size();
}

bool is_talk_name(std::string_view name)
{
    const auto span = find_talk_name(name, 0);
    return span && span->pos == 0 && span->len == name.size();
}

} // namespace quarn_functions

namespace dialogue_file {

std::string break_raw_tag(std::string_view tag, std::string& rest)
{
    if (!tag.starts_with("|:"))
        quarn_functions::dialogue_internal::fail<std::invalid_argument>(
            "dialogue_file::break_raw_tag", "unsupported tag format '" + std::string(tag) + "'");
    tag.remove_prefix(2);
    const std::size_t space = tag.find(' ');
    // Without a space the whole text is the key, and rest is cleared so that nothing from an
    // earlier call survives. "|:elem3 a b" gives "elem3" with rest "a b".
    if (space == std::string_view::npos) {
        rest.clear();
        return std::string(tag);
    }
    rest = std::string(tag.substr(space + 1));
    return std::string(tag.substr(0, space));
}

} // namespace dialogue_file
