#pragma once
// The data directives a row of a table may carry.
#include <cstdint>
#include <string>
#include <string_view>

enum class asm_tabletype : std::int32_t {
    none = 0,
    byte = 1,    // .BYTE, 1 byte per value
    word = 2,    // .WORD, 2 bytes
    faraddr = 3, // .FARADDR, 3 bytes
};

namespace quarn_functions {

// The first of .BYTE, .WORD, .FARADDR found before the line's first ';'; throws std::invalid_argument.
asm_tabletype get_line_tabletype(std::string_view line);
std::string get_tabletype_prefix(asm_tabletype type);
int get_tabletype_bytelength(asm_tabletype type);

} // namespace quarn_functions
