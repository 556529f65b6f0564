/*
 * Builds a lookup table from type name to a function that checks and normalises a value's text.
 * The entries put the type's default in place of an empty text; numbers then go to the checks in
 * Types, and arrays to ValidateArrayValue, which adds a check of the single elements.
 */
#include "ui/ValueValidators.h"

#include "core/string_functions.h"
#include "core/type_support.h"
#include "core/value_validation.h"

#include <cstdlib>

namespace {

using Result = pair_result<std::string>;

// Text of the array checks' failures, so an element refused here reads like one refused there.
Result ElementRefused(const std::string& type, std::size_t index, const std::string& element)
{
    return Result(false, "Array type '" + type + "' failed validation.\nCan't convert index " + std::to_string(index) +
                             " '" + element + "' into a '" + type + "'.");
}

bool IsByte(const std::string& element)
{
    std::string digits = element;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.erase(0, 2);
    // A bare "0x" has no digits left, and strtoul would give 0 for it. Eight hex digits, at most
    // FFFFFFFF, fit even a 32-bit unsigned long.
    if (digits.empty() || digits.size() > 8)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    // Digits are hexadecimal with or without the prefix: "10" is 16, "FF" is 255 and passes, "100"
    // is 256 and fails. Stopping short of the terminator means a stray character, as in "1G".
    return *end == '\0' && value <= 255;
}

ValueValidator Numeric(const std::string& emptyText,
                       Result (*validate)(std::string, int, std::string, Types::edit_converter))
{
    // Captured by value, because the returned function lives on in the map after the argument for
    // emptyText is gone. Width and converter follow the type name given at the call.
    return [emptyText, validate](const std::string& type, bool upper, const std::string& text) {
        return validate(type, Types::byte_width(type), text.empty() ? emptyText : text,
                        Types::value_edit_converter(type, upper));
    };
}

std::map<std::string, ValueValidator> Build()
{
    std::map<std::string, ValueValidator> map;
    map["bool"] = [](const std::string&, bool, const std::string& text) {
        // Lower-casing makes "TRUE" come back as "true", while the failure message quotes the text
        // as typed.
        const std::string word = Strings::ToLower(text.empty() ? std::string("false") : text);
        if (word == "true" || word == "false")
            return Result(true, word);
        return Result(false, "Can't convert value '" + text + "' to boolean.");
    };
    map["str"] = [](const std::string&, bool, const std::string& text) { return Result(true, text); };
    for (const char* type : {"int8", "int16", "int24", "int32", "uint8", "uint16", "uint24", "uint32"})
        map[type] = Numeric("0", Types::validate_dec_edit);
    for (const char* type : {"hex8", "hex16", "hex24", "hex32", "byte", "word", "bword", "dword"})
        map[type] = Numeric("0x0", Types::validate_hex_edit);
    map["rgb"] = Numeric("0xFF00FF", Types::validate_hex_edit);
    for (const char* type : {"addr", "opcode"})
        map[type] = Numeric("$0", Types::validate_addr_edit);
    for (const char* type : {"str[]", "bool[]", "byte[]"})
        map[type] = [](const std::string& t, bool, const std::string& text) {
            return ValidateArrayValue(t, text.empty() ? t + "{ }" : text);
        };
    return map;
}

} // namespace

const std::map<std::string, ValueValidator>& ValueValidators()
{
    static const std::map<std::string, ValueValidator> map = Build();
    return map;
}

pair_result<std::string> ValidateArrayValue(const std::string& type, const std::string& text)
{
    Result checked = Types::validate_array(type, text);
    if (!checked.success || type == Types::strvec_tag)
        return checked;
    const std::vector<std::string> elements = Types::split_array(text);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string& e = elements[i];
        // Compared as written, without the lower-casing the single bool gets, so "True" is
        // refused.
        const bool ok = type == Types::bytevec_tag ? IsByte(e) : e == "true" || e == "false";
        if (!ok)
            return ElementRefused(type, i, e);
    }
    return checked;
}
