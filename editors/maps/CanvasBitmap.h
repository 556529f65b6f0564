#pragma once
// A tile canvas as a 16-colour bitmap and back: each arrangement cell is an 8 x 8 block of the
// image; a pixel of a cell of group g is colour-table index 4g + value. Import maps every bitmap
// colour to the nearest of its cell group's four palette colours. The prompts are the dialogs'.
#include "editors/maps/TileCanvas.h"
#include "platform/gfx/bmp_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CVarnholdProject;

inline constexpr std::uint64_t MaxCanvasBitmapBytes = 64ull * 1024 * 1024;

// The exported file: 118-byte header and colour table (entries below colorCount the palette's
// colours, the rest black), then the rows; empty cells are zeros.
std::vector<std::uint8_t> CanvasBitmapBytes(const sTileCanvas& canvas, const CVarnholdProject& project,
                                            std::span<const std::uint8_t> palette);
// Overwrites the pixels of every non-empty cell the bitmap covers, counted from the top-left;
// a larger bitmap is cut at the canvas's right and bottom edges.
void ApplyCanvasBitmap(sTileCanvas& canvas, const CVarnholdProject& project, std::span<const std::uint8_t> palette,
                       const Gfx::IndexedBmpView& bitmap);

// Whole-file forms: the message to show (error icon), or the empty text on success. A refused
// import leaves the canvas as it was; a failed export leaves an existing file as it was.
std::string ExportCanvasBitmapFile(const sTileCanvas& canvas, const CVarnholdProject& project,
                                   std::span<const std::uint8_t> palette, const std::string& path);
std::string ImportCanvasBitmapFile(sTileCanvas& canvas, const CVarnholdProject& project,
                                   std::span<const std::uint8_t> palette, const std::string& path);
// The message of a refused bitmap.
std::string CanvasBitmapMessage(Gfx::BmpReadError error);
