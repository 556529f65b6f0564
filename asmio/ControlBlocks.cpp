/*
 * Keeps a stack of the blocks open so far and refuses a place that starts while the stack is not
 * empty. Track must be given the lines outside the places in source order, since an opening
 * directive pushes and a closing one pops. RequireOutside only reads the top of the stack, so its
 * message names the innermost block.
 */
#include "asmio/ControlBlocks.h"

#include "asmio/asm_place_checks.h"
#include "core/string_functions.h"

namespace {

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_name_char(char c)
{
    return is_letter(c) || c == '_' || (c >= '0' && c <= '9');
}

// The directive word of the line's first statement, past its labels ("name:", "@name:", ":");
// empty when the statement is not a directive.
std::string_view first_directive(std::string_view line)
{
    // Each turn skips one label. In "loop: .IF X" the name ends at 4 on the ':', so i becomes 5,
    // the blank is skipped and the '.' at 6 yields ".IF".
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && Strings::IsSpace(line[i]))
            ++i;
        if (i == line.size())
            return {};
        if (line[i] == '.')
            break;
        std::size_t e = line[i] == '@' ? i + 1 : i;
        while (e < line.size() && is_name_char(line[e]))
            ++e;
        if (e >= line.size() || line[e] != ':')
            return {};
        i = e + 1;
    }
    std::size_t e = i + 1;
    // A digit counts only after a first letter, so ".2" yields just ".", which Track drops by its
    // length.
    while (e < line.size() && (is_letter(line[e]) || (e > i + 1 && line[e] >= '0' && line[e] <= '9')))
        ++e;
    return line.substr(i, e - i);
}

} // namespace

void ControlBlocks::Track(std::string_view line, std::int64_t position)
{
    const std::string_view directive = first_directive(line);
    if (directive.size() < 2 || directive == ".BYTE" || directive == ".WORD")
        return;
    switch (quarn_functions::directive_role(directive.substr(1))) {
    case quarn_functions::directive_kind::opens: open_.push_back({std::string(directive), position}); break;
    case quarn_functions::directive_kind::closes:
        // The innermost block goes, whichever directive opened it; a closing directive with
        // nothing open is ignored.
        if (!open_.empty())
            open_.pop_back();
        break;
    default: break;
    }
}

void ControlBlocks::RequireOutside(const SourceReader& in, std::int64_t position) const
{
    if (open_.empty())
        return;
    const Open& block = open_.back();
    quarn_functions::refuse_place_line(
        in, position,
        "a place inside the " + block.directive + " block of line " +
            std::to_string(quarn_functions::line_number(in, block.position)) +
            ", which the library does not follow (it reads a place as assembled once, in order)");
}
