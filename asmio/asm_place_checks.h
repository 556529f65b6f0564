#pragma once
// The lines of a marked place that the library reads and writes must mean to the library what
// they mean to the assembler. A line holding anything else (an operator among the values, a
// literal, a value the patterns would skip, a data directive the library does not know, a value
// out of its directive's range, an operand that is not immediate) is refused, and the whole call
// fails, rather than reading bytes the assembler does not build or writing a source that builds
// into other bytes. Reading and writing make the same checks, so a place never reads what could
// not be written back.
#include "asmio/SourceReader.h"
#include "asmio/asm_values.h"
#include "core/asm_sourcemapping.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarn_functions {

// The code of an opval line (without comment and tag) that begins at `position` of the reader's
// text. A code without any operand is left to the caller, which logs that no operand was found.
// Throws std::runtime_error naming the source file, the line number and the line.
void check_opval_code(const SourceReader& in, std::int64_t position, std::string_view code, const asm_varmap& varmap);

// A line of a table or label region that the rows are taken from ("|:ignore" lines and the lines
// that end the region excepted), beginning at `position`. A data row must hold exactly its
// directive and a comma-separated list of values, each in the directive's range; a symbol must be
// the mapping's symbol for its value index (counted from `index`), or it could not be written
// back. Any other line must not hold a data directive in another spelling. Returns the number of
// values of a data row (0 for other lines). With `first_value_only` (a label value) only the
// first value is the place's, so only its symbol must be listed. Throws std::runtime_error as above.
std::size_t check_region_line(const SourceReader& in, std::int64_t position, std::string_view line,
                              const asm_sourcemapping& mapping, const asm_varmap& varmap, std::size_t index,
                              bool first_value_only);

} // namespace quarn_functions
