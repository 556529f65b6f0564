/*
 * Builds the 16 by 16 pictures of the standard maps' tiles and sprites, and draws the sprites that
 * fall in the view. Each picture is put together from four 8 by 8 patterns, whose colours come
 * from a slice of the map palette looked up in a project palette. The sprite pictures must be
 * built before drawing, because a ROM byte picks one by its index.
 */
#include "editors/maps/StandardMapImages.h"

#include "editors/maps/PatternImages.h"
#include "project/VarnholdProject.h"

#include <vector>

namespace Maps {

Gfx::Surface StandardTileImage(const CVarnholdProject& project, const StandardMapValues& values,
                               const MapPalette& palette, int set, int tileset, int tile)
{
    const std::int64_t t = tileset;
    const int group = project.GetRomByte(values.tilesetPaletteAssignment + 128 * t + tile) & 3;
    // The first 128 entries are skipped, so tile 5 of tileset 0 reads entry 133; an index past the
    // end gives tint 0.
    const std::size_t tintAt = 128 * static_cast<std::size_t>(tileset + 1) + static_cast<std::size_t>(tile);
    std::size_t tint = tintAt < project.TintTiles.size() ? project.TintTiles[tintAt] : 0;
    if (tint >= CVarnholdProject::PALETTE_COUNT)
        tint = 0; // a settings file can hold anything; draw such a tile untinted
    const auto colours =
        GroupColours(project.Palettes[tint], std::span<const std::uint8_t>(palette).subspan(16 * set, 16), group);
    Gfx::Surface out(16, 16);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Each tileset has 512 bytes here, 128 for each quarter: tileset 1, quarter 2, tile 5
        // reads byte 773. Bit 0 of quarter means right and bit 1 means lower, so 2 is the bottom
        // left.
        const int pattern = project.GetRomByte(values.tilesetPatternAssignment + 512 * t + 128 * quarter + tile);
        PutPattern(out, 8 * (quarter & 1), 8 * (quarter >> 1),
                   PatternAt(project, values.tilesetPatterns + 2048 * t + 16 * static_cast<std::int64_t>(pattern)),
                   colours);
    }
    return out;
}

Gfx::ImageList BuildStandardTileList(const CVarnholdProject& project, const StandardMapValues& values,
                                     const MapPalette& palette, int set, int tileset, const ImageStep& step)
{
    Gfx::ImageList list(16, 16, false);
    for (int i = 0; i < 128; ++i) {
        list.Add(StandardTileImage(project, values, palette, set, tileset, i), 0xFF01FF);
        if (step)
            step();
    }
    return list;
}

Gfx::Surface StandardSpriteImage(const CVarnholdProject& project, const StandardMapValues& values,
                                 const MapPalette& palette, int graphic)
{
    const auto& base = project.Palettes[0];
    const auto sprite = std::span<const std::uint8_t>(palette).subspan(32, 8);
    const std::int64_t at = values.spriteGraphics + 256 * static_cast<std::int64_t>(graphic);
    Gfx::Surface out(16, 16);
    // The four patterns lie one after the other. The upper two take palette bytes 32 to 35, the
    // lower two 36 to 39.
    for (int quarter = 0; quarter < 4; ++quarter)
        PutPattern(out, 8 * (quarter & 1), 8 * (quarter >> 1), PatternAt(project, at + 16 * quarter),
                   GroupColours(base, sprite, quarter >> 1));
    return out;
}

void BuildStandardSpriteImages(const CVarnholdProject& project, const StandardMapValues& values,
                               const MapPalette& palette, Gfx::ImageList& list, const ImageStep& step)
{
    // Filled before the list is touched, so when PatternAt throws for a pattern outside the image,
    // the list keeps its old pictures.
    std::vector<Gfx::Surface> images;
    images.reserve(static_cast<std::size_t>(std::max(0, values.spriteGraphicCount)));
    for (int g = 0; g < values.spriteGraphicCount; ++g)
        images.push_back(StandardSpriteImage(project, values, palette, g));
    if (list.ImageWidth() == 0)
        list = Gfx::ImageList(16, 16, true);
    list.Remove(-1);
    for (const auto& image : images) {
        list.Add(image, project.Palettes[0][64]);
        if (step)
            step();
    }
}

void DrawStandardSprites(Gfx::Painter& painter, const CVarnholdProject& project, const StandardMapValues& values,
                         std::span<const MapSprite> sprites, const Gfx::ImageList& images, int scrollX, int scrollY,
                         const Gfx::Rect& view, bool rooms)
{
    constexpr int kCell = 16, kCells = 16;
    for (const MapSprite& s : sprites) {
        if (s.id == 0 || s.inRoom != rooms || s.x < scrollX || s.x >= scrollX + kCells || s.y < scrollY ||
            s.y >= scrollY + kCells)
            continue;
        const std::int64_t at = values.spritePicAssignment + s.id;
        if (at < 0 || static_cast<std::size_t>(at) >= project.ROM.size())
            continue;
        // Cells become pixels relative to the scroll position: a sprite at x = 20 with scrollX =
        // 16 lands 64 pixels right of view.left.
        images.Draw(painter, project.ROM[static_cast<std::size_t>(at)], view.left + (s.x - scrollX) * kCell,
                    view.top + (s.y - scrollY) * kCell);
    }
}

} // namespace Maps
