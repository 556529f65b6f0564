/*
 * Fills a ROM image with the values written at the marked places of an assembly source.
 * read_assembly_data parses the request, copies the caller's image and starts the walk, which
 * hands each marked line to the reader for its kind of place. Operand and condition readers
 * consume one line and store one byte at the mapping's offsets. Table and label readers share
 * read_rows, which feeds them checked data rows until the region ends; they gather the bytes first
 * and write them to the image afterwards. The working image goes back to the caller only after the
 * walk has returned normally.
 */
#include "asmio/data_functions.h"

#include "asmio/asm_lines.h"
#include "asmio/asm_place_checks.h"
#include "asmio/asm_tabletype.h"
#include "asmio/data_log.h"
#include "asmio/data_walk.h"
#include "asmio/io_functions.h"
#include "core/container_text.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"

#include <sstream>
#include <stdexcept>

namespace quarn_functions {

using namespace std_assembly::shared;

namespace {

// Appends the low `width` bytes of the value, lowest first: 0x1234 with width 2 becomes 34 12.
// Higher bytes are dropped without a check, and -1 with width 2 becomes FF FF.
void append_value(std::vector<std::uint8_t>& bytes, std::int32_t value, int width)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Parses a row from its text alone, without the findings of the region check. Everything from the
// first ';' on is cut off beforehand, so numbers in a comment are not taken for values.
std::vector<std::uint8_t> datarow_values(std::string_view line, const asm_varmap& varmap, bool first_only)
{
    std::string_view code = line.substr(0, line.find(';'));
    const asm_tabletype type = get_line_tabletype(code);
    // Indexed by the numeric value of asm_tabletype, so the order here must follow the enum's.
    // Being static, the prefixes are fetched once and not for each row.
    static const std::string directives[] = {"", get_tabletype_prefix(asm_tabletype::byte),
                                             get_tabletype_prefix(asm_tabletype::word),
                                             get_tabletype_prefix(asm_tabletype::faraddr)};
    const std::string& directive = directives[static_cast<int>(type)];
    const int width = get_tabletype_bytelength(type);
    // The search for values starts behind the directive, so the directive's own letters cannot be
    // read as a symbol.
    const std::string_view values = code.substr(code.find(directive) + directive.size());
    std::vector<std::uint8_t> bytes;
    for (auto m = find_data_value(values, 0); m; m = find_data_value(values, m->end())) {
        append_value(bytes, translate_value(values.substr(m->pos, m->len), varmap), width);
        if (first_only)
            break;
    }
    return bytes;
}

// The bytes of a checked row's values (only the first with `first_only`), from the numbers the
// check found; a symbol missing from the varmap fails as translate_value does.
std::vector<std::uint8_t> checked_values(std::string_view line, const checked_row& row, const asm_varmap& varmap,
                                         bool first_only)
{
    // Without recorded value positions the row is parsed from its text. Past this point there is
    // at least one value, which makes the count of 1 for `first_only` valid.
    if (row.values.empty())
        return datarow_values(line, varmap, first_only);
    std::vector<std::uint8_t> bytes;
    const std::size_t count = first_only ? 1 : row.values.size();
    bytes.reserve(count * static_cast<std::size_t>(row.width));
    for (std::size_t k = 0; k < count; ++k) {
        // A negative entry means that the check has no number for this value; its text is then
        // looked up through the varmap.
        std::int64_t number = row.numbers[k];
        if (number < 0)
            number = translate_value(line.substr(row.values[k].pos, row.values[k].len), varmap);
        append_value(bytes, static_cast<std::int32_t>(number), row.width);
    }
    return bytes;
}

// Rows until a label line or "|:endtable"; that line stays for the processing loop. Every line
// the rows come from is checked first, as the writer checks it.
template <class OnRow>
int read_rows(SourceReader& in, const asm_varmap& varmap, OnRow on_row)
{
    checked_row row;
    while (!in.Fail() && !in.Eof()) {
        // Taken before the line is read, because both the step back at the end of the region and
        // the check need the line's start.
        const std::int64_t start = in.Tell();
        std::string_view line = in.ReadLine();
        // This test has to come before the one for the region's end: an ignored line that also
        // holds a label or "|:endtable" is skipped and does not end the rows. It is not checked
        // either.
        if (line.find("|:ignore") != std::string_view::npos)
            continue;
        if (is_label_line(line) || line.find("|:endtable") != std::string_view::npos) {
            // Stepping back lets the walk look at this line again. If it stayed consumed, a
            // mapping that marks the label here would never be matched.
            in.Seek(start);
            break;
        }
        check_region_line(in, start, line, varmap, &row);
        if (!row.datarow)
            continue;
        // The callback returns false to stop after this row. The row stays consumed, so the walk
        // resumes on the line after it.
        if (!on_row(line, row))
            return 1; // the row ends the place
    }
    return 0;
}

} // namespace

asm_varmap parse_varmap(const std::string& text)
{
    std::istringstream is(text);
    asm_varmap varmap;
    read_delimited(is, varmap, map_delimiters);
    return varmap;
}

std::vector<asm_sourcemapping> parse_mappings(const std::string& text)
{
    std::istringstream is(text);
    std::vector<asm_sourcemapping> mappings;
    read_delimited(is, mappings, vector_delimiters);
    return mappings;
}

std::vector<std::uint8_t> read_datarow(std::string_view line, const asm_varmap& varmap)
{
    return datarow_values(line, varmap, false);
}

std::vector<std::uint8_t> read_datarow_first(std::string_view line, const asm_varmap& varmap)
{
    return datarow_values(line, varmap, true);
}

// Reads the operand of one instruction line and returns the number of offsets it was stored for.
// The whole line is consumed even when no operand is found, so the walk moves on.
int read_opval(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image)
{
    const std::int64_t start = in.Tell();
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    check_opval_code(in, start, code, varmap);
    auto operand = find_operand(code);
    if (!operand)
        return log_problem("quarn_functions::read_opval", "no opval matches found");
    const std::int32_t value = translate_value(std::string_view(code).substr(operand->pos, operand->len), varmap);
    // Only the low byte is kept, so a value of 0x1234 is stored as 0x34.
    fill_offsets(static_cast<std::uint8_t>(value), image, mapping.offsets);
    return static_cast<int>(mapping.offsets.size());
}

// Finds out which of the tag's two texts the code holds and stores the matching value. A tag that
// is missing or names another condition is logged, and the image stays unchanged.
int read_cond(SourceReader& in, const asm_sourcemapping& mapping, rom_image& image)
{
    std::string code, comment, tag;
    read_line_parts(in, code, comment, tag);
    auto cond = match_cond_tag(tag, false);
    if (!cond)
        return log_problem("quarn_functions::read_cond", "no cond matches were found");
    if (cond->name != mapping.name)
        return log_problem("quarn_functions::read_cond", "cond mapping " + mapping.name + " not found");
    const auto value = conditional_value(code, cond->true_text, cond->false_text);
    // 255 records that the code held neither text. save_cond leaves the line alone for a byte
    // other than 0 or 1, so such a line survives a later write. The result is then 0, although the
    // offsets were filled.
    fill_offsets(value ? static_cast<std::uint8_t>(*value) : 255, image, mapping.offsets);
    return value ? static_cast<int>(mapping.offsets.size()) : 0;
}

int read_table(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image)
{
    const std::string marker = get_mapping_marker(mapping);
    // Peeking leaves the marker line in the stream, so do_table_read gets it as its first line and
    // a data row on it counts as part of the table.
    std::string_view line = Io::peek_line_view(in);
    if (find_whole_marker(line, marker) == std::string_view::npos)
        return log_problem("quarn_functions::read_table",
                           "can't find table marker '" + marker + "' on line " + std::string(line));
    return do_table_read(in, mapping, varmap, image);
}

// Moves the reader just past the label before reading rows; otherwise read_rows would meet the
// label again and end at once. For "  Foo: ..." the label stands at 2 and "Foo:" has 4 characters,
// so reading resumes 6 characters into the line.
int read_label(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image)
{
    const std::string marker = mapping.name + ":";
    std::string_view line = Io::peek_line_view(in);
    const std::size_t at = find_whole_label(line, mapping.name);
    if (at == std::string_view::npos) // cannot happen: the mapping matched this line
        return log_problem("quarn_functions::read_label", "can't find label '" + marker + "'");
    // The rest of the label line is the first line of the rows.
    in.Seek(in.Tell() + static_cast<std::int64_t>(at + marker.size()));
    // A labelval place takes only the first value of the first row, while a label place takes all
    // rows of its region.
    return mapping.type == asm_sourcetype::labelval ? do_labelval_read(in, mapping, varmap, image)
                                                    : do_table_read(in, mapping, varmap, image);
}

// Joins the bytes of all rows and writes the whole run at each offset. One row without values
// gives up the table before anything is written. The result counts bytes over all offsets: rows of
// 3 and 2 bytes at two offsets give 10.
int do_table_read(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image)
{
    std::vector<std::uint8_t> bytes;
    bool failed = false;
    std::string bad_line;
    read_rows(in, varmap, [&](std::string_view line, const checked_row& checked) {
        auto row = checked_values(line, checked, varmap, false);
        if (row.empty()) {
            failed = true;
            bad_line = line;
            return false;
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
        return true;
    });
    if (failed)
        return log_problem("quarn_functions::do_table_read", "no data on datarow " + bad_line);
    for (std::uint32_t offset : mapping.offsets)
        overwrite(image, bytes, offset);
    return static_cast<int>(mapping.offsets.size() * bytes.size());
}

// Stores the first value of the first data row after the label. A word row with $1234,$5678 yields
// 34 12, and the result is 2 for one offset.
int do_labelval_read(SourceReader& in, const asm_sourcemapping& mapping, const asm_varmap& varmap, rom_image& image)
{
    std::vector<std::uint8_t> bytes;
    bool seen = false;
    std::string row_line;
    read_rows(in, varmap, [&](std::string_view line, const checked_row& checked) {
        seen = true;
        row_line = line;
        bytes = checked_values(line, checked, varmap, true);
        return false;
    });
    // A region that ends before any data row is not reported as a problem; only a row without a
    // value is.
    if (!seen)
        return 0;
    if (bytes.empty())
        return log_problem("quarn_functions::do_labelval_read", "no data on datarow " + row_line);
    for (std::uint32_t offset : mapping.offsets)
        overwrite(image, bytes, offset);
    return static_cast<int>(mapping.offsets.size() * bytes.size());
}

namespace data {

int read_assembly_data(const std::string& asm_path, const std::string& varmap_text, const std::string& payload,
                       unsigned char* rom, std::size_t size)
{
    // A source that cannot be opened leaves the reader failed: no line is read and every mapping
    // counts as unmatched.
    SourceReader in;
    Io::open_file(asm_path, in);
    const asm_varmap varmap = parse_varmap(varmap_text);
    const std::vector<asm_sourcemapping> mappings = parse_mappings(payload);
    // A null image is accepted only with size 0, where the range below is empty.
    if (!rom && size > 0)
        throw std::invalid_argument("the ROM image is missing");
    // The walk works on this copy, so an exception leaves the caller's bytes untouched. The copy
    // back runs over the vector's whole length, so no reader may make it longer than `size`.
    rom_image image(rom, rom + size);
    read_assembly_source(in, varmap, mappings, image);

    // Only a source read to its end without an exception reaches the caller's image.
    std::copy(image.begin(), image.end(), rom);
    return 0;
}

// The actions drop the readers' results, so after a logged problem the walk goes on and still
// counts the mapping as used.
void read_assembly_source(SourceReader& in, const asm_varmap& varmap, const std::vector<asm_sourcemapping>& mappings,
                          rom_image& image)
{
    walk_places(
        in, mappings,
        {.unmarked = [](SourceReader& stream) { Io::skip_line(stream); },
         .opval = [&](SourceReader& stream, const asm_sourcemapping& m) { read_opval(stream, m, varmap, image); },
         .cond = [&](SourceReader& stream, const asm_sourcemapping& m) { read_cond(stream, m, image); },
         .table = [&](SourceReader& stream, const asm_sourcemapping& m) { read_table(stream, m, varmap, image); },
         .label = [&](SourceReader& stream, const asm_sourcemapping& m) { read_label(stream, m, varmap, image); }},
        "quarn_functions::data::read_mapped_line");
}

} // namespace data
} // namespace quarn_functions
