/*
 * Reads a number out of free text, keeping only the digits of the base and letting the value wrap
 * at 32 bits.
 */
#include "core/io_number_text.h"

#include <cstdint>

int HexTextToInt(const std::string& text)
{
    // Unsigned arithmetic: digits beyond the eighth push the first ones out without overflow.
    std::uint32_t value = 0;
    for (char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            continue;
        // Shifting by four bits makes room for the digit: in "0x1F" the x is skipped, and 1 * 16 +
        // 15 gives 31.
        value = (value << 4) | digit;
    }
    return static_cast<int>(value);
}

int DecTextToInt(const std::string& text)
{
    std::uint32_t value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
    return static_cast<int>(value);
}
