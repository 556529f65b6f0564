#pragma once
// The "&Bitmap" menu's two commands of the graphic sub-editors: the file prompt, then the
// canvas written to or read from the chosen bitmap; a failure shows its message (error icon).
#include "editors/maps/TileCanvas.h"

#include <cstdint>
#include <span>

class CVarnholdProject;
namespace Gui {
class Dialog;
}

inline constexpr const char* kCanvasBitmapFilter = "16/256 Color Bitmaps (*.bmp)|*bmp|All Files (*.*)|*.*||";

void ExportCanvasBitmap(Gui::Dialog& dialog, const sTileCanvas& canvas, const CVarnholdProject& project,
                        std::span<const std::uint8_t> palette);
// True when the canvas took the bitmap's pixels (the caller repaints).
bool ImportCanvasBitmap(Gui::Dialog& dialog, sTileCanvas& canvas, const CVarnholdProject& project,
                        std::span<const std::uint8_t> palette);
