#pragma once
// Small text operations shared by the program and the assembly source library.
// Texts are narrow 8-bit bytes; whitespace and case are ASCII only, so bytes >= 0x80 are
// never classified or folded, whatever the locale.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace Strings {

// Space, tab, line feed, vertical tab, form feed, carriage return.
bool IsSpace(char c);

std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// An empty text gives no pieces; empty pieces between, before and after separators are kept.
// The separator must not be empty.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// The rest after the prefix, or an empty text when the text does not begin with it.
std::string StripPrefix(std::string_view text, std::string_view prefix);

enum class TrimSide { Both, Right };
void TrimInPlace(std::string& text, TrimSide side = TrimSide::Both);
std::string Trim(std::string text);
std::string TrimRight(std::string text);
bool IsBlank(std::string_view text);

// The text followed by spaces up to the width; a longer text is returned unchanged.
std::string PadRight(std::string text, int width);
std::string ToLower(std::string text);
std::string ToUpper(std::string text);

// Target of the back-quoted reader: `text` with no escapes, so it cannot hold a back quote.
struct BackQuoted {
    std::string& text;
};
inline BackQuoted backquoted(std::string& text)
{
    return BackQuoted{text};
}

// Reads a back-quoted text; no whitespace is skipped first. Throws std::runtime_error (after an
// error line) when the next character is not a back quote, leaving the target unchanged.
std::istream& operator>>(std::istream& in, BackQuoted target);

} // namespace Strings
