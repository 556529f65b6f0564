/*
 * Provides byte-wise text helpers for joining, splitting, trimming, padding and case changes, plus
 * a stream reader for back-quoted text. One whitespace test serves both trimming and the blank
 * check, and the two copying trims hand their own copy to the in-place one. Case changes go
 * through Os::AsciiText one character at a time.
 */
#include "core/string_functions.h"

#include "core/error_lines.h"
#include "platform/os/AsciiText.h"

#include <stdexcept>

namespace Strings {

bool IsSpace(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r': return true;
    default: return false;
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // An empty separator would be found at `start` without moving it, so the loop below would
    // never end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        auto hit = text.find(separator, start);
        if (hit == std::string_view::npos)
            break;
        pieces.emplace_back(text.substr(start, hit - start));
        start = hit + separator.size();
    }
    // "a,,b" gives "a", "" and "b". After a final separator `start` equals the text's size, which
    // substr accepts, so "a," ends with an empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string StripPrefix(std::string_view text, std::string_view prefix)
{
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // throwing. A text equal to the prefix gives the same empty result as a mismatch.
    if (text.substr(0, prefix.size()) != prefix)
        return {};
    return std::string(text.substr(prefix.size()));
}

void TrimInPlace(std::string& text, TrimSide side)
{
    // The end is trimmed first and then bounds the scan from the front, so an all-blank text stops
    // at 0 and becomes empty.
    std::size_t last = text.size();
    while (last > 0 && IsSpace(text[last - 1]))
        --last;
    std::size_t first = 0;
    if (side == TrimSide::Both)
        while (first < last && IsSpace(text[first]))
            ++first;
    text = text.substr(first, last - first);
}

std::string Trim(std::string text)
{
    TrimInPlace(text);
    return text;
}

std::string TrimRight(std::string text)
{
    TrimInPlace(text, TrimSide::Right);
    return text;
}

bool IsBlank(std::string_view text)
{
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

std::string PadRight(std::string text, int width)
{
    // The sign is tested before the cast, which would turn a negative width into a huge size.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string ToLower(std::string text)
{
    for (char& c : text)
        c = Os::AsciiText::Lower(c);
    return text;
}

std::string ToUpper(std::string text)
{
    for (char& c : text)
        c = Os::AsciiText::Upper(c);
    return text;
}

std::istream& operator>>(std::istream& in, BackQuoted target)
{
    constexpr char quote = '`';
    // The comparison is made on int_type so that end of input cannot be mistaken for a character.
    if (in.peek() != std::char_traits<char>::to_int_type(quote)) {
        static const std::string message = "can't read quoted string with missing leading quote";
        ErrorLines::Throw<std::runtime_error>("Strings::operator >>", message);
    }
    in.get();
    std::string text;
    // getline consumes the closing quote without storing it.
    std::getline(in, text, quote);
    target.text = std::move(text);
    return in;
}

} // namespace Strings
