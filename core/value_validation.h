#pragma once
// Validation of a numeric value while the user edits it: the typed text is parsed in its type's
// form, checked against the range the type's byte width allows, and handed to a converter that
// writes it back in the type's form. Nothing here throws; every outcome is a pair_result whose
// text is either the converter's text (success) or the message explaining the refusal.
#include "core/pair_result.h"

#include <functional>
#include <string>

namespace Types {

// Writes a parsed value back as text. For "uint32" and "dword" values from 2^31 upward the
// value arrives as its 32-bit pattern (a negative int).
using edit_converter = std::function<std::string(int)>;

// int8..int32 (signed range) and uint8..uint32 (unsigned range), decimal texts.
pair_result<std::string> validate_dec_edit(std::string type, int width, std::string text, edit_converter convert);
// hex8..hex32 (signed range), byte, word, bword, dword and rgb (unsigned range), "0x" texts.
pair_result<std::string> validate_hex_edit(std::string type, int width, std::string text, edit_converter convert);
// addr and opcode, "$" texts.
pair_result<std::string> validate_addr_edit(std::string type, int width, std::string text, edit_converter convert);

// The converter the value editors hand to the validators for a type with a byte width: decimal
// for the int and uint types, "0x" with twice the width in digits for the hex, raw and rgb types,
// "$" with twice the width in digits for addr and opcode. The 32-bit unsigned types read the
// value as unsigned, so their upper half is written as 4294967295 or 0xFFFFFFFF, never negative.
// A type without a byte width gives an empty converter.
edit_converter value_edit_converter(const std::string& type, bool upper);

} // namespace Types
