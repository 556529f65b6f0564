#pragma once
// Builds bitmap files field by field for the readers' tests and the fuzz seeds: any header size,
// colour count, gap before the rows or hostile field value; rows bottom-up, padded to 4 bytes.
#include "platform/gfx/colour.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

struct BmpSpec {
    std::string signature = "BM";
    int width = 8;
    int height = 8;
    int bits = 4;
    std::uint32_t infoBytes = 40;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<Gfx::Colorref> colours; // written as clrUsed entries, else 2^bits (missing ones black)
    std::size_t gap = 0;                // spare bytes between the table and the rows
    std::vector<std::uint8_t> indexes;  // width x height, the top row first
    std::uint8_t padByte = 0;           // fills each row's spare bits
    // Field values written in place of the real ones.
    std::optional<std::int32_t> widthField, heightField, bitsField;
    std::optional<std::uint32_t> offsetField;
};

inline std::vector<std::uint8_t> BuildBmp(const BmpSpec& s)
{
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const std::size_t entries = s.clrUsed ? s.clrUsed : (s.bits <= 8 ? (1u << s.bits) : 0u);
    const std::size_t tableAt = 14 + s.infoBytes;
    const std::size_t rowsAt = tableAt + 4 * entries + s.gap;
    const std::size_t rowBytes = ((static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.bits) + 31) / 32) * 4;
    std::vector<std::uint8_t> f(rowsAt + rowBytes * static_cast<std::size_t>(s.height), 0);
    f[0] = static_cast<std::uint8_t>(s.signature[0]);
    f[1] = static_cast<std::uint8_t>(s.signature[1]);
    put32(f, 10, s.offsetField.value_or(static_cast<std::uint32_t>(rowsAt)));
    put32(f, 14, s.infoBytes);
    if (s.infoBytes >= 40) {
        put32(f, 18, static_cast<std::uint32_t>(s.widthField.value_or(s.width)));
        put32(f, 22, static_cast<std::uint32_t>(s.heightField.value_or(s.height)));
        f[26] = 1;
        f[28] = static_cast<std::uint8_t>(s.bitsField.value_or(s.bits));
        put32(f, 30, s.compression);
        put32(f, 46, s.clrUsed);
    }
    for (std::size_t k = 0; k < entries && k < s.colours.size(); ++k) {
        f[tableAt + 4 * k] = static_cast<std::uint8_t>(Gfx::BlueOf(s.colours[k]));
        f[tableAt + 4 * k + 1] = static_cast<std::uint8_t>(Gfx::GreenOf(s.colours[k]));
        f[tableAt + 4 * k + 2] = static_cast<std::uint8_t>(Gfx::RedOf(s.colours[k]));
    }
    for (int y = 0; y < s.height; ++y) {
        std::uint8_t* row = f.data() + rowsAt + static_cast<std::size_t>(s.height - 1 - y) * rowBytes;
        std::fill(row, row + rowBytes, s.padByte);
        for (int x = 0; x < s.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
            const std::uint8_t v = i < s.indexes.size() ? s.indexes[i] : 0;
            if (s.bits == 8)
                row[x] = v;
            else if (s.bits == 4)
                row[x / 2] = (x & 1) ? static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (v & 15))
                                     : static_cast<std::uint8_t>((row[x / 2] & 0x0F) | (v << 4));
        }
    }
    return f;
}

} // namespace TestSupport
