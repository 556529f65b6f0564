#pragma once
// The rectangle and smart tools of the map editors, over a map of any size (the overworld's 256
// by 256 cells, a standard map's 64 by 64), one byte a cell, row by row.
#include <array>
#include <cstdint>
#include <span>

namespace Maps {

// A rectangle of cells with both corners inside (as dragged: the corners in any order).
struct CellRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const CellRect&) const = default;
};

// The corners swapped so that x1 <= x2 and y1 <= y2.
CellRect Normalised(CellRect r);

// The nine tiles of a smart tool, row by row: T0 top-left corner, T1 top edge, T2 top-right
// corner, T3 left edge, T4 inside, T5 right edge, T6 bottom-left corner, T7 bottom edge, T8
// bottom-right corner.
using SmartRecord = std::array<std::uint8_t, 9>;

// Every cell of the rectangle (normalised first, clipped to the map) set to tile.
void FillCells(std::span<std::uint8_t> cells, int width, int height, CellRect r, std::uint8_t tile);

// Lays the record out over the rectangle (normalised first; a rectangle outside the map changes
// nothing): T4 inside, then the edges, then the corners, each edge or corner keeping the inner
// tile where the neighbour outside the rectangle already joins it (holds a tile of that side's
// set). Neighbours beyond the map's edge never join. In a one-row or one-column rectangle the
// later steps win.
void ApplySmartTool(std::span<std::uint8_t> cells, int width, int height, CellRect r, const SmartRecord& record);

} // namespace Maps
