/*
 * Draws the overworld's tiles, markers and battle backdrops from the bytes of the ROM image. Each
 * picture is put together from 8 by 8 patterns: the pattern's offset is worked out, PatternAt
 * fetches it, GroupColours picks the colours and PutPattern lays it into a surface, which then
 * goes into an image list. The tile list is returned fresh, the marker list is emptied and
 * refilled, and the backdrop list is appended to, so a caller that redraws the backdrops must
 * empty that list first.
 */
#include "editors/maps/OverworldImages.h"

#include "editors/maps/PatternImages.h"
#include "project/VarnholdProject.h"

#include <algorithm>

namespace Maps {

Gfx::Surface OverworldTileImage(const CVarnholdProject& project, const OverworldValues& values,
                                OverworldPalette palette, int tile)
{
    const int group = project.GetRomByte(values.paletteAssignment + tile) & 3;
    std::size_t tint = project.TintTiles[static_cast<std::size_t>(tile)];
    if (tint >= CVarnholdProject::PALETTE_COUNT)
        tint = 0; // a settings file can hold anything; draw such a tile untinted
    const auto colours = GroupColours(project.Palettes[tint], palette, group);
    Gfx::Surface out(16, 16);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Four tables of 128 pattern numbers lie one after the other, one per quarter in the order
        // top-left, top-right, bottom-left, bottom-right. The bottom-left pattern number of tile 5
        // is the byte at 128 * 2 + 5 = 261.
        const int pattern = project.GetRomByte(values.patternAssignment + 128 * quarter + tile);
        PutPattern(out, 8 * (quarter & 1), 8 * (quarter >> 1),
                   PatternAt(project, values.patternTable + 16 * static_cast<std::int64_t>(pattern)), colours);
    }
    return out;
}

Gfx::ImageList BuildOverworldTileList(const CVarnholdProject& project, const OverworldValues& values,
                                      OverworldPalette palette, const Step& step)
{
    Gfx::ImageList list(16, 16, false);
    for (int i = 0; i < 128; ++i) {
        list.Add(OverworldTileImage(project, values, palette, i), project.Palettes[0][64]);
        if (step)
            step();
    }
    return list;
}

void BuildOverworldMarkerImages(const CVarnholdProject& project, const OverworldValues& values,
                                OverworldPalette palette, Gfx::ImageList& list, const Step& step)
{
    // The sprite half of the palette copy; colour 0 of each group is the transparent colour, and
    // the map-man's two colours stand in group 0 and 1.
    std::array<std::uint8_t, 16> sprite{};
    std::copy_n(palette.begin() + 16, 16, sprite.begin());
    // 0x40 is 64, the palette entry whose colour serves as the mask when the images are added
    // below, so these pixels come out transparent.
    for (std::size_t k : {0u, 4u, 8u, 12u})
        sprite[k] = 0x40;
    sprite[2] = project.GetRomByte(values.mapmanPalette);
    sprite[6] = project.GetRomByte(values.mapmanPalette + 1);

    const std::array<int, kMarkerCount> graphics{values.mapmanGraphic, kVehicleMarkerGraphics[0],
                                                 kVehicleMarkerGraphics[1], kVehicleMarkerGraphics[2],
                                                 kVehicleMarkerGraphics[3]};
    constexpr std::array<int, kMarkerCount> groups{0, 2, 2, 3, 3};
    const auto& base = project.Palettes[0];
    std::array<Gfx::Surface, kMarkerCount> images;
    for (std::size_t i = 0; i < images.size(); ++i) {
        // every graphic is checked before the list changes
        project.CheckRomRange(graphics[i], 4 * static_cast<std::int64_t>(Gfx::NesTileBytes));
        images[i] = Gfx::Surface(16, 16);
        for (int quarter = 0; quarter < 4; ++quarter) {
            // the start marker (the map-man) wears group 1 on its lower half
            const int group = i == 0 && quarter >= 2 ? 1 : groups[i];
            PutPattern(images[i], 8 * (quarter & 1), 8 * (quarter >> 1), PatternAt(project, graphics[i] + 16 * quarter),
                       GroupColours(base, sprite, group));
        }
    }
    if (list.ImageWidth() == 0)
        list = Gfx::ImageList(16, 16, true);
    // Emptying the list first keeps image i the picture of marker i; the map view draws markers by
    // that number.
    list.Remove(-1);
    for (const auto& image : images) {
        list.Add(image, base[64]);
        if (step)
            step();
    }
}

void BuildBackdropImages(const CVarnholdProject& project, const OverworldValues& values, Gfx::ImageList& list)
{
    if (list.ImageWidth() == 0)
        list = Gfx::ImageList(64, 32, false);
    const auto& base = project.Palettes[0];
    for (int b = 0; b < values.backdropCount; ++b) {
        const auto colours = GroupColours(base, project.GetRomBytes(values.backdropPalette + 4 * b, 4), 0);
        // Each backdrop has 2048 bytes of patterns, and its picture starts at the second pattern,
        // 16 bytes in. Row 3, column 5 takes kColumns[5] = 3, so pattern 4 * 3 + 3 = 15 after that
        // start.
        const std::int64_t patterns = values.battlePatternTable + 2048 * static_cast<std::int64_t>(b) + 16;
        Gfx::Surface out(64, 32);
        static constexpr std::array<int, 8> kColumns{0, 1, 2, 3, 2, 3, 0, 1};
        for (int row = 0; row < 4; ++row)
            for (std::size_t column = 0; column < kColumns.size(); ++column)
                PutPattern(out, 8 * static_cast<int>(column), 8 * row,
                           PatternAt(project, patterns + 16 * (4 * row + kColumns[column])), colours);
        list.Add(out, base[64]);
    }
}

} // namespace Maps
