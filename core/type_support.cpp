/*
 * Holds the tables of value type names and widths, and converts integers and booleans to and from
 * their text forms. Parsing runs from a public reader through ParseForm, which trims the text, to
 * find_match, which checks the whole of it, and then to ToInt64, which relies on that check.
 * Writing splits a value into a sign and an unsigned magnitude, so the minus always stands before
 * the prefix. The name tables are built on first use and handed out by reference.
 */
#include "core/type_support.h"

#include "core/error_lines.h"
#include "core/string_functions.h"

#include <cstdio>
#include <stdexcept>

namespace Types {

namespace {

std::set<std::string> Joined(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out = a;
    out.insert(b.begin(), b.end());
    return out;
}

bool IsDecDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDecDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsBinDigit(char c)
{
    return c == '0' || c == '1';
}

// Only `a` is folded, so `b` must already be lower case.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return Strings::ToLower(a) == b;
}

// The prefix that opens a form's digits ("0x", "$", "%", or none) and which digits follow it.
struct Shape {
    std::string_view prefix;
    bool (*digit)(char);
    bool prefix_in_group; // the "0x" stays with the digit group
};

Shape ShapeOf(text_form form)
{
    switch (form) {
    case text_form::hex: return {"0x", IsHexDigit, true};
    case text_form::addr: return {"$", IsHexDigit, false};
    case text_form::bin: return {"%", IsBinDigit, false};
    // Booleans have no prefix or digits. WholeMatch deals with them before asking for a shape, so
    // this case only completes the switch.
    case text_form::dec:
    case text_form::boolean: break;
    }
    return {"", IsDecDigit, false};
}

// On success `match` holds the sign and the digit group: "-0x1F" gives negative and "0x1F", while
// "-$1F" gives negative and "1F". On failure the sign may already have been set, so the match must
// not be used then.
bool WholeMatch(const std::string& text, text_form form, form_match& match)
{
    if (form == text_form::boolean) {
        if (!EqualsNoCase(text, "true") && !EqualsNoCase(text, "false"))
            return false;
        match.digits = text;
        return true;
    }
    const Shape shape = ShapeOf(form);
    std::string_view rest = text;
    match.negative = rest.starts_with('-');
    if (match.negative)
        rest.remove_prefix(1);
    // The sign has been removed by now, so it is accepted only before the prefix: "-$10" matches
    // and "$-10" does not.
    if (!rest.starts_with(shape.prefix))
        return false;
    std::string_view digits = rest.substr(shape.prefix.size());
    if (digits.empty())
        return false;
    for (char c : digits)
        if (!shape.digit(c))
            return false;
    match.digits = std::string(shape.prefix_in_group ? rest : digits);
    return true;
}

// The form's prefix followed by one of its digits anywhere in the text.
bool Occurs(const std::string& text, text_form form)
{
    const Shape shape = ShapeOf(form);
    // The search resumes one character after each hit, so a prefix without a digit does not hide a
    // later one: in "$$1" the second "$" matches.
    for (auto at = text.find(shape.prefix); at != std::string::npos; at = text.find(shape.prefix, at + 1)) {
        const auto next = at + shape.prefix.size();
        if (next < text.size() && shape.digit(text[next]))
            return true;
    }
    return false;
}

// std::stoll over an unsigned digit group in a base, with that function's range error text.
std::int64_t ToInt64(std::string_view digits, int base)
{
    if (base == 16 && digits.starts_with("0x"))
        digits.remove_prefix(2);
    std::uint64_t value = 0;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX);
    for (char c : digits) {
        // Assumes that WholeMatch has vetted the characters. Setting bit 0x20 lowers a letter, so
        // 'F' becomes 'f' and gives 15.
        const unsigned d = IsDecDigit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        // Tests before multiplying, so the product cannot overflow. With 922337203685477580 read
        // so far in base 10, a next digit of 7 reaches the limit exactly and passes, while 8
        // throws.
        if (value > (limit - d) / static_cast<unsigned>(base))
            throw std::out_of_range("stoll argument out of range");
        value = value * static_cast<unsigned>(base) + d;
    }
    return static_cast<std::int64_t>(value);
}

int ParseForm(const std::string& text, const char* kind, text_form form, int base)
{
    if (text.empty())
        return 0;
    // Trimming is needed here because find_match compares the text as given.
    const form_match m = find_match(Strings::Trim(text), kind, form);
    // In unsigned 32-bit arithmetic: negating INT_MIN as an int would be undefined.
    std::uint32_t low = static_cast<std::uint32_t>(ToInt64(m.digits, base));
    // For "-16", 0x10 becomes 0xFFFFFFF0, which is -16 as an int. "-2147483648" keeps its bit
    // pattern and also comes out right.
    if (m.negative)
        low = 0u - low;
    return static_cast<int>(low);
}

// Unsigned negation gives 2147483648 for the lowest int, a magnitude that an int cannot hold.
std::uint32_t Magnitude(int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0u - bits : bits;
}

std::string SignedHex(int value, const char* prefix, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", Magnitude(value));
    std::string hex = buffer;
    // `digits` counts neither sign nor prefix: -16 with "0x" and 4 gives "-0x0010". Zero or a
    // negative count means no padding and must be ruled out before the cast.
    if (digits > 0 && hex.size() < static_cast<std::size_t>(digits))
        hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
    std::string out = value < 0 ? "-" : "";
    out += prefix;
    out += hex;
    return out;
}

} // namespace

const std::set<std::string>& signed_dec_set()
{
    static const std::set<std::string> names{"int8", "int16", "int24", "int32"};
    return names;
}

const std::set<std::string>& unsigned_dec_set()
{
    static const std::set<std::string> names{"uint8", "uint16", "uint24", "uint32"};
    return names;
}

const std::set<std::string>& hex_set()
{
    static const std::set<std::string> names{"hex8", "hex16", "hex24", "hex32"};
    return names;
}

const std::set<std::string>& raw_set()
{
    static const std::set<std::string> names{"byte", "word", "bword", "dword"};
    return names;
}

const std::set<std::string>& addr_set()
{
    static const std::set<std::string> names{"addr", "opcode"};
    return names;
}

const std::set<std::string>& rgb_set()
{
    static const std::set<std::string> names{"rgb"};
    return names;
}

// Both width queries rely on this table alone, so a numeric type added to one of the name sets
// needs an entry here too. The names str, bool and the array tags have none, and byte_width throws
// for them.
const std::map<std::string, int>& byte_widths()
{
    static const std::map<std::string, int> widths{
        {"byte", 1},  {"word", 2},   {"bword", 3},  {"dword", 4},  {"hex8", 1},  {"hex16", 2}, {"hex24", 3},
        {"hex32", 4}, {"opcode", 1}, {"addr", 2},   {"int8", 1},   {"int16", 2}, {"int24", 3}, {"int32", 4},
        {"uint8", 1}, {"uint16", 2}, {"uint24", 3}, {"uint32", 4}, {"rgb", 3},
    };
    return widths;
}

std::vector<std::string> all_type_names()
{
    std::vector<std::string> names;
    // The pointers refer to function-local statics, which stay valid after the calls return.
    for (const auto* set : {&signed_dec_set(), &unsigned_dec_set(), &hex_set(), &raw_set(), &addr_set(), &rgb_set()})
        names.insert(names.end(), set->begin(), set->end());
    for (const char* name : {"str", "bool", strvec_tag, boolvec_tag, bytevec_tag})
        names.emplace_back(name);
    return names;
}

std::set<std::string> dec_types()
{
    return Joined(signed_dec_set(), unsigned_dec_set());
}
std::set<std::string> hex_types()
{
    return Joined(hex_set(), raw_set());
}
std::set<std::string> addr_types()
{
    return addr_set();
}

bool has_byte_width(const std::string& type)
{
    return byte_widths().contains(type);
}

int byte_width(const std::string& type)
{
    const auto it = byte_widths().find(type);
    if (it == byte_widths().end())
        throw std::invalid_argument(type + " doesn't have a defined byte width.");
    return it->second;
}

form_match find_match(const std::string& text, const std::string& kind, text_form form)
{
    // The trimmed copy serves only the message. The match uses the text as passed, so a caller
    // that wants to allow outer whitespace must trim first.
    const std::string trimmed = Strings::Trim(text);
    form_match match;
    if (WholeMatch(text, form, match))
        return match;
    const std::string message = "failed to find a '" + kind + "' match for text: " + trimmed;
    ErrorLines::Throw<std::invalid_argument>("Types::find_match", message);
}

int dec_to_int(const std::string& text)
{
    return ParseForm(text, "dec", text_form::dec, 10);
}
int hex_to_int(const std::string& text)
{
    return ParseForm(text, "hex", text_form::hex, 16);
}
int addr_to_int(const std::string& text)
{
    return ParseForm(text, "addr", text_form::addr, 16);
}
int bin_to_int(const std::string& text)
{
    return ParseForm(text, "bin", text_form::bin, 2);
}

bool is_dec(const std::string& text)
{
    form_match unused;
    return text.empty() || WholeMatch(text, text_form::dec, unused);
}

bool is_hex(const std::string& text)
{
    return text.empty() || Occurs(Strings::Trim(text), text_form::hex);
}
bool is_addr(const std::string& text)
{
    return text.empty() || Occurs(Strings::Trim(text), text_form::addr);
}
bool is_bin(const std::string& text)
{
    return text.empty() || Occurs(Strings::Trim(text), text_form::bin);
}

int to_int(const std::string& text)
{
    // An empty text is settled here, since is_dec accepts it and dec_to_int gives 0.
    if (is_dec(text))
        return dec_to_int(text);
    // From here on the tests only find a form somewhere in the text, while the converters need all
    // of it to match. "x0x10" therefore passes is_hex and then fails in find_match, without trying
    // the remaining forms.
    if (is_hex(text))
        return hex_to_int(text);
    if (is_addr(text))
        return addr_to_int(text);
    if (is_bin(text))
        return bin_to_int(text);
    const std::string message = "unknown type format for " + text;
    ErrorLines::Throw<std::invalid_argument>("Types::to_int", message);
}

bool to_bool(const std::string& text)
{
    // The matched word keeps its letter case, hence the case-blind comparison. Anything but true
    // or false has already thrown, including an empty text, which the numeric readers take as 0.
    return EqualsNoCase(find_match(Strings::Trim(text), "boolean", text_form::boolean).digits, "true");
}

std::string int_to_dec(int value)
{
    return std::to_string(value);
}
std::string int_to_hex(int value, int digits)
{
    return SignedHex(value, "0x", digits);
}
std::string int_to_addr(int value, int digits)
{
    return SignedHex(value, "$", digits);
}

std::string normalize_hex(const std::string& text, bool upper)
{
    if (!upper)
        return text;
    std::string out = Strings::ToUpper(text);
    // Upper-casing also changes the prefix, so each "0X" gets its small x back: "0x0a" becomes
    // "0X0A" and then "0x0A". Without `upper` the text is returned as it is, not lower-cased.
    for (auto at = out.find("0X"); at != std::string::npos; at = out.find("0X", at + 2))
        out[at + 1] = 'x';
    return out;
}

std::string normalize_addr(const std::string& text, bool upper)
{
    return upper ? Strings::ToUpper(text) : text;
}

std::string bool_to_text(bool value)
{
    return value ? "true" : "false";
}

std::string int_to_bin(int value)
{
    std::uint32_t bits = Magnitude(value);
    std::string digits;
    while (bits != 0) {
        // Bits come out lowest first, so each goes to the front.
        digits.insert(digits.begin(), static_cast<char>('0' + (bits & 1u)));
        bits >>= 1;
    }
    // Zero produces no digits in the loop and gets all eight from this padding. For -5 the result
    // is "-%00000101".
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), '0');
    std::string out = value < 0 ? "-%" : "%";
    out += digits;
    return out;
}

} // namespace Types

std::string int_to_dollar_hex(int value, unsigned digits)
{
    char buffer[32];
    // Capping the width at 16 keeps the longest result, a sign, "$" and 16 digits, well inside the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%s$%0*X", value < 0 ? "-" : "", static_cast<int>(digits > 16 ? 16 : digits),
                  Types::Magnitude(value));
    return buffer;
}

// Two digits are a minimum, not a limit: 0x1234 gives "$1234", and -1 gives "-$01" rather than
// "$FF".
std::string byte_to_dollar_hex(int value)
{
    return int_to_dollar_hex(value, 2);
}
