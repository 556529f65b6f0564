#pragma once
// Case and blanks of the program's byte texts, ASCII only: bytes from 0x80 up are never folded or
// trimmed, whatever the locale. The text helpers of core (Strings) and the ini files share these.
#include <string_view>

namespace Os::AsciiText {

constexpr char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal but for the case of ASCII letters.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The text without the leading and trailing bytes found in `blanks`; each caller names its own
// set, because the ini files, the names in them and the program's texts trim different ones.
constexpr std::string_view Trim(std::string_view text, std::string_view blanks)
{
    while (!text.empty() && blanks.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && blanks.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

} // namespace Os::AsciiText
