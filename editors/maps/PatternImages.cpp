/*
 * Turns 16-byte NES patterns of the ROM image into pixels: each pattern is decoded to 64 values,
 * and each value picks one of the four colours that GroupColours looked up.
 */
#include "editors/maps/PatternImages.h"

namespace Maps {

Pattern PatternAt(const CVarnholdProject& project, std::int64_t offset)
{
    return Pattern(project.GetRomBytes(offset, Gfx::NesTileBytes).data(), Gfx::NesTileBytes);
}

void PutPattern(Gfx::Surface& out, int x, int y, Pattern pattern, const Gfx::NesTileColours& colours)
{
    const Gfx::NesTileValues v = Gfx::DecodeNesTile(pattern);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            out.SetPixel(x + c, y + r, colours[v[static_cast<std::size_t>(8 * r + c)]]);
}

Gfx::NesTileColours GroupColours(const CVarnholdProject::Palette& colours, std::span<const std::uint8_t> bytes,
                                 int group)
{
    Gfx::NesTileColours out{};
    // Group 2 reads bytes 8 to 11, so bytes must hold at least 4 * group + 4 entries.
    for (std::size_t k = 0; k < 4; ++k)
        out[k] = colours[CVarnholdProject::PaletteIndex(bytes[4 * static_cast<std::size_t>(group) + k])];
    return out;
}

} // namespace Maps
