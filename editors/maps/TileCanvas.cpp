/*
 * Holds the picking, painting and ROM transfer behind a decoded-tile view. DecodeTiles fills the
 * pixels, mouse calls change them in place, and EncodeTiles packs them back into the ROM image.
 * CanvasMouseDown starts a drag by setting dragMode and the last square, which CanvasMouseMove
 * then relies on; ending the drag is left to the canvas's user. Tile lookups go through
 * IsCanvasTile, so a bad number yields -1 or an empty span.
 */
#include "editors/maps/TileCanvas.h"

#include "platform/gfx/nes_tile.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Both transfers index pixels by tileCount alone, so this must pass before either loop runs.
void CheckPixels(const sTileCanvas& canvas)
{
    if (canvas.tileCount < 0 || canvas.pixels.size() < static_cast<std::size_t>(canvas.tileCount) * TilePixelCount)
        throw std::invalid_argument("The tile canvas holds fewer pixels than its tile count.");
}

// Picking divides the offset from the rectangle's edge by 16.
int Square(int offset)
{
    return offset >> 4;
}

void SetEditPixel(sTileCanvas& canvas, int column, int row, std::uint8_t value)
{
    const std::span<std::uint8_t> tile = CanvasTilePixels(canvas, canvas.selectedTile);
    if (!tile.empty())
        tile[static_cast<std::size_t>(row * 8 + column)] = value;
}

} // namespace

bool IsCanvasTile(const sTileCanvas& canvas, int tile)
{
    return tile >= 0 && tile < canvas.tileCount &&
           static_cast<std::size_t>(tile + 1) * TilePixelCount <= canvas.pixels.size();
}

int CanvasCellTile(const sTileCanvas& canvas, int cell)
{
    if (cell < 0 || cell >= canvas.columns * canvas.rows || static_cast<std::size_t>(cell) >= canvas.arrangement.size())
        return -1;
    const int tile = canvas.arrangement[static_cast<std::size_t>(cell)];
    // 0xFF counts as empty even when the canvas holds 256 tiles.
    return tile != EmptyCell && IsCanvasTile(canvas, tile) ? tile : -1;
}

int CanvasCellGroup(const sTileCanvas& canvas, int cell)
{
    if (cell < 0 || static_cast<std::size_t>(cell) >= canvas.cellPalettes.size())
        return 0;
    return canvas.cellPalettes[static_cast<std::size_t>(cell)] & 3;
}

std::span<std::uint8_t> CanvasTilePixels(const sTileCanvas& canvas, int tile)
{
    if (!IsCanvasTile(canvas, tile))
        return {};
    return canvas.pixels.subspan(static_cast<std::size_t>(tile) * TilePixelCount, TilePixelCount);
}

std::uint8_t CanvasMouseDown(sTileCanvas& canvas, int x, int y, bool rightButton)
{
    if (canvas.swatchRect.Contains(x, y)) {
        // Offsets 0 to 15 give colour 1 and 16 to 31 give colour 2. Colour 0 has no swatch; the
        // right button paints it.
        canvas.currentColor = static_cast<std::uint8_t>(Square(x - canvas.swatchRect.left) + 1);
        return CanvasColourChanged;
    }
    if (canvas.arrangementRect.Contains(x, y)) {
        // With 2 columns, a click 20 pixels right and 5 down gives 0 * 2 + 1, cell 1.
        const int cell =
            Square(y - canvas.arrangementRect.top) * canvas.columns + Square(x - canvas.arrangementRect.left);
        const int tile = CanvasCellTile(canvas, cell);
        if (tile < 0)
            return CanvasNothing;
        canvas.selectedTile = static_cast<std::uint8_t>(tile);
        return CanvasTilesChanged;
    }
    if (canvas.editRect.Contains(x, y)) {
        // Leaving before dragMode is set keeps a drag from starting on a tile without pixels.
        if (!IsCanvasTile(canvas, canvas.selectedTile))
            return CanvasNothing;
        canvas.lastColumn = Square(x - canvas.editRect.left);
        canvas.lastRow = Square(y - canvas.editRect.top);
        canvas.dragMode = rightButton ? 2 : 1;
        SetEditPixel(canvas, canvas.lastColumn, canvas.lastRow, rightButton ? 0 : canvas.currentColor);
        return CanvasTilesChanged;
    }
    return CanvasNothing;
}

bool CanvasMouseMove(sTileCanvas& canvas, int x, int y)
{
    if (canvas.dragMode == 0 || !canvas.editRect.Contains(x, y))
        return false;
    const int column = Square(x - canvas.editRect.left);
    const int row = Square(y - canvas.editRect.top);
    // The square last painted is skipped, so true means the pointer entered another one. Only
    // squares under a reported point are painted, with no line drawn between two points.
    if (column == canvas.lastColumn && row == canvas.lastRow)
        return false;
    canvas.lastColumn = column;
    canvas.lastRow = row;
    SetEditPixel(canvas, column, row, canvas.dragMode == 2 ? 0 : canvas.currentColor);
    return true;
}

void DecodeTiles(const CVarnholdProject& project, std::int64_t romOffset, sTileCanvas& canvas)
{
    CheckPixels(canvas);
    // Fetching the whole range before the loop means a range error leaves the pixels unchanged.
    const auto bytes = project.GetRomBytes(romOffset, static_cast<std::int64_t>(canvas.tileCount) * 16);
    for (std::size_t t = 0; t < static_cast<std::size_t>(canvas.tileCount); ++t) {
        const Gfx::NesTileValues v =
            Gfx::DecodeNesTile(bytes.subspan(t * Gfx::NesTileBytes).first<Gfx::NesTileBytes>());
        std::copy(v.begin(), v.end(), canvas.pixels.begin() + static_cast<std::ptrdiff_t>(t * TilePixelCount));
    }
}

void EncodeTiles(CVarnholdProject& project, std::int64_t romOffset, const sTileCanvas& canvas)
{
    CheckPixels(canvas);
    // The project is not const here, so the copies below write straight into its ROM image.
    const auto bytes = project.GetRomBytes(romOffset, static_cast<std::int64_t>(canvas.tileCount) * 16);
    for (std::size_t t = 0; t < static_cast<std::size_t>(canvas.tileCount); ++t) {
        const auto tile = Gfx::EncodeNesTile(canvas.pixels.subspan(t * TilePixelCount).first<TilePixelCount>());
        std::copy(tile.begin(), tile.end(), bytes.begin() + static_cast<std::ptrdiff_t>(t * Gfx::NesTileBytes));
    }
}
