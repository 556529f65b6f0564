#pragma once
// The decoded-tile view every graphic sub-editor embeds: NES pattern tiles decoded into one byte
// per pixel, laid out in an arrangement grid, the selected tile enlarged in an edit grid, and a
// strip of colour swatches. The canvas owns nothing; its views refer to the editor's buffers or to
// the project's ROM image, which outlive it. Rectangles are in the dialog's client pixels.
#include "platform/gfx/rect.h"

#include <cstdint>
#include <span>

class CVarnholdProject;

struct sTileCanvas {
    // Pixel (row r, column c) of tile t is pixels[t * 64 + r * 8 + c], values 0 to 3.
    std::span<std::uint8_t> pixels;
    // columns x rows tile numbers, row by row; 0xFF and numbers at or above tileCount are empty
    // cells: not drawn, not picked, zeros in an exported bitmap, left alone by an import.
    std::span<std::uint8_t> arrangement;
    // The palette group (0 to 3) of each cell; empty means group 0 everywhere.
    std::span<const std::uint8_t> cellPalettes;
    std::uint8_t colorCount = 4; // palette entries an exported bitmap's colour table holds (at most 16)
    std::uint8_t columns = 0;
    std::uint8_t rows = 0;
    std::int16_t tileCount = 0;
    Gfx::Rect swatchRect;
    Gfx::Rect arrangementRect; // 16 x 16 pixels a cell
    Gfx::Rect editRect;        // 8 x 8 squares of 16 pixels
    Gfx::Rect cursorRect;
    std::uint8_t selectedTile = 0;
    std::uint8_t currentColor = 1;
    std::uint8_t dragMode = 0; // 0 none, 1 painting currentColor, 2 painting 0
    int lastColumn = -1;
    int lastRow = -1;
};

inline constexpr std::uint8_t EmptyCell = 0xFF;
inline constexpr std::size_t TilePixelCount = 64;

// CanvasMouseDown results.
inline constexpr std::uint8_t CanvasNothing = 0;
inline constexpr std::uint8_t CanvasTilesChanged = 1; // a tile selected or a pixel set
inline constexpr std::uint8_t CanvasColourChanged = 2;

// Whether tile is one the canvas holds pixels of (below tileCount and inside pixels).
bool IsCanvasTile(const sTileCanvas& canvas, int tile);
// The tile a cell shows, or -1 for an empty cell (or one outside the arrangement).
int CanvasCellTile(const sTileCanvas& canvas, int cell);
// The palette group of a cell: its cellPalettes entry's low two bits, else 0.
int CanvasCellGroup(const sTileCanvas& canvas, int cell);
// The 64 pixels of a tile, or an empty span when the canvas holds no such tile.
std::span<std::uint8_t> CanvasTilePixels(const sTileCanvas& canvas, int tile);

// The swatches, then the arrangement, then the edit grid; the first area hit decides. A selected
// tile the canvas holds no pixels of takes no paint.
std::uint8_t CanvasMouseDown(sTileCanvas& canvas, int x, int y, bool rightButton);
// While a drag runs, paints the edit-grid square under the point once on entering it.
bool CanvasMouseMove(sTileCanvas& canvas, int x, int y);

// tileCount tiles of 16 bytes from the ROM offset into pixels, and back. The range is checked
// first (std::out_of_range, nothing changed); pixels too small for tileCount is std::invalid_argument.
void DecodeTiles(const CVarnholdProject& project, std::int64_t romOffset, sTileCanvas& canvas);
void EncodeTiles(CVarnholdProject& project, std::int64_t romOffset, const sTileCanvas& canvas);
