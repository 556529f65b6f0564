// The canvas codec against the fixture generator, which decodes every graphics region itself.
#include "editors/maps/TileCanvas.h"

#include "project/VarnholdProject.h"
#include "tile_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TileOracle, DecodeTilesGivesEveryRegionsPixelsAsTheManifestSays)
{
    CVarnholdProject project;
    TileFixture::LoadRomProject(project);
    const auto& regions = TileFixture::Expect().regions;
    ASSERT_GE(regions.size(), 7u);
    for (const TileFixture::Region& r : regions) {
        // The buffer starts as 9, a value no two-bit pixel can have, so a pixel that DecodeTiles
        // leaves unwritten fails the comparison below.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(r.tiles) * 64, 9);
        sTileCanvas canvas;
        canvas.pixels = pixels;
        canvas.tileCount = static_cast<std::int16_t>(r.tiles);
        DecodeTiles(project, r.offset, canvas);
        EXPECT_EQ(pixels, r.pixels) << r.name;
        // The known tiles lead every region: all 0, all 3, then the planes F0 and CC.
        EXPECT_EQ(pixels[0], 0) << r.name;
        EXPECT_EQ(pixels[64], 3) << r.name;
        // Pixels 128 to 135 are the top row of tile 2, since a tile takes 64. A pixel is the first
        // plane's bit plus twice the second's: F0 is 11110000 and CC is 11001100, which gives 3,
        // 3, 1, 1, 2, 2, 0, 0.
        EXPECT_EQ((std::vector<int>(pixels.begin() + 128, pixels.begin() + 136)),
                  (std::vector<int>{3, 3, 1, 1, 2, 2, 0, 0}))
            << r.name;
    }
}

TEST(TileOracle, EncodeOfDecodeGivesBackEverySixteenBytesOfTheRom)
{
    CVarnholdProject project;
    TileFixture::LoadRomProject(project);
    // This copy is both the tile count's source and the reference. An image of 262160 bytes gives
    // (262160 - 16) / 16 = 16384 tiles, which fits the signed 16-bit count.
    const std::vector<unsigned char> rom = project.ROM;
    // The whole image after its header, 16 bytes a tile.
    const auto tiles = static_cast<std::int16_t>((rom.size() - 16) / 16);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(tiles) * 64);
    sTileCanvas canvas;
    canvas.pixels = pixels;
    canvas.tileCount = tiles;
    DecodeTiles(project, 16, canvas);
    // Clearing the tiles first means that equal bytes afterwards can come from EncodeTiles alone.
    std::fill(project.ROM.begin() + 16, project.ROM.end(), 0);
    EncodeTiles(project, 16, canvas);
    EXPECT_TRUE(project.ROM == rom);
}

TEST(TileOracle, TilesetPatternsPastTheTableAreTheListedOnes)
{
    CVarnholdProject project;
    TileFixture::LoadRomProject(project);
    const auto& past = TileFixture::Expect().pastTable;
    // An empty list would let the loop pass without comparing a byte.
    ASSERT_FALSE(past.empty());
    for (const TileFixture::PastTable& p : past)
        EXPECT_EQ(project.GetRomByte(p.offset), p.pattern);
}

} // namespace
