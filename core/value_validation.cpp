/*
 * Checks a number typed into an editor field and turns it back into the type's text form. Before
 * parsing, each validator refuses a type name or width it does not handle. It then lets the type's
 * parser judge the form, reads the digits again into 64 bits, compares them with the width's range
 * and passes the low 32 bits to the caller's converter. That second stage runs inside guarded, so
 * an exception becomes a failed result with a message.
 */
#include "core/value_validation.h"

#include "core/string_functions.h"
#include "core/type_support.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace Types {
namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    // snprintf stays within the buffer and ends the text with a null, so a longer message is cut
    // at 255 characters.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

bool contains(const std::set<std::string>& names, const std::string& type)
{
    return names.find(type) != names.end();
}

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parsers keep only the low 32 bits of what they read, but the range check needs the whole
// value. Once the type's own parser has accepted the text (so the form is right and the digits fit
// a signed 64-bit number), its digit group is read again into 64 bits.
std::int64_t wide_value(const std::string& text, text_form form, const char* kind, int base)
{
    const std::string trimmed = Strings::Trim(text);
    // Blank text reads as 0; it gets this far only when the type's parser has let it through.
    if (trimmed.empty())
        return 0;
    const form_match m = find_match(trimmed, kind, form);
    // A "0x" still at the front of the digit group is skipped. For "0x1F" the loop then gives 1 *
    // 16 + 15 = 31, and the sign is applied afterwards.
    std::size_t at = m.digits.rfind("0x", 0) == 0 ? 2 : 0;
    std::uint64_t magnitude = 0;
    for (; at < m.digits.size(); ++at)
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit_value(m.digits[at]));
    const auto value = static_cast<std::int64_t>(magnitude);
    return m.negative ? -value : value;
}

// The value as the converters take it: the low 32 bits, so that the upper half of a 32-bit
// unsigned type arrives as its bit pattern.
int narrow(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

struct Range {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

Range range_for(bool is_signed, int width)
{
    // Half the number of values the width can hold. Width 1 gives 1 << 7 = 128, so signed is -128
    // to 127 and unsigned 0 to 255. The arithmetic is 64-bit because the unsigned bound at width
    // 4, 4294967295, does not fit an int.
    const std::int64_t half = std::int64_t{1} << (8 * width - 1);
    if (is_signed)
        return {-half, half - 1};
    return {0, 2 * half - 1};
}

bool width_usable(int width)
{
    // A width of 0 would make range_for shift by a negative count; above 4 bytes a value would no
    // longer fit the int that converters take.
    return width >= 1 && width <= 4;
}

// Runs the body at once. The validators' bodies capture by reference, which holds because they
// finish before the validator returns.
template <typename Body>
pair_result<std::string> guarded(Body body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        return {false, format("An exception prevented the inplace update: %s", e.what())};
    } catch (...) {
        return {false, std::string("An unknown exception prevented the inplace edit.")};
    }
}

} // namespace

pair_result<std::string> validate_dec_edit(std::string type, int width, std::string text, edit_converter convert)
{
    const bool is_signed = contains(signed_dec_set(), type);
    if (!is_signed && !contains(unsigned_dec_set(), type))
        return {false, format("Type '%s' is unknown, the edit will be cancelled.", type.c_str())};
    // Only -1 is refused here; other widths outside 1 to 4 throw inside the guarded body and come
    // back with the exception prefix.
    if (width == -1)
        return {false, format("Invalud byte width '%d' specified for type '%s'.", width, type.c_str())};

    return guarded([&]() -> pair_result<std::string> {
        if (!width_usable(width))
            throw std::invalid_argument(format("byte width %d is out of range", width));
        const Range r = range_for(is_signed, width);
        dec_to_int(text); // checks the form, with the parser's own message
        const std::int64_t value = wide_value(text, text_form::dec, "dec", 10);
        // The bounds print in full, so the upper bound of uint32 reads 4294967295 and not -1.
        if (value < r.low)
            return {false, format("Value can't be below the [%lld, %lld] range.", static_cast<long long>(r.low),
                                  static_cast<long long>(r.high))};
        if (value > r.high)
            return {false, format("Value can't be above the [%lld, %lld] range.", static_cast<long long>(r.low),
                                  static_cast<long long>(r.high))};
        // An empty converter throws std::bad_function_call here, which guarded reports as a
        // failure.
        return {true, convert(narrow(value))};
    });
}

pair_result<std::string> validate_hex_edit(std::string type, int width, std::string text, edit_converter convert)
{
    const bool is_signed = contains(hex_set(), type);
    if (!is_signed && !contains(raw_set(), type) && !contains(rgb_set(), type))
        return {false, format("Type '%s' is unknown, the edit will be cancelled.", type.c_str())};
    if (width == -1)
        return {false, format("Invalid byte width '%d' specified for type '%s'.", width, type.c_str())};

    return guarded([&]() -> pair_result<std::string> {
        if (!width_usable(width))
            throw std::invalid_argument(format("byte width %d is out of range", width));
        const Range r = range_for(is_signed, width);
        hex_to_int(text);
        const std::int64_t value = wide_value(text, text_form::hex, "hex", 16);
        // %llX prints no minus sign, so the lower bound is split into sign and magnitude: for a
        // signed type of width 1 the range reads [-0x80, 0x7F].
        const char* sign = r.low < 0 ? "-" : "";
        const auto low_magnitude = static_cast<unsigned long long>(r.low < 0 ? -r.low : r.low);
        const auto high = static_cast<unsigned long long>(r.high);
        if (value < r.low)
            return {false, format("Value can't be below the [%s0x%llX, 0x%llX] range.", sign, low_magnitude, high)};
        if (value > r.high)
            return {false, format("Value can't be above the [%s0x%llX, 0x%llX] range.", sign, low_magnitude, high)};
        return {true, convert(narrow(value))};
    });
}

pair_result<std::string> validate_addr_edit(std::string type, int width, std::string text, edit_converter convert)
{
    if (!convert)
        return {false, std::string("Can't return value because no conversion function was specified.")};
    if (width == -1)
        return {false, format("Invalud byte width '%d' specified for type '%s'.", width, type.c_str())};
    if (type != "addr" && type != "opcode")
        return {false, format("Type %s is unknown, the edit will be cancelled.", type.c_str())};

    return guarded([&]() -> pair_result<std::string> {
        if (!width_usable(width))
            throw std::invalid_argument(format("byte width %d is out of range", width));
        // Width 2 gives (1 << 16) - 1 = 65535, shown as $FFFF.
        const std::int64_t high = (std::int64_t{1} << (8 * width)) - 1;
        addr_to_int(text);
        const std::int64_t value = wide_value(text, text_form::addr, "addr", 16);
        // A negative value counts as above the range: there is no lower-bound message here.
        if (value < 0 || value > high)
            return {false,
                    format("Value can't be above the [$%X,$%llX] range.", 0u, static_cast<unsigned long long>(high))};
        return {true, convert(narrow(value))};
    });
}

edit_converter value_edit_converter(const std::string& type, bool upper)
{
    if (!has_byte_width(type))
        return {};
    // Two hex digits per byte, so width 2 asks for 4. The lambdas copy digits and upper because
    // the converter outlives this call.
    const int digits = 2 * byte_width(type);
    // uint32 and dword must be picked out before the general cases below, whose helpers are handed
    // the plain signed int.
    if (type == "uint32")
        return [](int value) { return std::to_string(static_cast<std::uint32_t>(value)); };
    if (type == "dword")
        return [upper](int value) {
            return normalize_hex(format("0x%08x", static_cast<unsigned>(static_cast<std::uint32_t>(value))), upper);
        };
    if (contains(signed_dec_set(), type) || contains(unsigned_dec_set(), type))
        return [](int value) { return int_to_dec(value); };
    if (contains(addr_set(), type))
        return [upper, digits](int value) { return normalize_addr(int_to_addr(value, digits), upper); };
    return [upper, digits](int value) { return normalize_hex(int_to_hex(value, digits), upper); };
}

} // namespace Types
