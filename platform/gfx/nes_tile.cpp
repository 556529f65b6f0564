/*
 * Converts between 16-byte tiles in two bit planes and one value per pixel, and draws runs of
 * tiles through a four-colour table. Rendering decodes each tile in turn and looks its values up
 * as colours; for values 0 to 3, encoding and decoding undo each other. The quarter turn knows
 * nothing of tiles and moves whole pixels, alpha included.
 */
#include "platform/gfx/nes_tile.h"

#include <stdexcept>

namespace Gfx {

NesTileValues DecodeNesTile(std::span<const std::uint8_t, NesTileBytes> tile)
{
    NesTileValues values{};
    for (int row = 0; row < 8; ++row) {
        const unsigned low = tile[static_cast<std::size_t>(row)];
        const unsigned high = tile[static_cast<std::size_t>(row) + 8];
        for (int x = 0; x < 8; ++x) {
            const int bit = 7 - x;
            // With a low byte of 0x80 and a high byte of 0x81, pixel 0 becomes 1 + 2 = 3 and pixel
            // 7 becomes 0 + 2 = 2.
            values[static_cast<std::size_t>(row * 8 + x)] =
                static_cast<std::uint8_t>(((low >> bit) & 1u) | (((high >> bit) & 1u) << 1));
        }
    }
    return values;
}

std::array<std::uint8_t, NesTileBytes> EncodeNesTile(std::span<const std::uint8_t, 64> values)
{
    std::array<std::uint8_t, NesTileBytes> tile{};
    for (std::size_t row = 0; row < 8; ++row) {
        unsigned low = 0;
        unsigned high = 0;
        for (std::size_t x = 0; x < 8; ++x) {
            const unsigned v = values[row * 8 + x];
            // The same bit as 7 - x in decoding.
            const unsigned mask = 0x80u >> x;
            if (v & 1u)
                low |= mask;
            if (v & 2u)
                high |= mask;
        }
        tile[row] = static_cast<std::uint8_t>(low);
        tile[row + 8] = static_cast<std::uint8_t>(high);
    }
    return tile;
}

Surface RenderNesTiles(std::span<const std::uint8_t> tiles, int tilesWide, int tilesHigh, const NesTileColours& colours)
{
    // Negative counts are refused first, because the casts would turn them into huge sizes.
    if (tilesWide < 0 || tilesHigh < 0 ||
        tiles.size() < static_cast<std::size_t>(tilesWide) * static_cast<std::size_t>(tilesHigh) * NesTileBytes)
        throw std::invalid_argument("RenderNesTiles: the bytes hold fewer tiles than asked for");
    Surface out(tilesWide * 8, tilesHigh * 8);
    for (int ty = 0; ty < tilesHigh; ++ty)
        for (int tx = 0; tx < tilesWide; ++tx) {
            const std::size_t at = static_cast<std::size_t>(ty * tilesWide + tx) * NesTileBytes;
            const NesTileValues values = DecodeNesTile(tiles.subspan(at).first<NesTileBytes>());
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    out.SetPixel(tx * 8 + x, ty * 8 + y, colours[values[static_cast<std::size_t>(y * 8 + x)]]);
        }
    return out;
}

Surface RotateCounterClockwise(const Surface& source)
{
    const int w = source.Width();
    const int h = source.Height();
    // The sides swap: from a 3 x 2 source, pixel (2, 0) goes to (0, 0) and (0, 1) goes to (1, 2).
    Surface out(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.SetArgb(y, w - 1 - x, source.GetArgb(x, y));
    return out;
}

} // namespace Gfx
