// The dialogue ini's element entries and value types: every entry of an arbitrary file is read;
// an element that was read and is written again reads back equal.
// Input: the dialogue ini text.
#include "fuzz_support.h"

#include "core/dialogue_helpers.h"
#include "core/ini_functions.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& file = FuzzSupport::ScratchFile("dialogue.ini");
    const std::string& copy = FuzzSupport::ScratchFile("copy.ini");
    FuzzSupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzSupport::WriteFile(copy, "");

    int keys = 0;
    for (const auto& section : Ini::GetSectionNames(file)) {
        for (const auto& key : Ini::GetSectionKeys(file, section)) {
            if (++keys > 64)
                return 0;
            try {
                (void)dialogue_helpers::ReadValuetype(file, key);
            } catch (const std::runtime_error&) {
            }
            dialogue_element element;
            try {
                element = dialogue_helpers::ReadElement(file, section, key);
            } catch (const std::runtime_error&) {
                continue;
            }
            try {
                dialogue_helpers::WriteElement(copy, section, key, element);
            } catch (const std::exception&) {
                continue; // refused: the entry would not read back
            }
            FUZZ_CHECK(dialogue_helpers::ReadElement(copy, section, key) == element);
        }
    }
    return 0;
}
