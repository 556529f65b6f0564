#pragma once
// The mini-map's picture: the whole overworld at one pixel a cell, each cell in colour 3 of its
// tile's sub-palette, and the red square around the 16 by 16 cells the editor shows. Drawn into
// a surface, one area at a time, so that a scroll redraws only the square it left and the one it
// reached.
#include "platform/gfx/colour.h"
#include "platform/gfx/rect.h"
#include "platform/gfx/surface.h"

#include <array>
#include <cstdint>
#include <span>

namespace Maps {

inline constexpr int kMiniMapSide = 256;
inline constexpr int kMiniMapTiles = 128;

struct MiniMapSource {
    std::span<const std::uint8_t> map;                       // 256 by 256 tile numbers, row after row
    std::span<const std::uint8_t> palette;                   // the editor's 32-byte palette copy
    std::span<const std::uint8_t, kMiniMapTiles> subPalette; // each tile's sub-palette (0 to 3)
    std::span<const Gfx::Colorref, 65> colours;              // the project's palette 0
};

// The colour of a cell holding the tile.
Gfx::Colorref MiniMapColour(const MiniMapSource& source, int tile);

// Redraws the part `area` of the picture (a 256 by 256 surface): its cells, then the red square
// whose top-left cell is view's corner, as far as it lies in the area.
void DrawMiniMap(Gfx::Surface& picture, const MiniMapSource& source, const Gfx::Rect& view, const Gfx::Rect& area);

} // namespace Maps
