// Array values of the values file: "byte[]", "bool[]" and "str[]" texts.
#include "core/type_support.h"

#include "core/error_lines.h"
#include "core/string_functions.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Types {

namespace {

// Separators go between elements only, while the blanks inside the braces are always written.
// {0x0A, 0xFF} becomes "byte[]{ 0x0A 0xFF }", and an empty list becomes "byte[]{  }" with two
// spaces, which ReadArray reads back as empty.
template <typename T>
std::string WriteArray(const char* tag, const std::vector<T>& items, const std::function<std::string(const T&)>& write)
{
    std::string out = std::string(tag) + "{ ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += write(items[i]);
    }
    // The blank before the brace matters when words are read back: extraction stops only at
    // whitespace, so "B}" would be taken as one word.
    return out + " }";
}

// Reads "tag{ e1 e2 }" as a character stream: everything before the first "{" is the tag, which must
// equal the reader's own. `read_one` reads one element and says whether it could.
template <typename T, typename ReadOne>
std::vector<T> ReadArray(const std::string& text, const char* tag, const char* function,
                         const std::function<std::string(const std::string& found)>& mismatch, ReadOne read_one)
{
    std::vector<T> items;
    if (text.empty())
        return items;
    std::istringstream in(text);
    // A new stream takes the global locale, which could change how numbers and the words true and
    // false are read; the classic locale fixes both.
    in.imbue(std::locale::classic());
    std::string found;
    // getline drops the brace but trims nothing, so "byte[] {" yields a tag with a trailing blank
    // and is refused.
    std::getline(in, found, '{');
    in >> std::ws;
    if (found != tag) {
        const std::string message = mismatch(found);
        ErrorLines::Throw<std::runtime_error>(function, message);
    }
    while (in && !in.eof()) {
        // The closing brace is looked for only where an element would start, after whitespace has
        // been skipped. Whatever follows it is ignored.
        if (in.peek() == '}')
            break;
        T item{};
        const bool ok = read_one(in, item);
        // The item is stored before `ok` is tested, so a failed read leaves its fallback value as
        // the last element: "byte[]{ 0x0A zz 0x0B }" gives 0x0A and 0x00, and 0x0B is not reached.
        items.push_back(item);
        if (!ok)
            break;
        in >> std::ws;
    }
    return items;
}

// The callers pass the text around the found tag because their messages differ in punctuation and
// in the whitespace hint.
std::string ReadMismatch(const char* reader, const char* tag, const char* before_found, const std::string& found,
                         const char* after)
{
    return std::string(reader) + " expected an array tag of " + tag + before_found + found + after;
}

// Shared by both word readers; `function` carries the public name into the error line and the
// message, so a failure names the reader that was called.
std::vector<std::string> ReadWords(const std::string& text, const char* function)
{
    return ReadArray<std::string>(
        text, strvec_tag, function,
        [function](const std::string& found) {
            return ReadMismatch(function, strvec_tag, " , but instead found ", found, "");
        },
        [](std::istream& in, std::string& word) { return static_cast<bool>(in >> word); });
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What the byte reader accepts in full: hexadecimal digits, optionally after "0x" or "0X".
bool IsByteElement(std::string_view word)
{
    if (word.starts_with("0x") || word.starts_with("0X"))
        word.remove_prefix(2);
    // all_of is true for an empty range, so without the first test a bare "0x" would pass as a
    // byte.
    return !word.empty() && std::all_of(word.begin(), word.end(), IsHexDigit);
}

} // namespace

std::string bytevec(const std::vector<std::uint8_t>& bytes)
{
    return WriteArray<std::uint8_t>(bytevec_tag, bytes, [](const std::uint8_t& b) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(b));
        return std::string(buffer);
    });
}

// Each flag is written as the word bool_to_text gives, which is lower case and so matches what the
// boolalpha reader expects.
std::string boolvec(const std::vector<bool>& flags)
{
    const std::vector<char> chars(flags.begin(), flags.end()); // std::vector<bool> has no element references
    return WriteArray<char>(boolvec_tag, chars, [](const char& flag) { return bool_to_text(flag != 0); });
}

std::string mfcstrvec(const std::vector<std::string>& words)
{
    return WriteArray<std::string>(strvec_tag, words, [](const std::string& word) {
        // An empty word or one holding any whitespace would read back as a different list.
        const char* refusal = nullptr;
        if (word.empty())
            refusal = "to_string(mfcstr) doesn't support empty strings";
        else if (std::any_of(word.begin(), word.end(), Strings::IsSpace))
            refusal = "to_string(mfcstr) doesn't yet support strings with embedded spaces";
        // The throw leaves WriteArray midway, so one refused word means that no text is returned
        // for the whole list.
        if (refusal) {
            ErrorLines::Throw<std::runtime_error>("Types::mfcstrvec", refusal);
        }
        return word;
    });
}

std::vector<std::uint8_t> bytevec(const std::string& text)
{
    return ReadArray<std::uint8_t>(
        text, bytevec_tag, "Types::bytevec",
        [](const std::string& found) {
            return ReadMismatch("Types::bytevec", bytevec_tag, " ,but instead found ", found,
                                " (check whitespace as well)");
        },
        [](std::istream& in, std::uint8_t& byte) {
            // Reading straight into a std::uint8_t would extract a single character, so the number
            // goes through an unsigned. std::hex takes the digits with or without "0x".
            unsigned value = 0;
            const bool ok = static_cast<bool>(in >> std::hex >> value);
            // Only the low eight bits are kept: 0x1FF is stored as 0xFF.
            byte = ok ? static_cast<std::uint8_t>(value & 0xFFu) : 0;
            return ok;
        });
}

std::vector<bool> boolvec(const std::string& text)
{
    // Read into chars: std::vector<bool> has no element references.
    const auto flags = ReadArray<char>(
        text, boolvec_tag, "Types::boolvec",
        [](const std::string& found) {
            return ReadMismatch("Types::boolvec", boolvec_tag, ", but instead found ", found,
                                " (check whitespace as well)");
        },
        [](std::istream& in, char& flag) {
            bool value = false;
            const bool ok = static_cast<bool>(in >> std::boolalpha >> value);
            flag = ok && value;
            return ok;
        });
    return std::vector<bool>(flags.begin(), flags.end());
}

std::vector<std::string> stdstrvec(const std::string& text)
{
    return ReadWords(text, "Types::stdstrvec");
}
std::vector<std::string> mfcstrvec(const std::string& text)
{
    return ReadWords(text, "Types::mfcstrvec");
}

// The brace must follow the tag directly; "str[] { A }" counts as having no tag.
std::string array_tag(const std::string& text)
{
    for (const char* tag : {strvec_tag, boolvec_tag, bytevec_tag})
        if (text.starts_with(std::string(tag) + "{"))
            return tag;
    return {};
}

std::string array_body(const std::string& text)
{
    // Only the outer braces go and inner blanks stay: "byte[]{ 0x0A }" gives " 0x0A ". A missing
    // closing brace is tolerated here; validate_array checks for it separately.
    const std::string tag = array_tag(text);
    if (tag.empty())
        return text;
    std::string body = text.substr(tag.size());
    if (body.starts_with('{'))
        body.erase(0, 1);
    if (body.ends_with('}'))
        body.pop_back();
    return body;
}

std::vector<std::string> split_array(const std::string& text)
{
    std::vector<std::string> words;
    const std::string body = array_body(text);
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && Strings::IsSpace(body[i]))
            ++i;
        const std::size_t start = i;
        while (i < body.size() && !Strings::IsSpace(body[i]))
            ++i;
        // Trailing whitespace leaves `start` at the end of the body with nothing after it; this
        // test keeps that from adding an empty word.
        if (i > start)
            words.push_back(body.substr(start, i - start));
    }
    return words;
}

// The cheap checks run first and in this order, so a text with several problems reports only the
// first. For example, an unknown type without a closing brace is told about the brace.
pair_result<std::string> validate_array(const std::string& type, const std::string& text)
{
    using result = pair_result<std::string>;
    if (type.empty())
        return result(false, "Empty type names ('') are not supported; a type must be declared.");
    if (text.empty())
        return result(false, "The '" + type + "' array value cannot be an empty string.");
    if (!text.ends_with('}'))
        return result(false, "The '" + type + "' value is missing its closing brace.");
    if (type != strvec_tag && type != boolvec_tag && type != bytevec_tag)
        return result(false, "Array type '" + type + "' cannot be validated.");

    // Throws inside this block are turned into a failed result below, so both kinds of bad content
    // get the same leading "failed validation" line.
    try {
        // The text must carry the tag of its declared type: "bool[]{ true }" is malformed for
        // "byte[]". Once this holds, split_array strips that same tag.
        if (!text.starts_with(type + "{"))
            throw std::runtime_error("The '" + type + "' value is malformed.");
        const auto elements = split_array(text);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::string& element = elements[i];
            // Words of a "str[]" need no check of their own, so this stays true for them.
            bool ok = true;
            if (type == boolvec_tag) {
                const std::string word = Strings::ToLower(element);
                ok = word == "true" || word == "false";
            } else if (type == bytevec_tag) {
                ok = IsByteElement(element);
            }
            // The first bad element ends the check, and its index counts from 0: "byte[]{ 0x0A zz
            // }" reports index 1.
            if (!ok)
                throw std::runtime_error("Can't convert index " + std::to_string(i) + " '" + element + "' into a '" +
                                         type + "'.");
        }
    } catch (const std::exception& e) {
        return result(false, "Array type '" + type + "' failed validation.\n" + e.what());
    }
    return result(true, text);
}

} // namespace Types
