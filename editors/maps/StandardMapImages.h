#pragma once
// The standard maps editor's images, drawn from the ROM image without windows: a map's 128 tiles
// in one of its two palette sets (the project keeps both lists per map) and the map sprite
// graphics in the map's sprite palettes.
#include "editors/maps/StandardMapRecords.h"
#include "editors/maps/StandardMapStorage.h"
#include "platform/gfx/image_list.h"

#include <functional>
#include <span>

class CVarnholdProject;

namespace Maps {

using ImageStep = std::function<void()>;

// Tile i of tileset t in set s (0 "Standard", 1 "In Room"): its four patterns in its palette
// group of that set, through the project palette its tint names (row t + 1 of the tints).
// Throws std::out_of_range when a table lies outside the image.
Gfx::Surface StandardTileImage(const CVarnholdProject& project, const StandardMapValues& values,
                               const MapPalette& palette, int set, int tileset, int tile);
// A fresh unmasked list of the 128 tiles; step runs after each.
Gfx::ImageList BuildStandardTileList(const CVarnholdProject& project, const StandardMapValues& values,
                                     const MapPalette& palette, int set, int tileset, const ImageStep& step = {});

// Graphic g's first four patterns, the top half in the sprite palette 32..35, the bottom half in
// 36..39 of the editor's palette, through the base palette.
Gfx::Surface StandardSpriteImage(const CVarnholdProject& project, const StandardMapValues& values,
                                 const MapPalette& palette, int graphic);
// Replaces the list's images by one per map sprite graphic, masked with the transparent colour
// (colour 0 draws nothing), once every graphic was read; step runs after each.
void BuildStandardSpriteImages(const CVarnholdProject& project, const StandardMapValues& values,
                               const MapPalette& palette, Gfx::ImageList& list, const ImageStep& step = {});

// The sprites of the view whose room flag equals rooms, each the image of its graphic (its id's
// byte in the ROM's picture assignment), over the view's cells from the scroll position.
void DrawStandardSprites(Gfx::Painter& painter, const CVarnholdProject& project, const StandardMapValues& values,
                         std::span<const MapSprite> sprites, const Gfx::ImageList& images, int scrollX, int scrollY,
                         const Gfx::Rect& view, bool rooms);

} // namespace Maps
