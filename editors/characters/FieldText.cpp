#include "editors/characters/FieldText.h"

#include "core/io_number_text.h"

#include <algorithm>

namespace Characters {

// The readers wrap at 32 bits; read their result unsigned so that a long number clamps high.
unsigned DecimalFieldValue(const std::string& text, unsigned limit)
{
    return std::min(static_cast<unsigned>(static_cast<std::uint32_t>(DecTextToInt(text))), limit);
}

unsigned HexFieldValue(const std::string& text, unsigned limit)
{
    return std::min(static_cast<unsigned>(static_cast<std::uint32_t>(HexTextToInt(text))), limit);
}

int NoneFirstRow(std::uint8_t byte, int rows)
{
    const int row = (byte + 1) & 0xFF;
    return row < rows ? row : -1;
}

std::uint8_t NoneFirstByte(int row, std::uint8_t loaded)
{
    if (row < 0)
        return loaded;
    return row == 0 ? 0xFF : static_cast<std::uint8_t>(row - 1);
}

} // namespace Characters
