/*
 * Copies the annotated source to a work file line by line, putting in the names and element values
 * of a payload, and then commits the copy over the source. The driver, write_dialogue_data, walks
 * the source by the same label and marker tests as the reader, so both directions pick the same
 * lines. Names and elements are matched by position: an index moves along the payload's list as
 * fitting places turn up in the source. A handler's element count must come out even, and a failed
 * check throws before the commit is reached.
 */
#include "asmio/dialogue_functions.h"

#include "asmio/data_functions.h"
#include "asmio/dialogue_internal.h"
#include "asmio/dialogue_log.h"
#include "asmio/io_functions.h"
#include "core/string_functions.h"
#include "core/system_errors.h"

#include <sstream>
#include <stdexcept>

namespace quarn_functions {

using namespace std_assembly::shared;
using namespace dialogue_internal;

namespace {

// Leading white space skipped, reading stops at the first non-digit, no digit gives 0.
unsigned long read_unsigned(std::string_view text)
{
    // A text such as "12ab" gives 12, and a symbol such as "Foo" gives 0. Only the fanfare branch
    // of save_dlgline acts on the result; other operands are written from the text itself.
    std::size_t i = 0;
    while (i < text.size() && Strings::IsSpace(text[i]))
        ++i;
    unsigned long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    return value;
}

// The payload taken apart: the label that marks the jump table, the names in table order, and the
// elements by handler name, keyed without the colon.
struct payload_parts {
    std::string label;
    std::vector<std::string> names;
    talkelement_map handlers;
};

payload_parts parse_payload(const std::string& payload)
{
    payload_parts parts;
    std::istringstream is(payload);
    // The label is read up to the first white space, so it cannot contain any. The white space
    // between the parts is skipped before each delimited read.
    if (!(is >> parts.label))
        throw std::runtime_error("the dialogue payload holds no jump-table label");
    is >> std::ws;
    read_delimited(is, parts.names, vector_delimiters);
    is >> std::ws;
    read_delimited(is, parts.handlers, map_delimiters);
    return parts;
}

} // namespace

void save_talk_mapping_list(SourceReader& in, SourceWriter& out, std::string label,
                            const std::vector<std::string>& names)
{
    const std::string line(in.ReadLine());
    label = with_colon(std::move(label));
    if (get_line_label(line, false) != label)
        fail<std::invalid_argument>("quarn_functions::save_talk_mapping_list",
                                    "didn't find mappinglabel '" + label + "' on line " + line);
    Io::write_line(out, line);
    // The index lives here and is passed by reference, so it runs on from row to row. With two
    // names in the first row, the second row starts at index 2.
    std::size_t names_index = 0;
    while (in.Good()) {
        // The next label line is left unread for the driver, which may have to treat it as a
        // handler.
        const std::string_view next = Io::peek_line_view(in);
        if (is_label_line(next))
            break;
        if (is_datarow(next))
            save_talk_names_row(in, out, names_index, names);
        else
            Io::copy_line(in, out);
    }
}

int save_talk_names_row(SourceReader& in, SourceWriter& out, std::size_t& names_index,
                        const std::vector<std::string>& names)
{
    const std::string line(in.ReadLine());
    // A data row without a handler name is written back unchanged and uses up no name.
    auto m = find_talk_name(line, 0);
    if (!m) {
        Io::write_line(out, line);
        return 0;
    }
    // The row is put together by raw writes after this empty write_line, and no line break is
    // written after its last piece.
    Io::write_line(out, "");
    int count = 0;
    std::size_t done = 0;
    for (; m; m = find_talk_name(line, m->end())) {
        if (names_index >= names.size())
            throw std::out_of_range("talkroutine name can't write to index " + std::to_string(names_index) +
                                    " because it's beyond the end of the list of names");
        const std::string& name = names[names_index];
        // A name goes into a data row: anything but a handler name could add or comment out code.
        if (!is_talk_name(name))
            fail<std::invalid_argument>("quarn_functions::save_talk_names_row",
                                        "talkroutine name '" + name + "' at index " + std::to_string(names_index) +
                                            " is not a talk handler name");
        // The text between two names is copied as it stands and only the names change. For "  dw
        // Talk_A, Talk_B" and the names Talk_X and Talk_Long, the pieces are "  dw ", "Talk_X", ",
        // " and "Talk_Long", while done goes from 0 to 11 to 19. Positions refer to the old line,
        // so a new name may have another length.
        out.WriteRaw(std::string_view(line).substr(done, m->pos - done));
        out.WriteRaw(name);
        done = m->end();
        ++names_index;
        ++count;
    }
    out.WriteRaw(std::string_view(line).substr(done));
    return count;
}

void save_tagged_talk_handler(const std::string& dialogue_ini, SourceReader& in, SourceWriter& out, std::string name,
                              const std::vector<talkelement>& elements)
{
    const std::string line(in.ReadLine());
    const std::string routine = without_colon(name);
    // Both sides are compared without the colon, so the name may be passed with or without it.
    if (without_colon(get_line_label(line, false)) != routine)
        fail<std::invalid_argument>("quarn_functions::save_tagged_talk_handler",
                                    "save_talk_handler: label " + name + " isn't found on the current line: " + line);
    Io::write_line(out, line);
    std::size_t element_index = 0;
    int processed = 0;
    while (in.Good()) {
        const std::string next = Io::peek_line(in);
        // The same stop test as in read_tagged_talk_handler; if the two differed, the tagged lines
        // found here would no longer fit the elements that were read.
        if (HasTalkEndParseMarker(dialogue_ini, next) || is_label_line(next))
            break;
        if (next.find("|:elem") == std::string::npos) {
            Io::copy_line(in, out);
            continue;
        }
        const int result = save_dlgline(dialogue_ini, routine, in, out, element_index, elements);
        // A result of -1 lowers the count although its element was used up. With three elements of
        // which the second has an empty value, the sum is 1 - 1 + 1 = 1, which differs from 3, and
        // the check after the loop throws.
        processed += result;
        if (result == 0)
            DLG_WARNING("quarn_functions::save_tagged_talk_handler",
                        "   routine '" + name + "' skipped processing unlinked line with element " +
                            element_text(next));
    }
    const std::string count = std::to_string(elements.size());
    // This also catches a handler with fewer usable tagged lines than elements, where the last
    // elements would otherwise be lost without notice.
    if (processed != static_cast<int>(elements.size()))
        fail<std::runtime_error>("quarn_functions::save_tagged_talk_handler",
                                 "found " + count + " elements, but processed " + std::to_string(processed));
    if (element_index != elements.size())
        fail<std::runtime_error>("quarn_functions::save_tagged_talk_handler",
                                 "found " + count + " elements, but index went to " + std::to_string(element_index));
}

std::string replace_marker_value(text_span operand, std::string_view code, const talkelement& element)
{
    // An empty result is the signal for "no value", which save_dlgline turns into -1.
    if (element.value.empty())
        return {};
    // Everything around the operand is kept. With the operand at position 6 and length 3, "  LDA
    // $05,x" and the value "$1F" give "  LDA $1F,x".
    std::string result(code.substr(0, operand.pos));
    result += element.value;
    result += code.substr(operand.end());
    return result;
}

int save_dlgline(const std::string& dialogue_ini, const std::string& routine, SourceReader& in, SourceWriter& out,
                 std::size_t& element_index, const std::vector<talkelement>& elements)
{
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    const std::string line = code + comment + tag;
    // The line has already been taken from the reader, so it cannot be copied with copy_line and
    // is written from its three parts instead. No element is used up, just as the reader makes
    // none for such a line.
    if (Strings::Trim(code).empty()) {
        Io::write_line(out, line);
        return 0;
    }
    std::string rest;
    const std::string key = dialogue_file::break_raw_tag(tag, rest);
    const std::string type = talk_element_type(dialogue_ini, routine, key);
    // The reader makes no element for a key without an ini entry, so taking one here would shift
    // all later elements of the handler by one line.
    if (type.empty()) {
        DLG_ERROR("quarn_functions::save_dlgline",
                  " - '" + key + "' has no matching entry in the dialogueini, this line won't be processed");
        Io::write_line(out, line);
        return 0;
    }
    // Only lines that take an element are counted against the handler's elements, so a skipped
    // line after the last element does not make the handler unwritable.
    if (element_index >= elements.size())
        fail<std::runtime_error>("quarn_functions::save_dlgline", "index " + std::to_string(element_index) +
                                                                      " exceeds element list count " +
                                                                      std::to_string(elements.size()));
    // The index moves on before the element is checked or written, so an element that ends in -1
    // is used up too.
    const talkelement& element = elements[element_index++];
    // Elements must come in the order of the source lines. If elem2 and elem1 are swapped in the
    // payload, the first tagged line already throws.
    if (element.tag != key)
        throw std::runtime_error("elem " + element.tag + " does not match the expected type " + key);
    const unsigned long number = read_unsigned(element.value);

    // Tested before the general "hc" case below, since the operand rules there do not fit a line
    // whose value selects one of two texts.
    if (type == "hcfanfare") {
        // A value other than 0 and 1 is what the reader gives a line holding neither text: the line
        // stays as it is and the element counts as written.
        if (number != 0 && number != 1) {
            Io::write_line(out, line);
            return 1;
        }
        const auto texts = match_fanfare(rest);
        if (!texts)
            fail<std::runtime_error>("quarn_functions::save_dlgline", "no fanfare match found on line: " + line);
        const std::string new_code =
            GetConditionalReplacement(code, static_cast<int>(number), texts->first, texts->second);
        Io::write_line(out, new_code + comment + tag);
        return 1;
    }
    // The value of such a type was read from the ini and not from the code, so the code has
    // nothing to change. The element still counts as processed, or the totals of the handler would
    // not match.
    if (!type.starts_with("hc")) {
        Io::write_line(out, line);
        return 1;
    }
    const auto operand = find_operand(code);
    if (!operand)
        fail<std::runtime_error>("quarn_functions::save_dlgline", "no marker match found on line: " + line);
    // The value becomes an instruction's operand: only a number or a symbol may stand there.
    if (!element.value.empty() && !is_operand_text(element.value))
        fail<std::invalid_argument>("quarn_functions::save_dlgline", "the value '" + element.value + "' of element " +
                                                                         key + " of routine " + routine +
                                                                         " is not a number or a symbol");
    // An empty value gets past the check above on purpose and comes back from here as an empty
    // string.
    std::string new_code = replace_marker_value(*operand, code, element);
    // Nothing is written for this line. The caller's count then falls short, which stops the whole
    // write.
    if (new_code.empty())
        return -1;
    // Trailing blanks are cut and the code is padded to its old width, so the comment keeps its
    // column. "  LDA $05" with three blanks behind it is 12 wide; with "$100" it is trimmed to 10
    // characters and padded to 12 again.
    new_code = Strings::PadRight(Strings::TrimRight(std::move(new_code)), static_cast<int>(code.size()));
    Io::write_line(out, new_code + comment + tag);
    return 1;
}

namespace dialogue {

void write_dialogue_data(const std::string& asm_path, const std::string& dialogue_ini, const std::string& varmap,
                         const std::string& payload)
{
    // The work file's name is the source path plus ".talk", so it lies in the same directory.
    const std::string work_path = asm_path + ".talk";
    SourceReader in;
    if (!Io::open_file(asm_path, in))
        fail<std::runtime_error>("quarn_functions::dialogue::write_dialogue_data",
                                 "unable to open the input assembly file " + asm_path);
    SourceWriter out;
    Io::create_asmstream(out, work_path, asm_path);
    out.Bind(&in);
    parse_varmap(varmap);
    const payload_parts parts = parse_payload(payload);
    const std::string table_label = with_colon(parts.label);

    bool table_written = false;
    while (in.Good()) {
        const std::string line = Io::peek_line(in);
        const std::string line_label = get_line_label(line, false);
        if (HasTalkEndParseMarker(dialogue_ini, line)) {
            // From the marker on, nothing is interpreted: the marker line and all lines after it
            // are copied. The peek above has shown that there is a line, so the first copy needs
            // no test.
            do
                Io::copy_line(in, out);
            while (in.Good());
            break;
        }
        // The table goes before the search for "Talk_", as in read_dialogue_data, so a table label
        // containing "Talk_" is handled the same way in both directions.
        if (line_label == table_label) {
            if (table_written)
                fail<std::runtime_error>("quarn_functions::dialogue::write_dialogue_data",
                                         "Can't write a second talk jump table labelled " + parts.label);
            table_written = true;
            save_talk_mapping_list(in, out, table_label, parts.names);
        } else if (const std::string name = without_colon(line_label); name.find("Talk_") != std::string::npos) {
            const auto handler = parts.handlers.find(name);
            // A handler in the source must have an entry in the payload, even if its element list
            // is empty; without one, the write stops here.
            if (handler == parts.handlers.end())
                throw std::runtime_error("can't save talk handler " + name +
                                         ": it's not in the handler mapping collection");
            save_tagged_talk_handler(dialogue_ini, in, out, name, handler->second);
        } else {
            Io::copy_line(in, out);
        }
    }

    // Both streams are closed before the commit, which replaces the file that the reader had open.
    // This point is reached only if no step above has thrown.
    in.Close();
    out.Close();
    // A commit that fails is reported by an exception, so a normal return means that the new text
    // is in place.
    if (!out.Commit()) {
        const std::string message = "failed to copy file '" + work_path + "' to " + asm_path;
        SystemErrors::ThrowStreamFailure("quarn_functions::dialogue::write_dialogue_data", message,
                                         "dialogue_functions", __LINE__);
    }
}

} // namespace dialogue
} // namespace quarn_functions
