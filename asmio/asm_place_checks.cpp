/*
 * Guards the reading and writing of annotated lines: each check walks a line from left to right
 * and stops with an exception at the first thing it can't account for. An operand line goes
 * through labels, mnemonic, # and one value; a region line goes through its directives, then its
 * labels, the data directive and the comma-separated list. Both let find_data_value say where a
 * value stands and check_range say whether it fits. Failures run through refuse_line, which
 * locates the line in the reader's text, so positions passed in must be offsets into that same
 * text.
 */
#include "asmio/asm_place_checks.h"

#include "asmio/asm_lines.h"
#include "asmio/asm_tabletype.h"
#include "core/error_lines.h"
#include "core/string_functions.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn_functions {

namespace {

using std_assembly::shared::find_data_value;
using std_assembly::shared::text_span;

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_name_start(char c)
{
    return is_letter(c) || c == '_';
}
bool is_name_char(char c)
{
    return is_name_start(c) || (c >= '0' && c <= '9');
}
// Letters, digits and '_' count too, so this accepts symbols and decimal numbers as well as the $
// and % prefixes. It looks at one character only and does not promise a well-formed value.
bool starts_value(char c)
{
    return is_name_char(c) || c == '$' || c == '%';
}

// Gives s.size() when nothing but blanks is left, so callers compare the result with the size
// before they index with it.
std::size_t skip_blanks(std::string_view s, std::size_t i)
{
    while (i < s.size() && Strings::IsSpace(s[i]))
        ++i;
    return i;
}

// Past the labels (and blanks) a line may begin with: "name:", "@name:" and the unnamed ":".
std::size_t skip_labels(std::string_view s, std::size_t i)
{
    // Each round takes one label and starts again behind its colon, so "foo: @l: .BYTE 1" ends at
    // the dot. When no further label follows, the result is the first non-blank position, not the
    // end of the last label. A blank between name and colon ends the search: "foo :" gives the
    // position of "foo".
    for (;;) {
        i = skip_blanks(s, i);
        std::size_t j = i < s.size() && s[i] == '@' ? i + 1 : i;
        std::size_t k = j;
        if (k < s.size() && is_name_start(s[k]))
            while (++k < s.size() && is_name_char(s[k])) {
            }
        // The last condition turns down a lone "@:", since '@' needs a name behind it, while a
        // bare ":" has j == i and passes as the unnamed label.
        if (k >= s.size() || s[k] != ':' || (k == j && j != i))
            return i;
        i = k + 1;
    }
}

const char* const not_followed = ", which the library does not follow (it reads a place as assembled once, in order)";

// The whole line around `position`, its number, and the refusal naming both.
[[noreturn]] void refuse_line(const SourceReader& in, std::int64_t position, const char* verb,
                              const std::string& reason)
{
    const std::string_view text = in.Text();
    // A negative position is held at 0 and one past the end at the text's size, so building the
    // message can't itself index outside the text.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max<std::int64_t>(position, 0)), text.size());
    std::size_t begin = at;
    while (begin > 0 && text[begin - 1] != '\n')
        --begin;
    // On a last line without a newline, find gives npos and the minimum turns it into the end of
    // the text.
    std::size_t end = std::min(text.find('\n', at), text.size());
    // Sources with CRLF line ends would otherwise carry the carriage return into the quoted line.
    if (end > begin && text[end - 1] == '\r')
        --end;
    const std::string message = (in.Path().empty() ? std::string("the source") : in.Path()) + " line " +
                                std::to_string(line_number(in, position)) + ": can't " + verb + " \"" +
                                std::string(text.substr(begin, end - begin)) +
                                "\" as the assembler builds it: " + reason;
    ErrorLines::Throw<std::runtime_error>("quarn_functions::check_place_line", message);
}

[[noreturn]] void refuse(const SourceReader& in, std::int64_t position, const std::string& reason)
{
    refuse_line(in, position, "read or write", reason);
}

// Why the text at `c` is not read as the assembler reads it.
std::string stray_reason(char c, const char* where)
{
    // The order decides the wording: quotes come first, then operators, then anything that could
    // begin a value. A '.' counts as a value here because a directive or a dotted name may stand
    // where a value was expected.
    if (c == '"' || c == '\'')
        return "a string or character literal";
    if (std::string_view("+-*/<>&|^~!=()[]{}").find(c) != std::string_view::npos)
        return std::string("an operator or a parenthesis ") + where;
    if (starts_value(c) || c == '.')
        return std::string("a value the library does not read ") + where;
    return std::string("text the library does not read ") + where;
}

std::string bytes_text(int width)
{
    return std::to_string(width) + (width == 1 ? " byte" : " bytes");
}

// The number a value text stands for ($hex, %binary, decimal), held at a bound above every range.
std::uint64_t number_of(std::string_view text)
{
    // Expects a non-empty text whose digits already suit its base; nothing is checked here. "$1FF"
    // runs through 1, 31 and 511.
    unsigned base = 10;
    if (text[0] == '$' || text[0] == '%') {
        base = text[0] == '$' ? 16 : 2;
        text.remove_prefix(1);
    }
    // The widest range, three bytes, ends at 2^24 - 1, so a number held at 2^40 still fails the
    // range test. The hold also keeps the arithmetic from wrapping: 2^40 * 16 + 15 is far below
    // 2^64, however many digits follow.
    constexpr std::uint64_t bound = std::uint64_t(1) << 40;
    std::uint64_t v = 0;
    for (char c : text) {
        const unsigned d = c <= '9' ? unsigned(c - '0') : c <= 'F' ? unsigned(c - 'A' + 10) : unsigned(c - 'a' + 10);
        v = std::min(v * base + d, bound);
    }
    return v;
}

// Every value of a place must lie in its directive's range, as the assembler demands. Gives the
// value, or -1 for a symbol missing from the varmap, which is left to the reader's and the
// writer's own errors.
std::int64_t check_range(const SourceReader& in, std::int64_t position, std::string_view value, int width,
                         const asm_varmap& varmap)
{
    // Gives 255, 65535 and 16777215 for widths 1, 2 and 3. The shift is done in 64 bits.
    const std::int64_t max = (std::int64_t(1) << (8 * width)) - 1;
    if (is_name_start(value[0])) {
        const auto it = varmap.find(std::string(value));
        // The -1 can't be mistaken for a symbol's value, because negative symbol values are
        // refused just below.
        if (it == varmap.end())
            return -1;
        if (it->second < 0 || it->second > max)
            refuse(in, position,
                   "the symbol " + std::string(value) + " stands for " + std::to_string(it->second) +
                       ", which does not fit in " + bytes_text(width));
        return it->second;
    }
    const std::uint64_t number = number_of(value);
    if (number > static_cast<std::uint64_t>(max))
        refuse(in, position, "the value " + std::string(value) + " does not fit in " + bytes_text(width));
    return static_cast<std::int64_t>(number);
}

// The directives that make data. Only .BYTE, .WORD and .FARADDR, in capitals, are read; any
// other would put bytes among the rows that the library does not count. Directives that build
// lines other than once or in order (conditions, repeats, macros, structures) or elsewhere
// (segments, origins, includes) are refused as well, in any letter case.
void check_directives(const SourceReader& in, std::int64_t position, std::string_view code)
{
    // Looks at every dot in the code, not only the first, so a directive standing behind a label
    // or behind another directive is caught too.
    for (std::size_t i = code.find('.'); i != std::string_view::npos; i = code.find('.', i + 1)) {
        std::size_t e = i + 1;
        // Digits count only after a first letter. A dot followed by anything but a letter gives an
        // empty word, which directive_role classes as none.
        while (e < code.size() && (is_letter(code[e]) || (e > i + 1 && code[e] >= '0' && code[e] <= '9')))
            ++e;
        const std::string_view word = code.substr(i + 1, e - i - 1);
        // The comparison is exact, so ".byte" does not pass here and is refused below as data. A
        // longer word such as "BYTE2" is in no list and gets through; check_region_line turns it
        // down when it looks at the character after the directive.
        if (word == "BYTE" || word == "WORD" || word == "FARADDR")
            continue;
        switch (directive_role(word)) {
        case directive_kind::data:
            refuse(in, position,
                   "the data directive ." + std::string(word) +
                       ", which the library does not read (it reads .BYTE, .WORD and .FARADDR)");
        case directive_kind::none: break;
        default: refuse(in, position, "the directive ." + std::string(word) + " inside the place" + not_followed);
        }
    }
}

} // namespace

// Folds the word to capitals and looks it up in four lists that share no word, so the order of the
// tests does not affect the result for listed words. An empty word, or one longer than the buffer,
// is none. A new entry must be written in capitals and fit the buffer, or it will never match.
directive_kind directive_role(std::string_view word)
{
    // Compared in capitals in a buffer of the longest word listed, without a copy on the heap.
    char buffer[12];
    if (word.empty() || word.size() > sizeof buffer)
        return directive_kind::none;
    for (std::size_t i = 0; i < word.size(); ++i)
        buffer[i] = static_cast<char>(word[i] >= 'a' && word[i] <= 'z' ? word[i] - 'a' + 'A' : word[i]);
    const std::string_view upper(buffer, word.size());
    static constexpr std::string_view data[] = {"ADDR",    "ALIGN", "ASCIIZ",  "BANKBYTES", "BYT",    "BYTE",
                                                "DBYT",    "DWORD", "FARADDR", "HIBYTES",   "INCBIN", "LITERAL",
                                                "LOBYTES", "RES",   "TAG",     "WORD"};
    static constexpr std::string_view opens[] = {"REPEAT", "MACRO", "MAC", "STRUCT", "UNION", "ENUM"};
    static constexpr std::string_view closes[] = {"ENDIF",  "ENDREP",    "ENDREPEAT", "ENDMACRO",
                                                  "ENDMAC", "ENDSTRUCT", "ENDUNION",  "ENDENUM"};
    static constexpr std::string_view elsewhere[] = {"SEGMENT", "ORG",       "RELOC",  "INCLUDE",  "CODE",
                                                     "DATA",    "RODATA",    "BSS",    "ZEROPAGE", "ELSE",
                                                     "ELSEIF",  "EXITMACRO", "EXITMAC"};
    auto listed = [&](const auto& list) {
        return std::find(std::begin(list), std::end(list), upper) != std::end(list);
    };
    if (listed(data))
        return directive_kind::data;
    // The prefix test covers the whole .IF family, such as IFDEF and IFNDEF, without listing it.
    // ENDIF begins differently and so still reaches the closing list.
    if (upper.starts_with("IF") || listed(opens))
        return directive_kind::opens;
    if (listed(closes))
        return directive_kind::closes;
    if (listed(elsewhere))
        return directive_kind::other;
    return directive_kind::none;
}

std::int64_t line_number(const SourceReader& in, std::int64_t position)
{
    const std::string_view text = in.Text();
    const std::size_t at = std::min(static_cast<std::size_t>(std::max<std::int64_t>(position, 0)), text.size());
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
}

void refuse_place_line(const SourceReader& in, std::int64_t position, const std::string& reason)
{
    refuse(in, position, reason);
}

void refuse_place_write(const SourceReader& in, std::int64_t position, const std::string& reason)
{
    refuse_line(in, position, "write", reason);
}

void check_opval_code(const SourceReader& in, std::int64_t position, std::string_view code, const asm_varmap& varmap)
{
    const std::size_t start = skip_labels(code, 0);
    std::size_t mnemonic_end = start;
    while (mnemonic_end < code.size() && is_letter(code[mnemonic_end]))
        ++mnemonic_end;
    const std::size_t operand = skip_blanks(code, mnemonic_end);
    // Covers an empty line, a line of labels only and a bare mnemonic such as RTS.
    if (operand == code.size())
        return; // no operand at all
    // The code begins with something other than a letter, for instance a '#' or a dot.
    if (mnemonic_end == start)
        refuse(in, position, "no instruction with an immediate operand");
    // Here the mnemonic's letters run straight into other text, as in "LDA#$10", where no blank
    // separates the two.
    if (operand == mnemonic_end)
        refuse(in, position, "an instruction the library does not read");
    // The scan above took letters only, so comparing with 'Z' is enough to tell capitals from
    // small letters.
    if (!std::all_of(code.begin() + static_cast<std::ptrdiff_t>(start),
                     code.begin() + static_cast<std::ptrdiff_t>(mnemonic_end), [](char c) { return c <= 'Z'; }))
        refuse(in, position, "a mnemonic in small letters, which the library does not read");
    if (code[operand] != '#')
        refuse(in, position,
               "an operand that is not immediate (#), whose new value could change the instruction's length");
    const std::size_t at = operand + 1;
    const auto value = find_data_value(code, at);
    // Has to come before the next test, whose message indexes code[at]: for "LDA #" that position
    // is the end of the code.
    if (at == code.size() || Strings::IsSpace(code[at]))
        refuse(in, position, "no value right after the immediate operand's #");
    // A value found further to the right does not count, since the text skipped on the way would
    // change the byte: in "LDA #<FOO" the '<' stands at the required position and is reported as
    // an operator.
    if (!value || value->pos != at)
        refuse(in, position, stray_reason(code[at], "in the operand"));
    // Only blanks may follow the value. "LDA #$10+1" stops at the '+', and ",X" behind a value is
    // refused as well.
    const std::size_t after = skip_blanks(code, value->end());
    if (after != code.size())
        refuse(in, position,
               after == value->end() && starts_value(code[after]) ? "a value the library does not read in the operand"
                                                                  : stray_reason(code[after], "in the operand"));
    // find_operand searches the whole code on its own. Both searches must settle on the same span,
    // or the value checked here would not be the one find_operand names.
    const auto found = std_assembly::shared::find_operand(code);
    if (!found || found->pos != value->pos || found->len != value->len)
        refuse(in, position, "an operand the library does not read");
    // An immediate operand is held to one byte, 0 to 255. The number itself is not needed, so the
    // result is dropped.
    check_range(in, position, code.substr(value->pos, value->len), 1, varmap);
}

std::size_t check_region_line(const SourceReader& in, std::int64_t position, std::string_view line,
                              const asm_varmap& varmap, checked_row* row)
{
    // Without a row from the caller the spans go into a local list, so the rest of the function
    // has one list to fill either way.
    std::vector<text_span> own;
    std::vector<text_span>& values = row ? row->values : own;
    // A reused row still holds the previous line's findings. Clearing the list and datarow first
    // means an early return can't pass off old values as this line's; the other fields mean
    // something only while datarow is true.
    values.clear();
    if (row)
        row->datarow = false;
    const std::string_view code = line.substr(0, line.find(';'));
    // Runs before the search for a data directive, so a line that holds none of the three but does
    // hold, say, .REPEAT is refused instead of being passed over with 0.
    check_directives(in, position, code);
    // The directive the row is read by: the first of .BYTE, .WORD and .FARADDR, in this order.
    static const std::string_view directives[] = {".BYTE", ".WORD", ".FARADDR"};
    std::size_t at = std::string_view::npos;
    int width = 0;
    // The width doubles as the place in the list plus one, so reordering the directives would
    // break the byte counts. The choice goes by list order and not by position: ".WORD 1 .BYTE 2"
    // picks .BYTE at 8.
    for (int w = 0; w < 3 && at == std::string_view::npos; ++w)
        if ((at = code.find(directives[w])) != std::string_view::npos)
            width = w + 1;
    if (at == std::string_view::npos)
        return 0;
    const std::string_view directive = directives[width - 1];
    // Labels must lead exactly to the chosen directive. In ".WORD 1 .BYTE 2" skip_labels stops at
    // 0 while .BYTE stands at 8, so a second directive on the line is refused here.
    if (skip_labels(code, 0) != at)
        refuse(in, position, "text before " + std::string(directive) + " that is not a label");
    std::size_t i = at + directive.size();
    // Rejects longer words that merely begin like a known directive, such as ".BYTES" or
    // ".WORD_X".
    if (i < code.size() && is_name_char(code[i]))
        refuse(in, position, "a data directive the library does not read");
    if (row) {
        row->datarow = true;
        row->width = width;
        row->values_start = i;
    }

    i = skip_blanks(code, i);
    // Returns the same 0 as a line without a directive; datarow, already true with an empty value
    // list, is what tells the two apart.
    if (i == code.size())
        return 0; // a row without values, which the reader reports
    // First the list as a whole, then each value: an operator tells more than the range of one side.
    for (;;) {
        // At the top of each round i is inside the code and must be exactly where a value begins.
        // For ".BYTE 1, 2" the rounds start at 6 and 9. An empty element, as in "1,,2", fails here
        // because the second comma stands where a value should.
        const auto value = find_data_value(code, i);
        if (!value || value->pos != i)
            refuse(in, position, stray_reason(code[i], "among the values"));
        values.push_back(*value);
        i = skip_blanks(code, value->end());
        if (i == code.size())
            break;
        // Tells apart three mistakes: a value character touching the previous value, one behind a
        // blank as in "1 2", and anything else, such as the '+' in "1+2".
        if (code[i] != ',')
            refuse(in, position,
                   i == value->end() && starts_value(code[i]) ? "values that run together"
                   : starts_value(code[i])                    ? "values not separated by a comma"
                                                              : stray_reason(code[i], "among the values"));
        i = skip_blanks(code, i + 1);
        // Besides refusing the trailing comma, this keeps i inside the code for the next round.
        if (i == code.size())
            refuse(in, position, "a list of values that ends in a comma");
    }
    if (row)
        row->numbers.clear();
    // The numbers are added in step with the values, so numbers[n] belongs to values[n], with -1
    // keeping the place of a missing symbol.
    for (const text_span& value : values) {
        const std::int64_t number = check_range(in, position, code.substr(value.pos, value.len), width, varmap);
        if (row)
            row->numbers.push_back(number);
    }
    return values.size();
}

} // namespace quarn_functions
