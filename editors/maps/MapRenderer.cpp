#include "editors/maps/MapRenderer.h"

namespace Maps {

void DrawMapCells(Gfx::Painter& painter, const MapCells& map, const Gfx::ImageList& tiles, int firstX, int firstY,
                  int columns, int rows, int x, int y, std::optional<CellRect> skip)
{
    if (map.width <= 0 || map.height <= 0 ||
        map.cells.size() < static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height))
        return;
    const CellRect hole = skip ? Normalised(*skip) : CellRect{0, 0, -1, -1};
    const int cx = tiles.ImageWidth(), cy = tiles.ImageHeight();
    for (int row = 0; row < rows; ++row) {
        const int my = firstY + row;
        if (my < 0 || my >= map.height)
            continue;
        for (int column = 0; column < columns; ++column) {
            const int mx = firstX + column;
            if (mx < 0 || mx >= map.width)
                continue;
            if (mx >= hole.x1 && mx <= hole.x2 && my >= hole.y1 && my <= hole.y2)
                continue;
            tiles.Draw(painter,
                       map.cells[static_cast<std::size_t>(my) * static_cast<std::size_t>(map.width) +
                                 static_cast<std::size_t>(mx)],
                       x + column * cx, y + row * cy);
        }
    }
}

Gfx::Surface RenderMap(const MapCells& map, const Gfx::ImageList& tiles)
{
    Gfx::Surface out(map.width * tiles.ImageWidth(), map.height * tiles.ImageHeight());
    Gfx::Painter painter(out);
    DrawMapCells(painter, map, tiles, 0, 0, map.width, map.height, 0, 0);
    return out;
}

} // namespace Maps
