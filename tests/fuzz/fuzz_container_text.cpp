// The delimited container texts that carry lists and maps between the program and the assembly
// source library. Input: a selector byte (which container), then the text. A container that was
// read and that the writer accepts must read back equal.
#include "fuzz_support.h"

#include "core/container_text.h"

#include <exception>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <typename C>
void RoundTrip(const std::string& text, const char* spec)
{
    C first;
    {
        std::istringstream in(text);
        try {
            read_delimited(in, first, spec);
        } catch (const std::exception&) {
            return;
        }
        if (in.fail())
            return;
    }
    std::ostringstream out;
    try {
        write_delimited(out, first, spec);
    } catch (const std::invalid_argument&) {
        return; // refused: an element the reader would read back differently
    }
    C second;
    std::istringstream again(out.str());
    read_delimited(again, second, spec);
    FUZZ_CHECK(!again.fail());
    FUZZ_CHECK(first == second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
    case 0: RoundTrip<std::vector<std::string>>(text, vector_delimiters); break;
    case 1: RoundTrip<std::vector<unsigned int>>(text, vector_delimiters); break;
    case 2: RoundTrip<std::map<std::string, int>>(text, map_delimiters); break;
    case 3: RoundTrip<std::vector<asm_sourcemapping>>(text, vector_delimiters); break;
    case 4: RoundTrip<std::vector<talkelement>>(text, vector_delimiters); break;
    case 5: RoundTrip<talkelement_map>(text, map_delimiters); break;
    case 6: {
        // A format text of its own, then a list in it.
        const auto cut = text.find('\n');
        const std::string spec = text.substr(0, cut);
        (void)parse_delimiter_format(spec);
        if (cut != std::string::npos && parse_delimiter_format(spec).valid) {
            RoundTrip<std::vector<std::string>>(text.substr(cut + 1), spec.c_str());
            RoundTrip<std::map<std::string, int>>(text.substr(cut + 1), spec.c_str());
        }
        break;
    }
    default: {
        std::istringstream in(text);
        try {
            asm_sourcemapping mapping;
            read_sourcemapping(in, mapping);
            talkelement element;
            read_talkelement(in, element);
            (void)read_until_any(in, ",]}");
        } catch (const std::exception&) {
        }
        break;
    }
    }
    return 0;
}
