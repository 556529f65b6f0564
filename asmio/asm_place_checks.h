#pragma once
// The lines of a marked place that the library reads and writes must mean to the library what
// they mean to the assembler. A line holding anything else (an operator among the values, a
// literal, a value the patterns would skip, a data directive the library does not know, a value
// out of its directive's range, an operand that is not immediate) is refused, and the whole call
// fails, rather than reading bytes the assembler does not build or writing a source that builds
// into other bytes. Reading and writing make the same checks, so a place never reads what could
// not be written back.
#include "asmio/SourceReader.h"
#include "asmio/asm_lines.h"
#include "asmio/asm_values.h"
#include "core/asm_sourcemapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarn_functions {

// The code of an opval line (without comment and tag) that begins at `position` of the reader's
// text. A code without any operand is left to the caller, which logs that no operand was found.
// Throws std::runtime_error naming the source file, the line number and the line.
void check_opval_code(const SourceReader& in, std::int64_t position, std::string_view code, const asm_varmap& varmap);

// What the check of a region line found: for a data row, its directive's width and where each
// value stands in the line, so that the reader and the writer need not look for them again.
// Reused from line to line, its list keeps its room.
struct checked_row {
    bool datarow = false;
    int width = 0;
    std::size_t values_start = 0; // just after the directive
    std::vector<std_assembly::shared::text_span> values;
    std::vector<std::int64_t> numbers; // each value's number; -1 for a symbol missing from the varmap
};

// A line of a table or label region that the rows are taken from ("|:ignore" lines and the lines
// that end the region excepted), beginning at `position`. A data row must hold exactly its
// directive and a comma-separated list of values, each in the directive's range. Any other line
// must not hold a data directive in another spelling, nor a directive that makes the assembler
// build the rows other than once, in order, in place. Returns the number of values of a data row
// (0 for other lines). Throws std::runtime_error as above.
std::size_t check_region_line(const SourceReader& in, std::int64_t position, std::string_view line,
                              const asm_varmap& varmap, checked_row* row = nullptr);

// What a directive (the word after '.', in any letter case) does to the lines around it, as far
// as reading a place goes.
enum class directive_kind {
    none,   // nothing the library minds
    data,   // makes bytes
    opens,  // opens a block whose lines are built other than once (.IF..., .REPEAT, .MACRO, .STRUCT)
    closes, // closes such a block
    other,  // moves or adds lines (.SEGMENT, .ORG, .INCLUDE) or continues a block (.ELSE)
};
directive_kind directive_role(std::string_view word);

// The line number (from 1) of the position in the reader's text.
std::int64_t line_number(const SourceReader& in, std::int64_t position);

// The located refusals: "<path> line <n>: can't read or write "<line>" as the assembler builds it:
// <reason>", and with "can't write" for a value the source cannot take. Both log and throw
// std::runtime_error.
[[noreturn]] void refuse_place_line(const SourceReader& in, std::int64_t position, const std::string& reason);
[[noreturn]] void refuse_place_write(const SourceReader& in, std::int64_t position, const std::string& reason);

} // namespace quarn_functions
