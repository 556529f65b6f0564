/*
 * Converts value texts to numbers and image bytes back to texts, and writes bytes into an image
 * within its bounds. On the way in, translate_value sends names to the varmap and numbers first to
 * a quick conversion, then to the typed parsers. On the way out, format_rom_value assembles the
 * bytes and prefers a fitting symbol; otherwise it takes the base and letter case from the old
 * text, so that an edited source keeps its notation.
 */
#include "asmio/asm_values.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/string_functions.h"
#include "core/type_support.h"

#include <stdexcept>

namespace {

// The first character of a name in the assembler's identifier form.
bool is_name_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Serves both overwrite and fill_offsets, and logs the numbers before throwing, since the
// exception's own text does not carry them.
[[noreturn]] void bounds_error(std::size_t count, std::size_t offset, std::size_t size)
{
    log_error_message("overwrite() can't write " + std::to_string(count) + " entries starting at " +
                          std::to_string(offset) + " since it contains " + std::to_string(size) + " elements.",
                      __FILE__, __LINE__, "overwrite");
    throw std::runtime_error("overwrite extends past the bounds of the vector");
}

// The plain forms a data row usually holds ($hex, %binary, decimal; no sign, no blanks, short
// enough not to overflow), converted directly: the same value the typed parsers give, without
// their copies. Anything else goes to the typed parsers.
bool plain_number(std::string_view text, std::int32_t& value)
{
    unsigned base = 10;
    // The limits keep the sum inside 64 bits: 18 decimal digits stay below 10^18, 15 hex digits
    // fill 60 bits and 62 binary digits fill 62.
    std::size_t max_digits = 18;
    if (text.starts_with('$')) {
        base = 16;
        max_digits = 15;
        text.remove_prefix(1);
    } else if (text.starts_with('%')) {
        base = 2;
        max_digits = 62;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > max_digits)
        return false;
    std::uint64_t v = 0;
    for (char c : text) {
        // 99 is above every base, so a sign, a blank or the x of "0x10" ends the attempt, as does
        // a hex letter in a decimal text.
        unsigned d = c >= '0' && c <= '9'   ? unsigned(c - '0')
                     : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                            : 99u;
        if (d >= base)
            return false;
        v = v * base + d;
    }
    // Keeps the low 32 bits, so "$FFFFFFFF" becomes -1.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
}

} // namespace

std::int32_t translate_value(std::string_view text, const asm_varmap& varmap)
{
    if (text.empty())
        throw std::invalid_argument("translate_value requires a non-empty parameter");
    // Looks past one minus sign to decide between name and number. A lone "-" has nothing behind
    // it and goes on to the number forms. The name is passed with its sign, which get_asmvar takes
    // off itself.
    const std::size_t first = text[0] == '-' ? 1 : 0;
    if (first < text.size() && is_name_start(text[first]))
        return std_assembly::shared::get_asmvar(varmap, text);

    std::int32_t plain = 0;
    if (plain_number(text, plain))
        return plain;
    const std::string s(text);
    if (Types::is_addr(s))
        return Types::addr_to_int(s);
    if (Types::is_bin(s))
        return Types::bin_to_int(s);
    if (Types::is_hex(s))
        return Types::hex_to_int(s);
    if (Types::is_dec(s))
        return Types::dec_to_int(s);
    throw std::invalid_argument("translate_value can't convert '" + s + "' into a usable ROM int value");
}

void overwrite(std::vector<std::uint8_t>& image, std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Subtracting after the first test can't wrap, whereas adding offset and count could. With 10
    // bytes in the image and offset 8, three bytes exceed the 2 left and nothing is written. An
    // empty write at the very end is allowed.
    if (offset > image.size() || bytes.size() > image.size() - offset)
        bounds_error(bytes.size(), offset, image.size());
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

namespace std_assembly::shared {

std::int32_t get_asmvar(const asm_varmap& varmap, std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view name = negative ? text.substr(1) : text;
    if (!varmap.empty() && !name.empty() && is_name_start(name[0])) {
        auto it = varmap.find(std::string(name));
        if (it != varmap.end()) {
            std::uint32_t v = static_cast<std::uint32_t>(it->second);
            // Negated as unsigned, because the smallest int has no positive counterpart and
            // negating it directly would overflow. A symbol worth 16 gives -16 for "-NAME".
            return static_cast<std::int32_t>(negative ? 0u - v : v);
        }
    }
    std::string message = "'";
    message.append(text).append("' not found in the assembly varmap.");
    ErrorLines::Throw<std::invalid_argument>("std_assembly::shared::get_asmvar", message);
}

void fill_offsets(std::uint8_t value, std::vector<std::uint8_t>& image, const std::vector<std::uint32_t>& offsets)
{
    for (std::uint32_t offset : offsets) {
        // Each offset is tested just before its own write, so offsets ahead of a failing one have
        // already been filled when the exception leaves.
        if (offset >= image.size())
            bounds_error(1, offset, image.size());
        image[offset] = value;
    }
}

std::string int_to_string(std::int64_t value, int base, int width)
{
    const bool negative = value < 0;
    // The unsigned negation also holds for the smallest 64-bit value, whose magnitude does not fit
    // the signed type.
    std::uint64_t magnitude = negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Digits from the right end of a buffer wide enough for 64 binary digits and the prefix.
    auto digits = [&](unsigned radix, std::size_t min_digits, char prefix) {
        static constexpr char symbols[] = "0123456789ABCDEF";
        char buffer[80];
        char* end = buffer + sizeof buffer;
        char* p = end;
        // Runs at least once, so zero still gets a digit. The loop uses up magnitude, which means
        // the lambda can serve only one conversion per call.
        do {
            *--p = symbols[magnitude % radix];
            magnitude /= radix;
        } while (magnitude != 0);
        // Pads with zeros but leaves two places at the front for the prefix and a minus sign.
        while (static_cast<std::size_t>(end - p) < min_digits && p > buffer + 2)
            *--p = '0';
        *--p = prefix;
        if (negative)
            *--p = '-';
        return std::string(p, end);
    };
    switch (base) {
    // Two hex digits per byte: 255 at width 2 becomes "$00FF". A width outside 1 to 16 means no
    // padding. Binary ignores the width and has at least 8 digits, so 5 becomes "%00000101".
    case 16: return digits(16, static_cast<std::size_t>(width > 0 && width <= 16 ? width * 2 : 0), '$');
    case 10: return std::to_string(value);
    case 2: return digits(2, 8, '%');
    default: break;
    }
    const std::string message = "can't convert value " + std::to_string(value) + " to base " + std::to_string(base);
    ErrorLines::Throw<std::invalid_argument>("std_assembly::shared::int_to_string", message);
}

int get_numeric_base(std::string_view text)
{
    if (text.empty())
        return 10;
    if (text[0] == '$')
        return 16;
    if (text[0] == '%')
        return 2;
    if (text[0] >= '0' && text[0] <= '9')
        return 10;
    // A symbol or a leading '-' ends up here, so callers must deal with symbols beforehand.
    throw std::invalid_argument("can't get numeric base from string " + std::string(text));
}

std::string match_hex_case(std::string_view old_text, std::string new_text)
{
    std::string_view s = old_text;
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    if (s.starts_with("$"))
        s.remove_prefix(1);
    else if (s.starts_with("0x") || s.starts_with("0X"))
        s.remove_prefix(2);
    else
        return new_text;
    std::size_t upper = 0, lower = 0, hex = 0;
    for (char c : s) {
        upper += c >= 'A' && c <= 'Z';
        lower += c >= 'a' && c <= 'z';
        hex += (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
    // An old text without any letters has both counts at 0 and leads to capitals. "$ab" leads to
    // small letters, and a mixed "$aB" matches neither test and leaves the new text as it came.
    if (upper == hex) {
        for (char& c : new_text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    } else if (lower == hex) {
        for (char& c : new_text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }
    return new_text;
}

std::string format_rom_value(std::string_view old_text, const std::vector<std::uint8_t>& image, std::size_t offset,
                             int width, const std::vector<std::string>& symbols, std::size_t index,
                             const asm_varmap& varmap)
{
    const std::size_t n = static_cast<std::size_t>(width);
    // The width is tested first because a negative one has already turned into a huge n. The
    // offset test then keeps the subtraction from wrapping.
    if (width < 1 || width > 4 || offset > image.size() || n > image.size() - offset)
        throw std::out_of_range("can't read " + std::to_string(width) + " bytes at offset " + std::to_string(offset) +
                                " of a ROM image of " + std::to_string(image.size()) + " bytes");
    std::uint64_t v = 0;
    // The lowest byte comes first: bytes $34 $12 at width 2 give $1234. The result is never
    // negative, so a symbol with a negative value can't match it.
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(image[offset + i]) << (8 * i);
    const auto value = static_cast<std::int64_t>(v);
    // A value the source writes as a symbol is read from the varmap; unchanged, it keeps the
    // symbol, whatever the place lists.
    const bool old_symbol = !old_text.empty() && is_name_start(old_text[0]);
    if (old_symbol && get_asmvar(varmap, old_text) == value)
        return std::string(old_text);
    // The list is matched by position, and an index past its end simply offers no symbol. This
    // applies to an old number too: it turns into the symbol when the varmap gives that symbol the
    // value just read.
    if (index < symbols.size()) {
        auto it = varmap.find(symbols[index]);
        if (it != varmap.end() && static_cast<std::int64_t>(it->second) == value)
            return symbols[index];
    }
    // A number in place of the symbol would change what the source means without a word.
    if (old_symbol)
        throw unwritable_symbol("the value " + int_to_string(value, 16, width) + " replaces the symbol " +
                                std::string(old_text) + ", and no symbol of the place has that value");
    const int base = get_numeric_base(old_text);
    // For an old "$0a" and a byte of $1F at width 1, the base is 16, the number becomes "$1F" and
    // the case match makes it "$1f".
    return match_hex_case(old_text, int_to_string(value, base, width));
}

} // namespace std_assembly::shared
