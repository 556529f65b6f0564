#pragma once
// Game text to bytes and back with one of the project's two text tables (256 texts, entry n the
// text of byte n; empty entries stand for nothing). Bytes without an entry read as "{XX}", and
// "{hex}" in a text writes that byte back. Line breaks: the tables spell them "\n" (one) and
// "\2" (two); an edit box holds "\r\n".
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TextItems {

using TextTable = std::array<std::string, 256>;

// The table text of each byte, "{%02X}" where the entry is empty.
std::string DecodeBytes(std::span<const std::uint8_t> bytes, const TextTable& table);
// The decoded text as an edit box shows it: "\n" becomes a line break, "\2" two.
std::string ToBoxText(std::string_view decoded);

struct Encoded {
    std::vector<std::uint8_t> bytes; // the text's bytes and its terminating 0
    bool ok = true;
    // When a character has no entry: the character as the box shows it ("line break" for one),
    // and its position among the box's characters, counted from 1 (a line break is one).
    std::string badCharacter;
    int position = 0;
};

// Encodes a box's text: line breaks as "\2" for each pair and "\n" for one left over; "{hex}"
// up to the first "}" (or the end) as the low 8 bits of its hexadecimal digits, other characters
// skipped; otherwise the lowest byte whose entry equals the next two characters, else the next
// one. A character no entry matches is refused (ok false, nothing encoded after it).
Encoded EncodeText(std::string_view boxText, const TextTable& table);

} // namespace TextItems
