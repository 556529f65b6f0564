#include "platform/gfx/image_list.h"

#include <gtest/gtest.h>

using namespace Gfx;

namespace {

constexpr Colorref kMask = Rgb(255, 0, 255);
constexpr Colorref kBack = Rgb(10, 20, 30);

// A strip of n 2x2 images: image i is colour Rgb(i + 1, 0, 0) with its top-left pixel in the mask colour.
Surface Strip(int n, int extraWidth = 0)
{
    Surface s(2 * n + extraWidth, 2);
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                s.SetPixel(2 * i + x, y, (x == 0 && y == 0) ? kMask : Rgb(static_cast<unsigned>(i + 1), 0, 0));
    return s;
}

} // namespace

TEST(ImageListTest, AddSplitsAStripIntoWholeImages)
{
    ImageList list(2, 2, true);
    EXPECT_EQ(list.Add(Strip(3, 1), kMask), 0); // the one-pixel remainder is dropped
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Add(Strip(2), kMask), 3);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Image(4).GetPixel(1, 1), Rgb(2, 0, 0));
    EXPECT_EQ(list.Add(Surface(1, 2), kMask), -1);
    EXPECT_EQ(list.Count(), 5);
}

TEST(ImageListTest, MaskedDrawLeavesOutTheMaskColour)
{
    ImageList list(2, 2, true);
    list.Add(Strip(2), kMask);
    Surface target(4, 2, kBack);
    Painter p(target);
    list.Draw(p, 1, 1, 0);
    EXPECT_EQ(target.GetPixel(0, 0), kBack);
    EXPECT_EQ(target.GetPixel(1, 0), kBack); // mask pixel of image 1
    EXPECT_EQ(target.GetPixel(2, 0), Rgb(2, 0, 0));
    EXPECT_EQ(target.GetPixel(1, 1), Rgb(2, 0, 0));
    EXPECT_EQ(target.GetPixel(3, 0), kBack);
}

TEST(ImageListTest, UnmaskedListDrawsOpaque)
{
    ImageList list(2, 2, false);
    list.Add(Strip(1), kMask);
    Surface target(2, 2, kBack);
    Painter p(target);
    list.Draw(p, 0, 0, 0);
    EXPECT_EQ(target.GetPixel(0, 0), kMask);
}

TEST(ImageListTest, IndexOutOfRangeDrawsNothingAndRemoveAllEmpties)
{
    ImageList list(2, 2, true);
    list.Add(Strip(2), kMask);
    Surface target(2, 2, kBack);
    Painter p(target);
    list.Draw(p, 2, 0, 0);
    list.Draw(p, -1, 0, 0);
    EXPECT_EQ(target, Surface(2, 2, kBack));

    EXPECT_FALSE(list.Remove(7));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.Image(0).GetPixel(1, 1), Rgb(2, 0, 0));
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageListTest, DrawIsClippedByThePainter)
{
    ImageList list(2, 2, true);
    list.Add(Strip(1), kMask);
    Surface target(3, 3, kBack);
    Painter p(target);
    p.SetClip({0, 0, 2, 3});
    list.Draw(p, 0, 1, 1);
    EXPECT_EQ(target.GetPixel(1, 2), Rgb(1, 0, 0));
    EXPECT_EQ(target.GetPixel(2, 2), kBack);
}
