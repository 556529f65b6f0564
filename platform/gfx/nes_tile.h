#pragma once

#include "platform/gfx/colour.h"
#include "platform/gfx/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Gfx {

// An NES pattern tile: 8 x 8 pixels in 16 bytes. Row r has its low bit plane in byte r and its
// high bit plane in byte r + 8; pixel x is bit 7 - x; the pixel value is low + 2 x high (0 to 3).
inline constexpr std::size_t NesTileBytes = 16;
using NesTileValues = std::array<std::uint8_t, 64>; // row by row
using NesTileColours = std::array<Colorref, 4>;     // the colour of each pixel value

NesTileValues DecodeNesTile(std::span<const std::uint8_t, NesTileBytes> tile);
// The 16 bytes of a tile from its 64 pixel values, row by row; bits above bit 1 are not stored.
std::array<std::uint8_t, NesTileBytes> EncodeNesTile(std::span<const std::uint8_t, 64> values);

// Draws tiles that follow one another in the bytes, row by row, tilesWide to a row, as a
// (8 x tilesWide) by (8 x tilesHigh) surface. Bytes must hold tilesWide x tilesHigh tiles;
// std::invalid_argument otherwise.
Surface RenderNesTiles(std::span<const std::uint8_t> tiles, int tilesWide, int tilesHigh,
                       const NesTileColours& colours);

// The image turned a quarter turn counter-clockwise: a W x H source gives an H x W image in which
// the source pixel (x, y) lies at (y, W - 1 - x).
Surface RotateCounterClockwise(const Surface& source);

} // namespace Gfx
