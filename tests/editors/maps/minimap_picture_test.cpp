// The mini-map's picture without windows: every cell in colour 3 of its tile's sub-palette through
// palette 0, the red square around the view, and a redraw that touches only the area asked for.
#include "editors/maps/MiniMapPicture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Maps;

namespace {

constexpr Gfx::Colorref kRed = 0x0000FF;

struct Overworld {
    std::vector<std::uint8_t> map = std::vector<std::uint8_t>(kMiniMapSide * kMiniMapSide);
    std::array<std::uint8_t, 32> palette{};
    std::array<std::uint8_t, kMiniMapTiles> sub{};
    std::array<Gfx::Colorref, 65> colours{};

    Overworld()
    {
        for (int i = 0; i < 65; ++i)
            colours[static_cast<std::size_t>(i)] = Gfx::Rgb(i * 3, 255 - i, i * 2);
        // colour 3 of the four sub-palettes, and decoys in colours 0 to 2
        palette = {0x01, 0x02, 0x03, 0x21, 0x01, 0x05, 0x06, 0x16,
                   0x01, 0x08, 0x09, 0x2A, 0x01, 0x0B, 0x0C, 0xC7 /* bits 6-7 are not part of the colour */};
        for (int t = 0; t < kMiniMapTiles; ++t)
            sub[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(t % 4 + 4 * (t % 3)); // high bits ignored
        for (int y = 0; y < kMiniMapSide; ++y)
            for (int x = 0; x < kMiniMapSide; ++x)
                map[static_cast<std::size_t>(y * kMiniMapSide + x)] = static_cast<std::uint8_t>((x * 7 + y * 3) % 128);
    }
    MiniMapSource Source() const { return {map, palette, sub, colours}; }
    Gfx::Colorref Expected(int x, int y) const
    {
        const int tile = map[static_cast<std::size_t>(y * kMiniMapSide + x)];
        return colours[palette[4 * (sub[static_cast<std::size_t>(tile)] & 3) + 3] & 0x3F];
    }
};

bool OnSquare(const Gfx::Rect& view, int x, int y)
{
    const bool inside = x >= view.left && x <= view.left + 15 && y >= view.top && y <= view.top + 15;
    return inside && (x == view.left || x == view.left + 15 || y == view.top || y == view.top + 15);
}

TEST(MiniMapPicture, EveryCellInColourThreeOfItsSubPaletteWithTheRedSquare)
{
    const Overworld ow;
    Gfx::Surface picture(kMiniMapSide, kMiniMapSide);
    const Gfx::Rect view{0, 240, 16, 256};
    DrawMiniMap(picture, ow.Source(), view, picture.Bounds());
    for (int y = 0; y < kMiniMapSide; ++y)
        for (int x = 0; x < kMiniMapSide; ++x) {
            const Gfx::Colorref want = OnSquare(view, x, y) ? kRed : ow.Expected(x, y);
            ASSERT_EQ(picture.GetPixel(x, y), want) << "pixel " << x << "," << y;
        }
}

TEST(MiniMapPicture, ARedrawTouchesOnlyItsArea)
{
    Overworld ow;
    Gfx::Surface picture(kMiniMapSide, kMiniMapSide);
    const Gfx::Rect before{40, 40, 56, 56}, after{48, 44, 64, 60};
    DrawMiniMap(picture, ow.Source(), before, picture.Bounds());
    // a changed cell far from both squares stays as it was drawn: only the two squares repaint
    ow.map[static_cast<std::size_t>(200 * kMiniMapSide + 200)] ^= 1;
    const Gfx::Colorref far = picture.GetPixel(200, 200);
    DrawMiniMap(picture, ow.Source(), after, before);
    DrawMiniMap(picture, ow.Source(), after, after);
    EXPECT_EQ(picture.GetPixel(200, 200), far);
    for (int y = 36; y < 64; ++y)
        for (int x = 36; x < 68; ++x) {
            const bool repainted = before.Contains(x, y) || after.Contains(x, y);
            if (!repainted)
                continue;
            ASSERT_EQ(picture.GetPixel(x, y), OnSquare(after, x, y) ? kRed : ow.Expected(x, y))
                << "pixel " << x << "," << y;
        }
    DrawMiniMap(picture, ow.Source(), after, picture.Bounds());
    EXPECT_EQ(picture.GetPixel(200, 200), ow.Expected(200, 200)) << "the whole picture again";
}

} // namespace
