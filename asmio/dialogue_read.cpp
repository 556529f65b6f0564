/*
 * Collects the jump table's names and the tagged elements of the handlers from the annotated
 * source and returns both as one text. The driver, read_dialogue_data, peeks at a line, decides by
 * its label, and passes on the reader while it still stands on that label line. The called
 * function consumes the label and the lines after it but only peeks at the next label, so the
 * driver finds that one unread. Each tagged line becomes a talkelement whose type comes from the
 * dialogue ini and whose value comes from the code or, for types without the "hc" prefix, from the
 * ini as well.
 */
#include "asmio/dialogue_functions.h"

#include "asmio/data_functions.h"
#include "asmio/dialogue_internal.h"
#include "asmio/dialogue_log.h"
#include "asmio/io_functions.h"
#include "core/string_functions.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace quarn_functions {

using namespace std_assembly::shared;
using namespace dialogue_internal;

namespace {

// One leading ';', then one trailing ';', removed; white space kept.
std::string element_comment(std::string comment)
{
    // At most one semicolon goes from each end, so ";; text;" becomes "; text". A lone ";" is
    // emptied by the first step and the second then finds nothing to remove.
    if (comment.starts_with(';'))
        comment.erase(0, 1);
    if (comment.ends_with(';'))
        comment.pop_back();
    return comment;
}

} // namespace

void read_talk_mapping_list(SourceReader& in, std::string label, std::vector<std::string>& names)
{
    // The label line is consumed before it is checked, so the caller must not have read past it; a
    // peek is all it may do.
    const std::string line(in.ReadLine());
    label = with_colon(std::move(label));
    if (get_line_label(line, false) != label)
        fail<std::invalid_argument>("quarn_functions::read_talk_mapping_list",
                                    "didn't find mappinglabel '" + label + "' on line " + line);
    while (in.Good()) {
        // Only peeked at: the next label may open a handler, and the driver has to see it unread.
        if (is_label_line(Io::peek_line_view(in)))
            break;
        // Rows without data are consumed as well and add no name, so the loop moves forward on
        // every pass. The names of all rows end up in one list in source order, the order in which
        // the writer hands them out again.
        read_talk_names_row(in, names);
    }
}

int read_talk_names_row(SourceReader& in, std::vector<std::string>& names)
{
    const std::string_view line = in.ReadLine();
    if (!is_datarow(line))
        return 0;
    int count = 0;
    // Each search resumes at the end of the last match, so one row can give several names and none
    // is found twice.
    for (auto m = find_talk_name(line, 0); m; m = find_talk_name(line, m->end())) {
        names.emplace_back(line.substr(m->pos, m->len));
        ++count;
    }
    return count;
}

std::vector<talkelement> read_tagged_talk_handler(const std::string& dialogue_ini, SourceReader& in, std::string name)
{
    const std::string line(in.ReadLine());
    name = with_colon(std::move(name));
    if (get_line_label(line, false) != name)
        fail<std::invalid_argument>("quarn_functions::read_tagged_talk_handler",
                                    "read_talk_handler: label " + name + " isn't found on the current line: " + line);
    // The ini section of a handler is its label without the colon.
    const std::string routine = without_colon(name);
    std::vector<talkelement> elements;
    while (in.Good()) {
        const std::string next = Io::peek_line(in);
        // The line that ends the handler stays unread. The driver tests for the end marker itself,
        // and would read on past it if it were consumed here.
        if (HasTalkEndParseMarker(dialogue_ini, next) || is_label_line(next))
            break;
        if (next.find("|:elem") == std::string::npos) {
            Io::skip_line(in);
            continue;
        }
        // A result of 0 means that the tagged line has no code or no ini entry. It has been
        // consumed by then, so the error is logged and reading goes on with the next line.
        if (read_dlgline(dialogue_ini, routine, in, elements) == 0)
            DLG_ERROR("quarn_functions::read_tagged_talk_handler",
                      "   routine '" + name + "' failed to read line with element " + element_text(next));
    }
    return elements;
}

int read_dlgline(const std::string& dialogue_ini, const std::string& routine, SourceReader& in,
                 std::vector<talkelement>& elements)
{
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    const std::string line = code + comment + tag;
    if (Strings::Trim(code).empty())
        return 0;
    std::string rest;
    const std::string key = dialogue_file::break_raw_tag(tag, rest);
    const std::string type = talk_element_type(dialogue_ini, routine, key);
    if (type.empty()) {
        DLG_WARNING("quarn_functions::read_dlgline",
                    " - '" + key + "' has no matching entry in the dialogueini, this line won't be processed");
        return 0;
    }
    talkelement element;
    element.type = type;
    element.tag = key;
    element.comment = element_comment(comment);
    // This test must come before the one for the "hc" prefix, which "hcfanfare" also has.
    if (type == "hcfanfare") {
        const auto texts = match_fanfare(rest);
        if (!texts)
            fail<std::runtime_error>("quarn_functions::read_dlgline", "no fanfare match found on line: " + line);
        const auto value = conditional_value(code, texts->first, texts->second);
        // "2" stands for code in which neither text gave a value. The writer leaves the line of
        // such an element unchanged.
        element.value = value ? std::to_string(*value) : "2";
    } else if (type.starts_with("hc")) {
        const auto operand = find_operand(code);
        if (!operand)
            fail<std::runtime_error>("quarn_functions::read_dlgline", "no marker match found on line: " + line);
        element.value = code.substr(operand->pos, operand->len);
    } else {
        // The line's code plays no part here: the value is the parameter index from the ini, and
        // -1 counts as a missing index.
        const int param = talk_element_param(dialogue_ini, routine, key);
        if (param == -1)
            fail<std::runtime_error>("quarn_functions::read_dlgline",
                                     "unable to get param index from tag " + key + " on line: " + line);
        element.value = std::to_string(param);
    }
    element.valuetype = talk_valuetype(dialogue_ini, type);
    elements.push_back(std::move(element));
    return 1;
}

namespace dialogue {

std::string read_dialogue_data(const std::string& asm_path, const std::string& dialogue_ini, const std::string& label,
                               const std::string& varmap)
{
    SourceReader in;
    in.Open(asm_path); // a source that cannot be read leaves the reader failed: nothing is found
    parse_varmap(varmap);
    const std::string table_label = with_colon(label);

    std::vector<std::string> names;
    talkelement_map handlers;
    bool table_read = false;
    while (in.Good()) {
        const std::string line = Io::peek_line(in);
        const std::string line_label = get_line_label(line, false);
        // The marker is tested before any label, so a line holding both ends the reading.
        if (HasTalkEndParseMarker(dialogue_ini, line)) {
            Io::skip_line(in);
            break;
        }
        // The table is tested before the search for "Talk_", so a table label that itself contains
        // "Talk_" is not taken for a handler.
        if (line_label == table_label) {
            // A second table would add its names to the first one's, and a write would then put the
            // first table's names into both.
            if (table_read)
                fail<std::runtime_error>("quarn_functions::dialogue::read_dialogue_data",
                                         "Can't read a second talk jump table labelled " + label);
            table_read = true;
            read_talk_mapping_list(in, table_label, names);
        } else if (line_label.find("Talk_") != std::string::npos) {
            const std::string name = without_colon(line_label);
            // Assigning to the map would silently replace the elements of the earlier handler of
            // that name, so a repeated label ends the read with an exception.
            if (handlers.contains(name)) {
                const std::string message = "Can't add duplicate talk routine handler label " + name;
                DLG_ERROR("quarn_functions::dialogue::read_dialogue_data", message);
                ErrorLines::Throw<std::runtime_error>("quarn_functions::dialogue::read_dialogue_data", message,
                                                      "dialogue_functions", __LINE__);
            }
            handlers[name] = read_tagged_talk_handler(dialogue_ini, in, name);
        } else {
            Io::skip_line(in);
        }
    }

    // Names first, then a line break, then the handlers: parse_payload expects them in this order
    // after a label, which is not part of this text.
    std::ostringstream os;
    write_delimited(os, names, vector_delimiters);
    os << '\n';
    write_delimited(os, handlers, map_delimiters);
    return os.str();
}

} // namespace dialogue
} // namespace quarn_functions
