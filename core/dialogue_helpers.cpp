#include "core/dialogue_helpers.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace dialogue_helpers {

namespace {

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Leading white space and an optional "0x" skipped; reading stops at the first character that is
// not a hexadecimal digit. Empty when no digit follows (so "0x" alone is no number).
std::string_view hex_digits(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && Strings::IsSpace(text[i]))
        ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    std::size_t end = i;
    while (end < text.size() && is_hex_digit(text[end]))
        ++end;
    return text.substr(i, end - i);
}

// The low 32 bits of the digits, as an unsigned conversion that wraps.
std::uint32_t read_hex(std::string_view digits)
{
    std::uint32_t value = 0;
    for (char c : digits)
        value = (value << 4) | static_cast<std::uint32_t>(hex_digit_value(c));
    return value;
}

// Leading white space and a sign accepted, reading stops at the first non-digit, no digit gives 0.
std::int32_t read_dec(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && Strings::IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// "0x" and at least two lower-case digits. Offsets past the signed range are written unsigned,
// so that every offset written reads back.
std::string offset_text(std::uint32_t offset)
{
    if (offset <= 0x7fffffffu)
        return Types::int_to_hex(static_cast<int>(offset), 2);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(offset));
    return std::string("0x") + digits;
}

[[noreturn]] void fail(const char* function, const std::string& message)
{
    ErrorLines::Throw<std::runtime_error>(function, message);
}

// What the ini reader gives back for a stored value: the value trimmed, then one pair of enclosing
// quotes taken off.
std::string as_read(const std::string& stored)
{
    std::string text = Strings::Trim(stored);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace

std::string ElementKey(int index)
{
    return "elem" + std::to_string(index);
}

dialogue_element ReadElement(std::string ini_path, std::string routine, std::string key)
{
    const std::string text = Ini::ReadString(ini_path, routine, key, "");
    const std::vector<std::string> parts = Strings::Split(text, "|");
    if (parts.size() != 4)
        fail("dialogue_helpers::ReadElement", "Routine '" + routine + "' read Element '" + key + "' contained " +
                                                  std::to_string(parts.size()) + " parts instead of the expected 4.");
    // An offset without any hexadecimal digit ("", "0x", "zz") names no place in the handler.
    const std::string_view digits = hex_digits(parts[1]);
    if (digits.empty())
        fail("dialogue_helpers::ReadElement",
             "Routine '" + routine + "' Read Element '" + key + "' routineoffset '" + parts[1] + "' is invalid.");
    dialogue_element element;
    element.name = parts[0];
    element.offset = read_hex(digits);
    element.value = read_dec(parts[2]);
    element.comment = parts[3];
    return element;
}

void WriteElement(std::string ini_path, std::string routine, std::string key, dialogue_element element)
{
    for (const std::string* field : {&element.name, &element.comment}) {
        if (field->find('|') == std::string::npos)
            continue;
        const std::string message = "Routine '" + routine + "' Element '" + key + "' can't be written: its " +
                                    (field == &element.name ? "type" : "comment") + " '" + *field +
                                    "' contains the field separator '|'.";
        ErrorLines::Throw<std::invalid_argument>("dialogue_helpers::WriteElement", message);
    }
    const std::vector<std::string> parts{element.name, offset_text(element.offset), Types::int_to_dec(element.value),
                                         element.comment};
    std::string entry = Strings::Join(parts, "|");
    // An entry that would not come back whole from the reader (blanks at either end, or the same quote
    // at both ends once trimmed: a type that starts with one, a comment that ends with it) is written
    // inside a further pair of quotes, which every reader of the file takes off again.
    if (as_read(entry) != entry)
        entry = '"' + entry + '"';
    // A refused write (a line break in the comment, a read-only file) must not pass for a saved one.
    if (!Ini::WriteString(ini_path, routine, key, entry))
        fail("dialogue_helpers::WriteElement",
             "Routine '" + routine + "' Element '" + key + "' could not be written to '" + ini_path + "'.");
}

valuetype_info ReadValuetype(std::string ini_path, std::string marker_type)
{
    const std::string text = Ini::ReadString(ini_path, "VALUETYPES", marker_type, "");
    const std::vector<std::string> parts = Strings::Split(text, "|");
    if (parts.size() != 2)
        fail("dialogue_helpers::ReadValuetype", "Marker '" + marker_type + "' valuetype info contained " +
                                                    std::to_string(parts.size()) + " parts instead of the expected 2.");
    return valuetype_info{read_dec(parts[0]), parts[1]};
}

} // namespace dialogue_helpers
