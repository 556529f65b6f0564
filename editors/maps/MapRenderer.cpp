/*
 * Paints map cells as tile images and, over them, the state of an editor's view. DrawMapCells is
 * the shared core: DrawCellView calls it for a clipped window of 16 by 16 cells and then adds the
 * drag preview and the last click's frame, while RenderMap calls it for a whole map on a surface
 * of its own. Nothing is kept between calls; map, tiles and view state come in as arguments.
 */
#include "editors/maps/MapRenderer.h"

namespace Maps {

void DrawMapCells(Gfx::Painter& painter, const MapCells& map, const Gfx::ImageList& tiles, int firstX, int firstY,
                  int columns, int rows, int x, int y, std::optional<CellRect> skip)
{
    // A cell array shorter than width times height draws nothing, so the index computed below
    // stays inside it.
    if (map.width <= 0 || map.height <= 0 ||
        map.cells.size() < static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height))
        return;
    // Without a skip rectangle the hole runs from 0 to -1, which no cell can satisfy.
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

void CellFrame(Gfx::Painter& p, int x, int y)
{
    p.SetPen(0x0000FF);
    p.MoveTo(x, y);
    p.LineTo(x + 15, y);
    p.LineTo(x + 15, y + 15);
    p.LineTo(x, y + 15);
    p.LineTo(x, y);
}

void DrawCellView(Gfx::Painter& p, const MapCells& map, const Gfx::ImageList& tiles, const CellView& v)
{
    constexpr int kCell = 16, kCells = 16;
    p.SetClip(v.view);
    // The dragged cells are left out here because the preview below fills the same rectangle.
    DrawMapCells(p, map, tiles, v.scrollX, v.scrollY, kCells, kCells, v.view.left, v.view.top, v.drag);
    if (v.drag) {
        // the preview stays inside the view, also when the view scrolled during the drag
        const CellRect r = Normalised(*v.drag);
        const int left = v.view.left + (r.x1 - v.scrollX) * kCell;
        const int top = v.view.top + (r.y1 - v.scrollY) * kCell;
        if (v.dragShowsTile) {
            for (int y = r.y1; y <= r.y2; ++y)
                for (int x = r.x1; x <= r.x2; ++x)
                    tiles.Draw(p, v.tile, left + (x - r.x1) * kCell, top + (y - r.y1) * kCell);
        } else {
            // Both corners belong to the rectangle, hence the + 1: cells 3 to 5 give a fill 48
            // pixels wide.
            p.FillRect({left, top, left + (r.x2 - r.x1 + 1) * kCell, top + (r.y2 - r.y1 + 1) * kCell}, 0xFF4080);
        }
    }
    if (v.lastClick) {
        const int x = v.view.left + (v.lastClick->first - v.scrollX) * kCell;
        const int y = v.view.top + (v.lastClick->second - v.scrollY) * kCell;
        if (v.view.Contains(x, y))
            CellFrame(p, x, y);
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
