#pragma once
// Talk handlers in the annotated source ("readdialogue", "writedialogue"). The talk jump table is
// the label line named by the caller and its data rows; a handler is a label line containing
// "Talk_" and its lines up to the next label line or the end-of-parsing text of the dialogue ini;
// its element lines carry the tag "|:elemN", whose entry in the handler's ini section tells the
// element's type.
#include "asmio/SourceReader.h"
#include "asmio/SourceWriter.h"
#include "asmio/asm_lines.h"
#include "core/container_text.h"
#include "core/talkelement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn_functions {

namespace dialogue {
// The jump table's names as "<>[],vec" text, a line break, and the handlers' elements as
// "<>{},map" text. Reads only; a source that cannot be opened gives an empty list and map.
std::string read_dialogue_data(const std::string& asm_path, const std::string& dialogue_ini, const std::string& label,
                               const std::string& varmap);
// Rewrites the jump table's names and the handlers' element lines from the payload (the label,
// the names vector, the handler map). The new text goes to "<source>.talk", which replaces the
// source in one rename only when everything was written; no work file is left behind.
void write_dialogue_data(const std::string& asm_path, const std::string& dialogue_ini, const std::string& varmap,
                         const std::string& payload);
} // namespace dialogue

// Reading.
void read_talk_mapping_list(SourceReader& in, std::string label, std::vector<std::string>& names);
int read_talk_names_row(SourceReader& in, std::vector<std::string>& names);
std::vector<talkelement> read_tagged_talk_handler(const std::string& dialogue_ini, SourceReader& in, std::string name);
int read_dlgline(const std::string& dialogue_ini, const std::string& routine, SourceReader& in,
                 std::vector<talkelement>& elements);

// Writing.
void save_talk_mapping_list(SourceReader& in, SourceWriter& out, std::string label,
                            const std::vector<std::string>& names);
int save_talk_names_row(SourceReader& in, SourceWriter& out, std::size_t& names_index,
                        const std::vector<std::string>& names);
void save_tagged_talk_handler(const std::string& dialogue_ini, SourceReader& in, SourceWriter& out, std::string name,
                              const std::vector<talkelement>& elements);
// 1 the line was written and counts as processed, 0 written unchanged and skipped, -1 the
// element's replacement came out empty and nothing was written.
int save_dlgline(const std::string& dialogue_ini, const std::string& routine, SourceReader& in, SourceWriter& out,
                 std::size_t& element_index, const std::vector<talkelement>& elements);
std::string replace_marker_value(std_assembly::shared::text_span operand, std::string_view code,
                                 const talkelement& element);

// Shared by both directions.
bool HasTalkEndParseMarker(const std::string& dialogue_ini, std::string_view line);
// The element's type and parameter index from its entry (the element key in the routine's
// section), and the width of a type; each reads the ini anew.
std::string talk_element_type(const std::string& dialogue_ini, const std::string& routine, const std::string& key);
int talk_element_param(const std::string& dialogue_ini, const std::string& routine, const std::string& key);
int talk_valuetype(const std::string& dialogue_ini, const std::string& type);

// The leftmost match of  Talk_[A-Za-z0-9_]+  at or after `start`.
std::optional<std_assembly::shared::text_span> find_talk_name(std::string_view line, std::size_t start);
// The fanfare alternatives  \s*\?\s*\"(.*)\"\s*\:\s*\"(.*)\"  searched in the rest of a tag:
// the true and the false text.
std::optional<std::pair<std::string, std::string>> match_fanfare(std::string_view rest);

// Forms that text from the editor must have before it goes into the source, so that no value or
// name can add, end or comment out source lines.
bool is_operand_text(std::string_view value); // \$[0-9A-Fa-f]+|%[01]+|\d+|[A-Za-z_][0-9A-Za-z_]+
bool is_talk_name(std::string_view name);     // Talk_[A-Za-z0-9_]+

} // namespace quarn_functions

namespace dialogue_file {
// "|:name rest": the name up to the first space and, through `rest`, the text after it. Throws
// std::invalid_argument for a tag that does not begin with "|:".
std::string break_raw_tag(std::string_view tag, std::string& rest);
} // namespace dialogue_file
