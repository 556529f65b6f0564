/*
 * Recolours one area of the mini-map and lays the view's outline over it. Cells are rewritten
 * before the outline is drawn, and both are held to the same clipped area, so an old outline
 * inside it disappears while pixels outside it stay as they were.
 */
#include "editors/maps/MiniMapPicture.h"

#include "platform/gfx/painter.h"
#include "project/VarnholdProject.h"

#include <algorithm>

namespace Maps {

namespace {

constexpr Gfx::Colorref kRed = 0x0000FF;

} // namespace

Gfx::Colorref MiniMapColour(const MiniMapSource& source, int tile)
{
    // A sub-palette takes four bytes, so colour 3 of sub-palette 2 is byte 4 * 2 + 3 = 11. The
    // modulo and the mask keep both indexes in range whatever the tile number.
    const std::size_t sub = source.subPalette[static_cast<std::size_t>(tile) % kMiniMapTiles] & 3u;
    return source.colours[CVarnholdProject::PaletteIndex(source.palette[4 * sub + 3])];
}

void DrawMiniMap(Gfx::Surface& picture, const MiniMapSource& source, const Gfx::Rect& view, const Gfx::Rect& area)
{
    // The area may reach past the picture, as a view near the right edge does; nothing is drawn
    // when no part is left.
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int right = std::min({area.right, kMiniMapSide, picture.Width()});
    const int bottom = std::min({area.bottom, kMiniMapSide, picture.Height()});
    if (left >= right || top >= bottom || source.map.size() < static_cast<std::size_t>(kMiniMapSide * kMiniMapSide))
        return;
    // One colour per tile, then straight into the rows.
    std::array<Gfx::Argb, kMiniMapTiles> pixel{};
    for (int t = 0; t < kMiniMapTiles; ++t)
        pixel[static_cast<std::size_t>(t)] = Gfx::ToArgb(MiniMapColour(source, t));
    const std::span<Gfx::Argb> pixels = picture.Pixels();
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* cells = source.map.data() + static_cast<std::size_t>(y) * kMiniMapSide;
        Gfx::Argb* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width());
        for (int x = left; x < right; ++x)
            row[x] = pixel[cells[x] % kMiniMapTiles];
    }
    Gfx::Painter p(picture);
    p.SetClip({left, top, right, bottom});
    p.SetPen(kRed);
    p.MoveTo(view.left, view.top);
    // Adding 15 keeps the outline on the outermost of the 16 cells: a view at 40 spans columns 40
    // to 55.
    p.LineTo(view.left + 15, view.top);
    p.LineTo(view.left + 15, view.top + 15);
    p.LineTo(view.left, view.top + 15);
    p.LineTo(view.left, view.top);
}

} // namespace Maps
