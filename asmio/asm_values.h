#pragma once
// Value texts of annotated sources and the ROM bytes they stand for.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using asm_varmap = std::map<std::string, int>;

// A number ($hex, %binary, 0xhex, decimal, each with an optional '-') or a varmap symbol (a text
// whose first character, after an optional '-', is a letter or '_', as the assembler's names).
// Throws std::invalid_argument.
std::int32_t translate_value(std::string_view text, const asm_varmap& varmap);

// Replaces image bytes from the offset on; throws std::runtime_error when they would pass the end.
void overwrite(std::vector<std::uint8_t>& image, std::span<const std::uint8_t> bytes, std::size_t offset);

namespace std_assembly::shared {

std::int32_t get_asmvar(const asm_varmap& varmap, std::string_view text);
void fill_offsets(std::uint8_t value, std::vector<std::uint8_t>& image, const std::vector<std::uint32_t>& offsets);

// A changed value where the source writes a symbol, and no symbol of the place stands for it; the
// caller names the line.
struct unwritable_symbol : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text of the `width` bytes at the offset: the old text when it is a symbol that stands for
// the value, else the place's symbol for this value index when it does, else the number in the old
// text's notation. Throws unwritable_symbol when the old text is a symbol and none of these fits,
// and get_asmvar's error when the old symbol is missing from the varmap.
std::string format_rom_value(std::string_view old_text, const std::vector<std::uint8_t>& image, std::size_t offset,
                             int width, const std::vector<std::string>& symbols, std::size_t index,
                             const asm_varmap& varmap);
std::string int_to_string(std::int64_t value, int base, int width);
int get_numeric_base(std::string_view text);
std::string match_hex_case(std::string_view old_text, std::string new_text);

} // namespace std_assembly::shared
