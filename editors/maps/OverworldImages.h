#pragma once
// The overworld editor's images, drawn from the ROM image without windows: the 128 tiles (the
// project's list, shared with the other editors), the five coordinate markers and the battle
// backdrops. Colour bytes name entries of the project's palettes (CVarnholdProject::PaletteIndex).
#include "editors/maps/OverworldStorage.h"
#include "platform/gfx/image_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class CVarnholdProject;

namespace Maps {

// Where the graphics of the ship, airship, bridge and canal markers lie in the ROM image (inside
// bank 02): four pattern tiles each, top-left, top-right, bottom-left, bottom-right.
inline constexpr std::array<int, 4> kVehicleMarkerGraphics{0x9E50, 0x9F90, 0x9C50, 0x9C90};
inline constexpr int kMarkerCount = 5; // start, ship, airship, bridge, canal

using OverworldPalette = std::span<const std::uint8_t, kOverworldPaletteBytes>;
using Step = std::function<void()>;

// Tile i's 16 by 16 pixels: its four patterns in its sub-palette (the low two bits of its palette
// assignment) of the editor's palette copy, through the project palette its tint names.
Gfx::Surface OverworldTileImage(const CVarnholdProject& project, const OverworldValues& values,
                                OverworldPalette palette, int tile);
// A fresh unmasked list of the 128 tiles; step runs after each. Throws std::out_of_range when a
// table lies outside the ROM image.
Gfx::ImageList BuildOverworldTileList(const CVarnholdProject& project, const OverworldValues& values,
                                      OverworldPalette palette, const Step& step = {});

// The five markers, masked with the project's transparent colour (colour 0 of a sprite draws
// nothing): replaces list's images, only once every graphic was read. step runs after each.
void BuildOverworldMarkerImages(const CVarnholdProject& project, const OverworldValues& values,
                                OverworldPalette palette, Gfx::ImageList& list, const Step& step = {});

// Appends one 64 by 32 image per backdrop (values.backdropCount) to list, creating it (unmasked)
// when it has no size yet: the backdrop's 32 by 32 picture and its tile columns 2, 3, 0, 1 again.
void BuildBackdropImages(const CVarnholdProject& project, const OverworldValues& values, Gfx::ImageList& list);

} // namespace Maps
