// Typed value texts: every number and boolean form, the array values and their checks, and the
// edit validators of each type. Input: a type name, then the value text. Whatever a writer makes
// of a parsed value must read back as the same value.
#include "fuzz_support.h"

#include "core/type_support.h"
#include "core/value_validation.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <typename F>
void Quietly(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

void Numbers(const std::string& text)
{
    (void)Types::is_dec(text);
    (void)Types::is_hex(text);
    (void)Types::is_addr(text);
    (void)Types::is_bin(text);
    Quietly([&] { (void)Types::dec_to_int(text); });
    Quietly([&] { (void)Types::hex_to_int(text); });
    Quietly([&] { (void)Types::addr_to_int(text); });
    Quietly([&] { (void)Types::bin_to_int(text); });
    Quietly([&] { (void)Types::to_bool(text); });
    Quietly([&] { (void)Types::normalize_hex(text, true); });
    Quietly([&] { (void)Types::normalize_addr(text, false); });
    Quietly([&] {
        const int value = Types::to_int(text);
        FUZZ_CHECK(Types::dec_to_int(Types::int_to_dec(value)) == value);
        FUZZ_CHECK(Types::hex_to_int(Types::int_to_hex(value, 2)) == value);
        FUZZ_CHECK(Types::addr_to_int(Types::int_to_addr(value, 4)) == value);
        FUZZ_CHECK(Types::to_int(int_to_dollar_hex(value, 8)) == value);
        (void)Types::int_to_bin(value);
    });
}

void Arrays(const std::string& type, const std::string& text)
{
    (void)Types::array_tag(text);
    (void)Types::array_body(text);
    (void)Types::split_array(text);
    (void)Types::validate_array(type, text);
    Quietly([&] {
        const auto bytes = Types::bytevec(text);
        FUZZ_CHECK(Types::bytevec(Types::bytevec(bytes)) == bytes);
    });
    Quietly([&] {
        const auto flags = Types::boolvec(text);
        FUZZ_CHECK(Types::boolvec(Types::boolvec(flags)) == flags);
    });
    Quietly([&] { (void)Types::stdstrvec(text); });
    Quietly([&] {
        const auto words = Types::mfcstrvec(text);
        std::string written;
        try {
            written = Types::mfcstrvec(words);
        } catch (const std::exception&) {
            return; // a word that cannot be written is refused, never written wrongly
        }
        FUZZ_CHECK(Types::mfcstrvec(written) == words);
    });
}

void Edits(const std::string& type, const std::string& text)
{
    if (!Types::has_byte_width(type))
        return;
    const int width = Types::byte_width(type);
    for (bool upper : {false, true}) {
        const auto convert = Types::value_edit_converter(type, upper);
        if (!convert)
            continue;
        (void)Types::validate_dec_edit(type, width, text, convert);
        (void)Types::validate_hex_edit(type, width, text, convert);
        (void)Types::validate_addr_edit(type, width, text, convert);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto parts = FuzzSupport::SplitInput(data, size, 2);
    std::string type = parts[0];
    const std::string& text = parts[1];
    // A one-byte type part picks one of the known names, so every type is reached quickly.
    const auto names = Types::all_type_names();
    if (type.size() == 1)
        type = names[static_cast<unsigned char>(type[0]) % names.size()];

    Numbers(text);
    Arrays(type, text);
    Edits(type, text);
    return 0;
}
