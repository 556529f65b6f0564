#pragma once
// The pieces the map editors compose their 16 by 16 images from: NES patterns of the ROM image
// drawn into a surface in four colours picked from a palette copy through a project palette.
#include "platform/gfx/nes_tile.h"
#include "platform/gfx/surface.h"
#include "project/VarnholdProject.h"

#include <cstdint>
#include <span>

namespace Maps {

using Pattern = std::span<const std::uint8_t, Gfx::NesTileBytes>;

// The 16 bytes at offset; throws std::out_of_range outside the image.
Pattern PatternAt(const CVarnholdProject& project, std::int64_t offset);

// Draws a pattern with its top-left at (x, y) of the surface.
void PutPattern(Gfx::Surface& out, int x, int y, Pattern pattern, const Gfx::NesTileColours& colours);

// Colours 4g .. 4g + 3 of the palette copy (NES colour numbers) through one project palette.
Gfx::NesTileColours GroupColours(const CVarnholdProject::Palette& colours, std::span<const std::uint8_t> bytes,
                                 int group);

} // namespace Maps
