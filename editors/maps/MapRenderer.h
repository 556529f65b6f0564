#pragma once
// Draws a rectangle of map cells, one image a cell, from a list of tile images: the map views of
// both map editors (16 by 16 cells) and, for tests and benchmarks, a whole map at once.
#include "editors/maps/SmartFill.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/painter.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <span>

namespace Maps {

struct MapCells {
    std::span<const std::uint8_t> cells; // row by row
    int width = 0;
    int height = 0;
};

// The cells (firstX + column, firstY + row) for columns x rows, cell (firstX, firstY) with its
// top-left pixel at (x, y), each the image of its tile number. Cells beyond the map's edge and
// those inside skip (map cells, corners in any order) are not drawn; an index the list does not
// hold draws nothing.
void DrawMapCells(Gfx::Painter& painter, const MapCells& map, const Gfx::ImageList& tiles, int firstX, int firstY,
                  int columns, int rows, int x, int y, std::optional<CellRect> skip = std::nullopt);

// The red 16 by 16 frame of a cell with its top-left pixel at (x, y).
void CellFrame(Gfx::Painter& painter, int x, int y);

// A map editor's 16 by 16 view: the cells from the scroll position, while a rectangle tool is
// dragged its rectangle (the tile in each of its cells, or the smart tools' solid colour), and
// the red frame of the last click when it is on show and in the view. Clipped to the view.
struct CellView {
    Gfx::Rect view;
    int scrollX = 0, scrollY = 0;
    std::optional<CellRect> drag; // corners in any order
    bool dragShowsTile = false;   // the rectangle fill; else the smart tools' colour
    int tile = 0;
    std::optional<std::pair<int, int>> lastClick;
};
void DrawCellView(Gfx::Painter& painter, const MapCells& map, const Gfx::ImageList& tiles, const CellView& v);

// The whole map in one surface of width x cx by height x cy pixels.
Gfx::Surface RenderMap(const MapCells& map, const Gfx::ImageList& tiles);

} // namespace Maps
