#pragma once
// The drawing operations of the tile canvas, into a Gfx::Painter. Palettes are NES colour bytes,
// four to a palette group (colour k of group g is byte 4g + k), shown in the project's base
// colours. A tile's pixels are 0 to 3, so every drawing reads the four bytes of one group only;
// bytes past the palette's end draw black.
#include "editors/maps/TileCanvas.h"
#include "platform/gfx/nes_tile.h"
#include "platform/gfx/painter.h"

#include <cstdint>
#include <span>

class CVarnholdProject;

inline constexpr Gfx::Colorref CanvasFrameColour = 0x0000FF; // red

// The colours of group g of the palette.
Gfx::NesTileColours CanvasGroupColours(const CVarnholdProject& project, std::span<const std::uint8_t> palette,
                                       int group);
// The colour of one palette byte in the project's base colours.
Gfx::Colorref CanvasByteColour(const CVarnholdProject& project, std::uint8_t colourByte);

// 8 x 8 squares of the given size at (x, y); an empty tile draws nothing.
void DrawTilePixels(Gfx::Painter& painter, int x, int y, std::span<const std::uint8_t> tilePixels,
                    const Gfx::NesTileColours& colours, int size);
// Colours 1 to 3 of palette's first group as three 16 x 16 squares from (x, y).
void DrawPaletteSwatches(Gfx::Painter& painter, int x, int y, const CVarnholdProject& project,
                         std::span<const std::uint8_t> palette);
// The red one-pixel outline of a 16 x 16 cell.
void DrawCellFrame(Gfx::Painter& painter, int x, int y);
// Every non-empty cell at twice its size in its group's colours; with frame, every cell that shows
// the selected tile outlined in red.
void DrawCanvasArrangement(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                           std::span<const std::uint8_t> palette, bool frame);
// The standard picture: swatches, the colour cursor (finger image 1), the arrangement with
// frames, and the selected tile in the edit grid in the palette's first group (nothing when the
// canvas holds no such tile).
void DrawCanvas(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                std::span<const std::uint8_t> palette);
// Tiles 0 to count - 1 (at most tileCount) in rows of 16 cells from the origin, the selected one
// framed when frame is set.
void DrawTileSheet(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                   std::span<const std::uint8_t> palette, int originX, int originY, int count, bool frame);
// The 16-byte tile at the ROM offset as 16 x 16 pixels in palette bytes 0 to 3; nothing when the
// tile lies outside the image (callers check their ranges when they start).
void DrawNESTile2x(Gfx::Painter& painter, int x, int y, const CVarnholdProject& project, std::int64_t romOffset,
                   std::span<const std::uint8_t> palette);
