#pragma once
// Numbers typed into the battle and enemy editors' edits: every character that is not a digit is
// skipped (a minus sign too), an empty field gives 0, and a value too large for its field stores
// the field's largest value.
#include <cstdint>
#include <optional>
#include <string>

namespace Characters {

// Decimal text, at most `limit`.
unsigned DecimalFieldValue(const std::string& text, unsigned limit);
// Hexadecimal text, at most `limit`.
unsigned HexFieldValue(const std::string& text, unsigned limit);

// A combo whose row r shows id r - 1 (row 0 "--none--" for 0xFF): the row of a byte, or -1 when
// the combo of `rows` rows has none.
int NoneFirstRow(std::uint8_t byte, int rows);
// The byte of a row: 0xFF for row 0, row - 1 otherwise; `loaded` when the combo shows no row.
std::uint8_t NoneFirstByte(int row, std::uint8_t loaded);

} // namespace Characters
