#pragma once
// Value types of the values file: the closed set of type names, the byte width of each numeric
// type, and the text forms numbers and booleans are written in (decimal, "0x" and "$"
// hexadecimal, "%" binary, true/false). Numbers are signed 32-bit throughout; wider texts wrap.
// Array values ("byte[]", "bool[]", "str[]") are at the end.
#include "core/pair_result.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Types {

// Name sets, ordered byte-wise; built on first use and read-only afterwards.
const std::set<std::string>& signed_dec_set();   // int16 int24 int32 int8
const std::set<std::string>& unsigned_dec_set(); // uint16 uint24 uint32 uint8
const std::set<std::string>& hex_set();          // hex16 hex24 hex32 hex8
const std::set<std::string>& raw_set();          // bword byte dword word
const std::set<std::string>& addr_set();         // addr opcode
const std::set<std::string>& rgb_set();          // rgb
// The 19 names of the sets above and their widths in bytes ("bword" is 3, "word" 2).
const std::map<std::string, int>& byte_widths();

// The 24 type names: the six sets in the order above, then str, bool, str[], bool[], byte[].
std::vector<std::string> all_type_names();
std::set<std::string> dec_types();  // signed and unsigned decimal
std::set<std::string> hex_types();  // hex and raw; not rgb
std::set<std::string> addr_types(); // addr, opcode
bool has_byte_width(const std::string& type);
// Throws std::invalid_argument "<type> doesn't have a defined byte width.".
int byte_width(const std::string& type);

// The text forms. Each is a whole-text pattern: an optional minus sign, then
//   dec  decimal digits                    hex  "0x" (lower-case x) and hexadecimal digits
//   addr "$" and hexadecimal digits        bin  "%" and binary digits
//   boolean  "true" or "false", any letter case
enum class text_form { dec, hex, addr, bin, boolean };

struct form_match {
    bool negative = false;
    std::string digits; // the digit group ("0x" kept for hex); the word for booleans
};

// Matches the whole text against the form or logs and throws std::invalid_argument
// "failed to find a '<kind>' match for text: <trimmed text>".
form_match find_match(const std::string& text, const std::string& kind, text_form form);

// An empty text gives 0; otherwise the trimmed text must match the form. Digit groups beyond the
// signed 64-bit range throw std::out_of_range "stoll argument out of range"; the result is the
// low 32 bits, negated when the sign is present (4294967295 gives -1).
int dec_to_int(const std::string& text);
int hex_to_int(const std::string& text);
int addr_to_int(const std::string& text);
int bin_to_int(const std::string& text);

// is_dec matches the untrimmed text as a whole; the others look for their form anywhere in the
// trimmed text. All are true for an empty text.
bool is_dec(const std::string& text);
bool is_hex(const std::string& text);
bool is_addr(const std::string& text);
bool is_bin(const std::string& text);

// Any numeric form; throws std::invalid_argument "unknown type format for <text>" otherwise.
int to_int(const std::string& text);
bool to_bool(const std::string& text);

std::string int_to_dec(int value);
std::string int_to_hex(int value, int digits = 2);               // -0x10, 0x00ff: lower case, padded, never cut
std::string int_to_addr(int value, int digits = 2);              // -$10, $0a
std::string normalize_hex(const std::string& text, bool upper);  // 0x0a -> 0x0A
std::string normalize_addr(const std::string& text, bool upper); // $0a -> $0A
std::string bool_to_text(bool value);
std::string int_to_bin(int value); // %00000101, at least eight digits

// Array values: the type name as tag, then the elements between "{ " and " }", one space apart.
inline constexpr char bytevec_tag[] = "byte[]";
inline constexpr char boolvec_tag[] = "bool[]";
inline constexpr char strvec_tag[] = "str[]";

std::string bytevec(const std::vector<std::uint8_t>& bytes); // byte[]{ 0x0A 0xFF }
std::string boolvec(const std::vector<bool>& flags);         // bool[]{ true false }
// Throws std::runtime_error (after an error line) for a word that is empty or holds whitespace:
// either would not read back as the same word.
std::string mfcstrvec(const std::vector<std::string>& words); // str[]{ A B }

// Readers: an empty text gives an empty list; a tag other than the reader's own logs and throws
// std::runtime_error; an element that cannot be read is kept as 0 or false and ends the list.
std::vector<std::uint8_t> bytevec(const std::string& text);
std::vector<bool> boolvec(const std::string& text);
std::vector<std::string> stdstrvec(const std::string& text);
std::vector<std::string> mfcstrvec(const std::string& text);

// "str[]", "bool[]" or "byte[]" when the text begins with that tag and "{", else empty.
std::string array_tag(const std::string& text);
// The text between the braces, or the text unchanged when it has no array tag.
std::string array_body(const std::string& text);
// The whitespace-separated words of the body.
std::vector<std::string> split_array(const std::string& text);

// Checks an array text before it is stored: success with the text unchanged, or the message.
pair_result<std::string> validate_array(const std::string& type, const std::string& text);

} // namespace Types

// "$" form with upper-case digits, zero-padded to the digits asked for (at most 16): -$0A, $1234.
std::string int_to_dollar_hex(int value, unsigned digits);
std::string byte_to_dollar_hex(int value);
