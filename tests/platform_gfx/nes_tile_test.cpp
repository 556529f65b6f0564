#include "platform/gfx/nes_tile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Gfx;

TEST(NesTile, PlanesGiveTheFourPixelValues)
{
    std::array<std::uint8_t, 16> tile{};
    tile[0] = 0b1010'0000; // row 0 low plane: x 0 and x 2
    tile[8] = 0b0110'0000; // row 0 high plane: x 1 and x 2
    tile[7] = 0x01;        // row 7, x 7: value 1
    tile[15] = 0x01;       //              plus 2
    const NesTileValues v = DecodeNesTile(tile);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], 0);
    EXPECT_EQ(v[63], 3);
}

TEST(NesTile, EncodingGivesThePlanesBackAndDropsHighBits)
{
    // Planes 0xF0 and 0xCC give row 0 the values 3, 3, 1, 1, 2, 2, 0, 0.
    std::array<std::uint8_t, 16> tile{};
    tile[0] = 0xF0;
    tile[8] = 0xCC;
    NesTileValues v = DecodeNesTile(tile);
    EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 8)), (std::vector<int>{3, 3, 1, 1, 2, 2, 0, 0}));
    EXPECT_EQ(EncodeNesTile(v), tile);

    // Every byte value in every position survives decode and encode.
    for (int b = 0; b < 256; ++b) {
        std::array<std::uint8_t, 16> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint8_t>(b ^ (i * 37));
        ASSERT_EQ(EncodeNesTile(DecodeNesTile(t)), t) << b;
    }

    v.fill(0);
    v[9] = 0xFE; // row 1, x 1: only bit 1 is stored
    const auto e = EncodeNesTile(v);
    EXPECT_EQ(e[1], 0x00);
    EXPECT_EQ(e[9], 0x40);
}

TEST(NesTile, TilesAreLaidOutRowByRowAndTooFewBytesAreRefused)
{
    // Three tiles wide, one high: tile t has its top-left pixel at value t (tile 0 stays 0).
    std::vector<std::uint8_t> bytes(3 * 16, 0);
    bytes[16 + 0] = 0x80; // tile 1: value 1
    bytes[32 + 8] = 0x80; // tile 2: value 2
    const NesTileColours colours{Rgb(1, 0, 0), Rgb(2, 0, 0), Rgb(3, 0, 0), Rgb(4, 0, 0)};
    const Surface s = RenderNesTiles(bytes, 3, 1, colours);
    ASSERT_EQ(s.Width(), 24);
    ASSERT_EQ(s.Height(), 8);
    EXPECT_EQ(s.GetPixel(0, 0), colours[0]);
    EXPECT_EQ(s.GetPixel(8, 0), colours[1]);
    EXPECT_EQ(s.GetPixel(16, 0), colours[2]);
    EXPECT_EQ(s.GetPixel(17, 0), colours[0]);
    EXPECT_THROW(RenderNesTiles(bytes, 2, 2, colours), std::invalid_argument);
}

TEST(NesTile, AQuarterTurnCounterClockwiseSwapsTheSides)
{
    Surface s(3, 2);
    s.SetPixel(2, 0, Rgb(9, 9, 9)); // top right
    s.SetPixel(0, 1, Rgb(5, 5, 5)); // bottom left
    const Surface r = RotateCounterClockwise(s);
    ASSERT_EQ(r.Width(), 2);
    ASSERT_EQ(r.Height(), 3);
    EXPECT_EQ(r.GetPixel(0, 0), Rgb(9, 9, 9)); // top right becomes top left
    EXPECT_EQ(r.GetPixel(1, 2), Rgb(5, 5, 5)); // bottom left becomes bottom right
    EXPECT_EQ(RotateCounterClockwise(RotateCounterClockwise(RotateCounterClockwise(r))), s);
}

} // namespace
