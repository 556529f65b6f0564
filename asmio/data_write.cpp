#include "asmio/data_functions.h"

#include "asmio/asm_lines.h"
#include "asmio/asm_place_checks.h"
#include "asmio/asm_tabletype.h"
#include "asmio/data_log.h"
#include "asmio/data_walk.h"
#include "asmio/io_functions.h"
#include "core/path_functions.h"
#include "core/system_errors.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn_functions {

using namespace std_assembly::shared;

namespace {

// The byte that an opval or cond place takes from the image.
std::uint8_t first_byte(const asm_sourcemapping& mapping, const rom_image& image)
{
    if (mapping.offsets.empty())
        throw std::invalid_argument("mapping '" + mapping.name + "' has no offset to take its value from");
    const std::uint32_t offset = mapping.offsets.front();
    if (offset >= image.size())
        throw std::out_of_range("the offset " + std::to_string(offset) + " of mapping '" + mapping.name +
                                "' lies beyond the end of the ROM image of " + std::to_string(image.size()) + " bytes");
    return image[offset];
}

void require_offsets(const asm_sourcemapping& mapping, const char* function)
{
    if (!mapping.offsets.empty())
        return;
    const std::string message = "do_table_save expects the mapping '" + mapping.name + " 'to have at least one offset";
    ErrorLines::Throw<std::invalid_argument>(function, message);
}

// What the reader sees in a line: whether and how it ends a table, whether it is a row and of
// which width, and every "NAME:" that could mark a label mapping.
struct line_kind {
    bool ignore = false;
    bool endtable = false;
    bool label = false;
    bool datarow = false;
    asm_tabletype type = asm_tabletype::none;
    std::vector<std::string> labels;
    bool operator==(const line_kind&) const = default;
};

line_kind kind_of(std::string_view line)
{
    line_kind kind;
    kind.ignore = line.find("|:ignore") != std::string_view::npos;
    kind.endtable = line.find("|:endtable") != std::string_view::npos;
    kind.label = is_label_line(line);
    kind.datarow = is_datarow(line);
    if (kind.datarow)
        kind.type = get_line_tabletype(line);
    for (std::size_t at = 0; at < line.size();) {
        const auto m = find_label_match(line.substr(at));
        if (!m)
            break;
        kind.labels.emplace_back(line.substr(at + m->pos, m->len));
        at += m->end();
    }
    return kind;
}

// A value written in another form can change what a line is (an operand before a ':' reads as a
// label; a swapped condition text can hold a directive). Such a line would read back as something
// else, so the save is refused instead, and the source stays as it was.
void require_same_kind(std::string_view before, std::string_view after, const char* function)
{
    if (kind_of(before) == kind_of(after))
        return;
    const std::string message = "can't rewrite the line \"" + std::string(before) +
                                "\" without changing how it reads: \"" + std::string(after) + "\"";
    ErrorLines::Throw<std::runtime_error>(function, message);
}

std::size_t save_rows(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                      const rom_image& image, running_position& position);

// What became of the rest of a label line.
enum class label_rest {
    row,  // a data row, left for the rows
    kept, // written on the label line; the rows follow
    ends, // written on the label line, and it ends the place, as the reader finds
};

// In label mode the rest of the label line stays on it unless it is a data row. A rest that ends
// a region for the reader ("|:endtable" or a further label) ends it for the writer too, and is
// left, as the reader leaves it, to the processing loop, which writes it on the label line.
label_rest keep_label_rest(SourceWriter& out, SourceReader& in, const asm_varmap& varmap)
{
    std::string_view rest = Io::peek_line_view(in);
    const bool ignored = rest.find("|:ignore") != std::string_view::npos;
    if (!ignored && (is_label_line(rest) || rest.find("|:endtable") != std::string_view::npos)) {
        out.ContinueLine();
        return label_rest::ends;
    }
    if (is_datarow(rest))
        return label_rest::row;
    if (!ignored)
        check_region_line(in, in.Tell(), rest, varmap);
    out.WriteRaw(in.ReadLine());
    return label_rest::kept;
}

// A row whose value cannot be written is refused naming its line, which starts at or before `start`.
std::size_t save_row(SourceWriter& out, SourceReader& in, std::int64_t start, std::string_view line,
                     const checked_row& row, const asm_varmap& varmap, const asm_sourcemapping& mapping,
                     const rom_image& image, running_position& position, bool all_values, bool new_line)
{
    try {
        return save_datarow(out, line, varmap, mapping, image, position, all_values, new_line, &row);
    } catch (const unwritable_symbol& e) {
        refuse_place_write(in, start, e.what());
    }
}

// Whether a text is one value of the values pattern, whole: a number as int_to_string writes it or
// a name; only a symbol of the place could be any other text.
bool whole_value(std::string_view v)
{
    if (v.empty())
        return false;
    auto rest_is = [&](std::size_t from, auto test) {
        return v.size() > from && std::all_of(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), test);
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (v[0] == '$')
        return rest_is(1, [&](char c) { return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); });
    if (v[0] == '%')
        return rest_is(1, [](char c) { return c == '0' || c == '1'; });
    if (digit(v[0]))
        return rest_is(0, digit);
    return v.size() >= 2 && rest_is(0, is_name_char);
}

} // namespace

std::string replace_opval(std::size_t operand_pos, std::size_t operand_len, std::string_view code, std::uint8_t value,
                          const asm_sourcemapping& mapping, const asm_varmap& varmap)
{
    const std::string_view old_text = code.substr(operand_pos, operand_len);
    std::string new_text;
    // As for a data value: an unchanged symbol stays, else the place's symbol, else a number, but
    // never a number where the source writes a symbol.
    const bool old_symbol =
        !old_text.empty() && (std::isalpha(static_cast<unsigned char>(old_text[0])) || old_text[0] == '_');
    if (old_symbol && get_asmvar(varmap, old_text) == static_cast<std::int32_t>(value))
        new_text = old_text;
    if (new_text.empty() && !mapping.symbols.empty()) {
        auto it = varmap.find(mapping.symbols.front());
        if (it != varmap.end() && it->second == static_cast<int>(value))
            new_text = mapping.symbols.front();
    }
    if (new_text.empty() && old_symbol)
        throw unwritable_symbol("the value " + int_to_string(value, 16, 1) + " replaces the symbol " +
                                std::string(old_text) + ", and no symbol of the place has that value");
    if (new_text.empty()) {
        const int base = old_text.starts_with('$') ? 16 : old_text.starts_with('%') ? 2 : 10;
        new_text = int_to_string(value, base, 1);
    }
    std::string result(code.substr(0, operand_pos));
    result += new_text;
    result += code.substr(operand_pos + operand_len);
    return result;
}

int save_opval(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image)
{
    const std::int64_t start = in.Tell();
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    check_opval_code(in, start, code, varmap);
    auto operand = find_operand(code);
    if (!operand) {
        out.WriteLine(code + comment + tag);
        return log_problem("quarn_functions::save_opval", "no opval matches found");
    }
    const std::uint8_t value = first_byte(mapping, image);
    std::string new_code;
    try {
        new_code = replace_opval(operand->pos, operand->len, code, value, mapping, varmap);
    } catch (const unwritable_symbol& e) {
        refuse_place_write(in, start, e.what());
    }
    // The new operand must be the one the reader finds, whole, where the old one stood.
    const std::size_t new_length = new_code.size() + operand->len - code.size();
    if (const auto again = find_operand(new_code); !again || again->pos != operand->pos || again->len != new_length) {
        const std::string message =
            "can't rewrite the operand of the line " + code + comment + tag + " so that it reads back";
        ErrorLines::Throw<std::runtime_error>("quarn_functions::save_opval", message);
    }
    const std::string line = new_code + comment + tag;
    require_same_kind(code + comment + tag, line, "quarn_functions::save_opval");
    out.WriteLine(line);
    return 1;
}

int save_cond(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const rom_image& image)
{
    const std::uint8_t value = first_byte(mapping, image);
    if (value != 0 && value != 1) { // the reader's 255: the code held neither text
        Io::copy_line(in, out);
        return 0;
    }
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    auto cond = match_cond_tag(tag, true);
    if (!cond || cond->name != mapping.name) {
        out.WriteLine(code + comment + tag);
        return cond ? log_problem("quarn_functions::save_cond", "cond mapping " + mapping.name + " not found")
                    : log_problem("quarn_functions::save_cond", "no cond matches were found");
    }
    const std::string line = GetConditionalReplacement(code, value, cond->true_text, cond->false_text) + comment + tag;
    require_same_kind(code + comment + tag, line, "quarn_functions::save_cond");
    out.WriteLine(line);
    return 1;
}

int save_table(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image)
{
    const std::string marker = get_mapping_marker(mapping);
    const std::int64_t start = in.Tell();
    std::string_view line = in.ReadLine();
    if (find_whole_marker(line, marker) == std::string_view::npos) {
        out.WriteLine(line);
        return log_problem("quarn_functions::save_table",
                           "save_table can't find table marker '" + marker + "' on line " + std::string(line));
    }
    // The reader takes the marker line for the first line of the rows; when it is itself a row, the
    // writer rewrites its values.
    const bool ignored = line.find("|:ignore") != std::string_view::npos;
    checked_row row;
    if (!ignored && !is_label_line(line) && line.find("|:endtable") == std::string_view::npos)
        check_region_line(in, start, line, varmap, &row);
    if (is_datarow(line) && !ignored) {
        require_offsets(mapping, "quarn_functions::do_table_save");
        running_position position{0, mapping.offsets.front()};
        const std::size_t first = save_row(out, in, start, line, row, varmap, mapping, image, position, true, true);
        return static_cast<int>(first + save_rows(out, in, mapping, varmap, image, position));
    }
    out.WriteLine(line);
    return do_table_save(out, in, mapping, varmap, image, false);
}

int save_label(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
               const rom_image& image)
{
    const std::string marker = mapping.name + ":";
    std::string_view line = Io::peek_line_view(in);
    const std::size_t at = find_whole_label(line, mapping.name);
    if (at == std::string_view::npos) { // cannot happen: the mapping matched this line
        Io::copy_line(in, out);
        return log_problem("quarn_functions::save_label", "can't find label '" + marker + "'");
    }
    const std::size_t head = at + marker.size();
    out.WriteLine(line.substr(0, head));
    in.Seek(in.Tell() + static_cast<std::int64_t>(head));
    return mapping.type == asm_sourcetype::labelval ? do_labelval_save(out, in, mapping, varmap, image)
                                                    : do_table_save(out, in, mapping, varmap, image, true);
}

// Lines that are not data rows are written as they come, so every line keeps its place among the
// rows: "|:ignore" rows, conditional blocks and comments never move.
int do_table_save(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                  const rom_image& image, bool label_mode)
{
    require_offsets(mapping, "quarn_functions::do_table_save");
    running_position position{0, mapping.offsets.front()};
    if (label_mode && keep_label_rest(out, in, varmap) == label_rest::ends)
        return 0;
    return static_cast<int>(save_rows(out, in, mapping, varmap, image, position));
}

namespace {
std::size_t save_rows(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                      const rom_image& image, running_position& position)
{
    std::size_t total = 0;
    checked_row row;
    while (!in.Fail() && !in.Eof()) {
        const std::int64_t start = in.Tell();
        std::string_view line = in.ReadLine();
        if (line.find("|:ignore") != std::string_view::npos) {
            out.WriteLine(line);
            continue;
        }
        if (is_label_line(line) || line.find("|:endtable") != std::string_view::npos) {
            in.Seek(start);
            break;
        }
        check_region_line(in, start, line, varmap, &row);
        if (row.datarow)
            total += save_row(out, in, start, line, row, varmap, mapping, image, position, true, true);
        else
            out.WriteLine(line);
    }
    return total;
}
} // namespace

int do_labelval_save(SourceWriter& out, SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap,
                     const rom_image& image)
{
    require_offsets(mapping, "quarn_functions::do_labelval_save");
    running_position position{0, mapping.offsets.front()};
    const label_rest rest = keep_label_rest(out, in, varmap);
    if (rest == label_rest::ends)
        return 0;
    bool on_label_line = rest == label_rest::row;
    checked_row row;
    while (!in.Fail() && !in.Eof()) {
        const std::int64_t start = in.Tell();
        std::string_view line = in.ReadLine();
        const bool continues_label = on_label_line;
        on_label_line = false;
        if (line.find("|:ignore") != std::string_view::npos) {
            out.WriteLine(line);
            continue;
        }
        if (is_label_line(line) || line.find("|:endtable") != std::string_view::npos) {
            in.Seek(start);
            return 0;
        }
        check_region_line(in, start, line, varmap, &row);
        if (row.datarow)
            return static_cast<int>(
                save_row(out, in, start, line, row, varmap, mapping, image, position, false, !continues_label));
        out.WriteLine(line);
    }
    return 0;
}

std::size_t save_datarow(SourceWriter& out, std::string_view line, const asm_varmap& varmap,
                         const asm_sourcemapping& mapping, const rom_image& image, running_position& position,
                         bool all_values, bool new_line, const checked_row* checked)
{
    const std::size_t semicolon = line.find(';');
    const std::string_view code = line.substr(0, semicolon);
    const std::string_view comment = semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon);
    // A row the region check passed holds its directive, then only values, commas and blanks: its
    // values are where the check found them, and no new value text can change what the line is.
    const bool trusted = checked && checked->datarow && !checked->values.empty();
    int width = 0;
    std::size_t values_start = 0;
    std::vector<text_span> found;
    if (trusted) {
        width = checked->width;
        values_start = checked->values_start;
    } else {
        const asm_tabletype type = get_line_tabletype(code);
        const std::string directive = get_tabletype_prefix(type);
        width = get_tabletype_bytelength(type);
        values_start = code.find(directive) + directive.size();
        for (auto match = find_data_value(code, values_start); match; match = find_data_value(code, match->end())) {
            // Two values with nothing between them ("%0001907" reads as %0001 and 907) would run into one
            // another once either is written in another length or notation.
            if (const auto next = find_data_value(code, match->end()); next && next->pos == match->end())
                throw std::runtime_error("can't rewrite the values of a datarow line whose values run together: " +
                                         std::string(line));
            found.push_back(*match);
        }
    }
    const std::vector<text_span>& values = trusted ? checked->values : found;
    if (values.empty())
        throw std::runtime_error("unable to find any data on datarow line: " + std::string(line));
    const std::size_t count = all_values ? values.size() : 1;

    std::string rewritten(code.substr(0, values_start));
    std::vector<text_span> written; // where each value stands in the rewritten line
    written.reserve(count);
    bool plain_names = true;
    std::size_t done = values_start;
    for (std::size_t k = 0; k < count; ++k) {
        const text_span& match = values[k];
        rewritten += code.substr(done, match.pos - done);
        const std::string value = format_rom_value(code.substr(match.pos, match.len), image, position.offset, width,
                                                   mapping.symbols, position.index, varmap);
        plain_names = plain_names && whole_value(value);
        written.push_back({rewritten.size(), value.size()});
        rewritten += value;
        done = match.end();
        ++position.index;
        position.offset += static_cast<std::size_t>(width);
    }
    rewritten += code.substr(done);
    rewritten += comment;
    if (!trusted || !plain_names) {
        // A value written in another notation must read back as itself: after a stray '$' or '%'
        // ("%2165" reads as 2165), a decimal or hexadecimal text would join the sign into another value.
        std::size_t at = values_start;
        for (const text_span& value : written) {
            const auto again = find_data_value(rewritten, at);
            if (!again || again->pos != value.pos || again->len != value.len)
                throw std::runtime_error("can't rewrite the values of a datarow line so that they read back: " +
                                         std::string(line));
            at = again->end();
        }
        require_same_kind(line, rewritten, "quarn_functions::save_datarow");
    }
    if (new_line)
        out.WriteLine(rewritten);
    else
        out.WriteRaw(rewritten);
    return count * static_cast<std::size_t>(width);
}

namespace data {

int write_assembly_data(const std::string& asm_path, const std::string& varmap_text, const std::string& payload,
                        const unsigned char* rom, std::size_t size)
{
    const std::string work_path = asm_path + ".new";
    SourceReader in;
    if (!Io::open_file(asm_path, in)) {
        const std::string message = "unable to open the input assembly file " + asm_path;
        ErrorLines::Throw<std::runtime_error>("quarn_functions::data::write_assembly_data", message);
    }
    SourceWriter out;
    Io::create_asmstream(out, work_path, asm_path);
    out.Bind(&in);

    const asm_varmap varmap = parse_varmap(varmap_text);
    const std::vector<asm_sourcemapping> mappings = parse_mappings(payload);
    if (!rom && size > 0)
        throw std::invalid_argument("the ROM image is missing");
    const rom_image image(rom, rom + size);
    save_assembly_source(in, out, varmap, mappings, image);

    in.Close();
    out.Close();
    if (!out.Commit())
        throw SystemErrors::StreamFailure("Can't save inline assembly changes: unable to overwrite the project "
                                          "assembly with the working temp file.");
    return 0;
}

void save_assembly_source(SourceReader& in, SourceWriter& out, const asm_varmap& varmap,
                          const std::vector<asm_sourcemapping>& mappings, const rom_image& image)
{
    walk_places(
        in, mappings,
        {.unmarked = [&](SourceReader& stream) { Io::copy_line(stream, out); },
         .opval = [&](SourceReader& stream, const asm_sourcemapping& m) { save_opval(out, stream, m, varmap, image); },
         .cond = [&](SourceReader& stream, const asm_sourcemapping& m) { save_cond(out, stream, m, image); },
         .table = [&](SourceReader& stream, const asm_sourcemapping& m) { save_table(out, stream, m, varmap, image); },
         .label = [&](SourceReader& stream, const asm_sourcemapping& m) { save_label(out, stream, m, varmap, image); }},
        "quarn_functions::data::save_mapped_line");
}

} // namespace data
} // namespace quarn_functions
