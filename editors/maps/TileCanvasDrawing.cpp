/*
 * Draws the tile canvas and its parts with a painter, reading the canvas and project without
 * changing them. CanvasGroupColours turns four palette bytes into colours, and DrawTilePixels
 * fills one rectangle per pixel with them; the larger drawings combine these two. The scale is 2
 * for cells and sheets, giving 16 x 16 pixels a tile, and 16 for the edit grid.
 */
#include "editors/maps/TileCanvasDrawing.h"

#include "project/VarnholdProject.h"

namespace {

// The finger stands under the current colour: colour 1 at the left edge of cursorRect, colour 3 32
// pixels further right.
void DrawCursor(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project)
{
    project.FingerIcon.Draw(painter, 1, canvas.cursorRect.left + (canvas.currentColor - 1) * 16, canvas.cursorRect.top);
}

} // namespace

Gfx::Colorref CanvasByteColour(const CVarnholdProject& project, std::uint8_t colourByte)
{
    return project.Palettes[0][CVarnholdProject::PaletteIndex(colourByte)];
}

Gfx::NesTileColours CanvasGroupColours(const CVarnholdProject& project, std::span<const std::uint8_t> palette,
                                       int group)
{
    Gfx::NesTileColours colours{};
    for (std::size_t k = 0; k < colours.size(); ++k) {
        // Group 2, colour 1 is byte 9. A caller may pass just the four bytes of one group, but
        // must then ask for group 0, since higher groups would lie past the end.
        const std::size_t at = static_cast<std::size_t>(group & 3) * 4 + k;
        colours[k] = at < palette.size() ? CanvasByteColour(project, palette[at]) : 0;
    }
    return colours;
}

void DrawTilePixels(Gfx::Painter& painter, int x, int y, std::span<const std::uint8_t> tilePixels,
                    const Gfx::NesTileColours& colours, int size)
{
    if (tilePixels.size() < TilePixelCount)
        return;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int left = x + c * size;
            const int top = y + r * size;
            // The mask keeps the index within the four colours whatever the pixel byte holds.
            painter.FillRect({left, top, left + size, top + size},
                             colours[tilePixels[static_cast<std::size_t>(r * 8 + c)] & 3]);
        }
}

void DrawPaletteSwatches(Gfx::Painter& painter, int x, int y, const CVarnholdProject& project,
                         std::span<const std::uint8_t> palette)
{
    const Gfx::NesTileColours colours = CanvasGroupColours(project, palette, 0);
    // Colour 0 gets no square, so colour k sits at x + 16 * (k - 1), matching how CanvasMouseDown
    // picks it.
    for (int k = 1; k <= 3; ++k)
        painter.FillRect({x + 16 * (k - 1), y, x + 16 * k, y + 16}, colours[static_cast<std::size_t>(k)]);
}

void DrawCellFrame(Gfx::Painter& painter, int x, int y)
{
    painter.SetPen(CanvasFrameColour);
    painter.MoveTo(x, y);
    // Corners at +15 keep the outline inside its own 16 x 16 cell, so a neighbour drawn later does
    // not cover it.
    painter.LineTo(x + 15, y);
    painter.LineTo(x + 15, y + 15);
    painter.LineTo(x, y + 15);
    painter.LineTo(x, y);
}

void DrawCanvasArrangement(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                           std::span<const std::uint8_t> palette, bool frame)
{
    for (int row = 0; row < canvas.rows; ++row)
        for (int column = 0; column < canvas.columns; ++column) {
            const int cell = row * canvas.columns + column;
            const int tile = CanvasCellTile(canvas, cell);
            if (tile < 0)
                continue;
            const int x = canvas.arrangementRect.left + 16 * column;
            const int y = canvas.arrangementRect.top + 16 * row;
            DrawTilePixels(painter, x, y, CanvasTilePixels(canvas, tile),
                           CanvasGroupColours(project, palette, CanvasCellGroup(canvas, cell)), 2);
            // The frame comes after the tile, whose filled squares would otherwise paint over it.
            if (frame && tile == canvas.selectedTile)
                DrawCellFrame(painter, x, y);
        }
}

void DrawCanvas(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                std::span<const std::uint8_t> palette)
{
    DrawPaletteSwatches(painter, canvas.swatchRect.left, canvas.swatchRect.top, project, palette);
    DrawCursor(painter, canvas, project);
    DrawCanvasArrangement(painter, canvas, project, palette, true);
    // The enlarged tile has no cell of its own, so it takes group 0 even if the arrangement shows
    // it in another group.
    DrawTilePixels(painter, canvas.editRect.left, canvas.editRect.top, CanvasTilePixels(canvas, canvas.selectedTile),
                   CanvasGroupColours(project, palette, 0), 16);
}

void DrawTileSheet(Gfx::Painter& painter, const sTileCanvas& canvas, const CVarnholdProject& project,
                   std::span<const std::uint8_t> palette, int originX, int originY, int count, bool frame)
{
    const Gfx::NesTileColours colours = CanvasGroupColours(project, palette, 0);
    for (int t = 0; t < count && t < canvas.tileCount; ++t)
        DrawTilePixels(painter, originX + (t & 15) * 16, originY + (t >> 4) * 16, CanvasTilePixels(canvas, t), colours,
                       2);
    // The high four bits are the row times 16, which is already the pixel offset: tile 0x25 is
    // framed at +80, +32. A selection of 0xFF gets no frame.
    if (frame && canvas.selectedTile != EmptyCell)
        DrawCellFrame(painter, originX + (canvas.selectedTile & 15) * 16, originY + (canvas.selectedTile & 0xF0));
}

void DrawNESTile2x(Gfx::Painter& painter, int x, int y, const CVarnholdProject& project, std::int64_t romOffset,
                   std::span<const std::uint8_t> palette)
{
    // Testing the range here makes a tile outside the image draw nothing instead of reaching
    // GetRomBytes.
    if (romOffset < 0 ||
        romOffset + static_cast<std::int64_t>(Gfx::NesTileBytes) > static_cast<std::int64_t>(project.ROM.size()))
        return;
    const auto bytes = project.GetRomBytes(romOffset, Gfx::NesTileBytes);
    const Gfx::NesTileValues values = Gfx::DecodeNesTile(bytes.first<Gfx::NesTileBytes>());
    DrawTilePixels(painter, x, y, values, CanvasGroupColours(project, palette, 0), 2);
}
