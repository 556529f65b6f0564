/*
 * Maps between a data directive in a source line, its enum value, its spelling and its bytes per
 * value. A directive added to the enum needs a case in both switches and a test in the line
 * search.
 */
#include "asmio/asm_tabletype.h"

#include "asmio/asm_lines.h"

#include <stdexcept>

namespace quarn_functions {

asm_tabletype get_line_tabletype(std::string_view line)
{
    using std_assembly::shared::token_before_comment;
    // The order of the tests decides, not the place on the line: with both .WORD and .BYTE before
    // the comment, the row counts as .BYTE. check_region_line tries the directives in the same
    // order, and the two must stay in step.
    if (token_before_comment(line, ".BYTE"))
        return asm_tabletype::byte;
    if (token_before_comment(line, ".WORD"))
        return asm_tabletype::word;
    if (token_before_comment(line, ".FARADDR"))
        return asm_tabletype::faraddr;
    throw std::invalid_argument("no recognized asm_tabletype is defined on the line " + std::string(line));
}

std::string get_tabletype_prefix(asm_tabletype type)
{
    switch (type) {
    case asm_tabletype::byte: return ".BYTE";
    case asm_tabletype::word: return ".WORD";
    case asm_tabletype::faraddr: return ".FARADDR";
    case asm_tabletype::none: throw std::invalid_argument("asm_tabletype::none does not have a valid prefix");
    }
    // Reached only by a number cast to the enum that matches none of its names.
    throw std::invalid_argument("No prefix for unrecognized asm_tabletype value " +
                                std::to_string(static_cast<std::int32_t>(type)));
}

int get_tabletype_bytelength(asm_tabletype type)
{
    switch (type) {
    case asm_tabletype::byte: return 1;
    case asm_tabletype::word: return 2;
    case asm_tabletype::faraddr: return 3;
    case asm_tabletype::none: throw std::invalid_argument("asm_tabletype::none does not have a valid bytevalue");
    }
    throw std::invalid_argument("No bytelength for unrecognized asm_tabletype value " +
                                std::to_string(static_cast<std::int32_t>(type)));
}

} // namespace quarn_functions
