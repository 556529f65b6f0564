#pragma once
// The anatomy of an annotated source line and the tests that classify it. A line (without its
// line end) is cut into code, comment and tag: the tag runs from the first "|:" to the end, the
// comment from the first ';' of what is left, the code is the rest; the three joined give the line.
#include "asmio/SourceReader.h"
#include "core/asm_sourcemapping.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MappingIndex;

namespace std_assembly::shared {

struct text_span {
    std::size_t pos = 0;
    std::size_t len = 0;
    std::size_t end() const { return pos + len; }
};

std::string split_tag(std::string& line);
std::string split_comment(std::string& line);
void read_line_parts(SourceReader& in, std::string& code, std::string& comment, std::string& tag);

bool token_before_comment(std::string_view line, std::string_view token);
bool is_datarow(std::string_view line);
bool is_comment_line(std::string_view line);
bool is_label_line(std::string_view line);
std::string get_line_label(std::string_view line, bool drop_colon);
bool has_token(std::string_view line, std::string_view token);

std::string get_asmsource_prefix(asm_sourcetype type);

// Marker and label names match whole: where the marker (a prefix, a blank and a name) stands in the
// line with no name character after it, or where the label "NAME:" stands with no name character
// and no '@' before it (that is another, local label); npos when nowhere.
std::size_t find_whole_marker(std::string_view line, std::string_view marker);
std::size_t find_whole_label(std::string_view line, std::string_view name);
inline bool is_name_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The first mapping in list order that marks the line, or null. Throws std::domain_error for an
// empty list and for a mapping of an invalid type that is reached.
const asm_sourcemapping* find_first_mapping(const std::vector<asm_sourcemapping>& mappings, std::string_view line);
const asm_sourcemapping* peek_line_mapping(SourceReader& in, const std::vector<asm_sourcemapping>& mappings);
const asm_sourcemapping* peek_line_mapping(SourceReader& in, const MappingIndex& index);

// The value a cond code reads as: 0 when the false text is a token in it, else 1 when the true
// text is, else none.
std::optional<int> conditional_value(std::string_view code, std::string_view true_text, std::string_view false_text);

// The code with the true or false text swapped in (value 1 or 0); empty for any other value.
std::string GetConditionalReplacement(std::string_view code, int value, std::string_view true_text,
                                      std::string_view false_text);

// Plain scanners with the exact meaning of these patterns (searched, leftmost match):
//   label:          [A-Za-z_][0-9A-Za-z_]+\:
//   data value:     \$[0-9A-Fa-f]+|\%[0-1]+|\d+|[A-Za-z_][0-9A-Za-z_]+
//   operand:        \s*\:?\s*[A-Z]+\s+\#?(<data value>)\s*      (the span is that of group 1)
// They run in linear time, so no line is too long for them.
std::optional<text_span> find_label_match(std::string_view line);
std::optional<text_span> find_data_value(std::string_view text, std::size_t start);
std::optional<text_span> find_operand(std::string_view code);

// The cond tag:  \|\:cond\s+NAME\s+\?\s*\"(.*)\"\s*\:\s*\"(.*)\"   when reading, with exactly one
// white-space character after "|:cond" when writing. Groups: name, true text, false text.
struct cond_tag {
    std::string name;
    std::string true_text;
    std::string false_text;
};
std::optional<cond_tag> match_cond_tag(std::string_view tag, bool writing);

} // namespace std_assembly::shared

namespace quarn_functions {
// The text that marks a mapping's place: "NAME:" for labels, else the prefix, a blank and the name.
std::string get_mapping_marker(const asm_sourcemapping& mapping);
// Whether a source line marks the mapping's place.
bool matches_line(const asm_sourcemapping& mapping, const std::string& line);
} // namespace quarn_functions
