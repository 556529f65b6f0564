#include "platform/gfx/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Gfx;

namespace {

constexpr Colorref kRed = Rgb(255, 0, 0);
constexpr Colorref kBlue = Rgb(0, 0, 255);
constexpr Colorref kWhite = Rgb(255, 255, 255);

// The surface as rows of '#' (colour c) and '.' (anything else), for readable pixel checks.
std::vector<std::string> Picture(const Surface& s, Colorref c)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x)
            row += s.GetPixel(x, y) == c ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(ColourTest, ColorrefKeepsRedInTheLowByte)
{
    EXPECT_EQ(Rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(ToArgb(0x563412u), 0xFF123456u);
    EXPECT_EQ(ToColorref(0x80123456u), 0x563412u);
}

TEST(PainterTest, FillRectIsHalfOpenAndClipped)
{
    Surface s(6, 4);
    Painter p(s);
    p.FillRect({1, 1, 3, 3}, kRed);
    p.FillRect({4, -5, 99, 2}, kRed); // clipped to the surface
    p.FillRect({2, 3, 2, 9}, kRed);   // empty: right == left
    EXPECT_EQ(Picture(s, kRed), (std::vector<std::string>{"....##", ".##.##", ".##...", "......"}));
}

TEST(PainterTest, ClipRectangleLimitsEveryOperation)
{
    Surface s(5, 3);
    Painter p(s);
    p.SetClip({1, 0, 3, 3});
    p.FillRect({0, 0, 5, 1}, kRed);
    p.SetPen(kRed);
    p.MoveTo(0, 2);
    p.LineTo(5, 2);
    p.SetPixel(4, 1, kRed);
    EXPECT_EQ(Picture(s, kRed), (std::vector<std::string>{".##..", ".....", ".##.."}));
}

TEST(PainterTest, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::string> picture;
    };
    const std::vector<Case> cases = {
        {0, 0, 4, 0, {"####.", ".....", ".....", ".....", "....."}},
        {4, 1, 0, 1, {".....", ".####", ".....", ".....", "....."}},
        {2, 0, 2, 3, {"..#..", "..#..", "..#..", ".....", "....."}},
        {0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
        {1, 1, 1, 1, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        Surface s(5, 5);
        Painter p(s);
        p.SetPen(kRed);
        p.MoveTo(c.x0, c.y0);
        p.LineTo(c.x1, c.y1);
        EXPECT_EQ(Picture(s, kRed), c.picture) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(p.CurrentX(), c.x1);
        EXPECT_EQ(p.CurrentY(), c.y1);
    }
}

TEST(PainterTest, ClosedOutlineOfLinesGivesAFullFrame)
{
    Surface s(5, 5);
    Painter p(s);
    p.SetPen(kRed);
    p.MoveTo(0, 0);
    p.LineTo(3, 0);
    p.LineTo(3, 3);
    p.LineTo(0, 3);
    p.LineTo(0, 0);
    EXPECT_EQ(Picture(s, kRed), (std::vector<std::string>{"####.", "#..#.", "#..#.", "####.", "....."}));
}

TEST(PainterTest, RectangleDrawsItsOutlineInsideWithAHollowOrSolidBrush)
{
    Surface s(5, 4, kWhite);
    Painter p(s);
    p.SetPen(kRed);
    p.SetHollowBrush();
    p.Rectangle({0, 0, 4, 4});
    EXPECT_EQ(Picture(s, kRed), (std::vector<std::string>{"####.", "#..#.", "#..#.", "####."}));
    EXPECT_EQ(s.GetPixel(1, 1), kWhite);

    p.SetBrush(kBlue);
    p.Rectangle({1, 0, 5, 4});
    EXPECT_EQ(Picture(s, kBlue), (std::vector<std::string>{".....", "..##.", "..##.", "....."}));
}

TEST(PainterTest, NullPenDrawsNoLine)
{
    Surface s(3, 1);
    Painter p(s);
    p.SetNullPen();
    p.MoveTo(0, 0);
    p.LineTo(3, 0);
    EXPECT_EQ(Picture(s, 0), (std::vector<std::string>{"###"}));
    EXPECT_EQ(p.CurrentX(), 3);
}

TEST(PainterTest, BlendFillMixesWithConstantAlpha)
{
    Surface s(2, 1, kWhite);
    Painter p(s);
    p.BlendFill({0, 0, 1, 1}, Rgb(0, 0, 0), 64);
    // (0 * 64 + 255 * 191) / 255 = 191 per channel; the second pixel is outside the rectangle.
    EXPECT_EQ(s.GetPixel(0, 0), Rgb(191, 191, 191));
    EXPECT_EQ(s.GetPixel(1, 0), kWhite);
    p.BlendFill({1, 0, 2, 1}, Rgb(255, 0, 0), 128);
    EXPECT_EQ(s.GetPixel(1, 0), Rgb(255, 127, 127));
}

TEST(PainterTest, BlitsCopyKeyAndScale)
{
    Surface src(2, 2, kBlue);
    src.SetPixel(1, 1, kRed);

    Surface plain(4, 3);
    Painter(plain).Blit(src, 2, 1);
    EXPECT_EQ(Picture(plain, kBlue), (std::vector<std::string>{"....", "..##", "..#."}));

    Surface part(3, 1);
    Painter(part).Blit(src, 0, 0, {1, 1, 2, 2});
    EXPECT_EQ(Picture(part, kRed), (std::vector<std::string>{"#.."}));

    Surface keyed(2, 2, kWhite);
    Painter(keyed).BlitKeyed(src, 0, 0, kBlue);
    EXPECT_EQ(Picture(keyed, kWhite), (std::vector<std::string>{"##", "#."}));
    EXPECT_EQ(keyed.GetPixel(1, 1), kRed);

    Surface scaled(5, 4);
    Painter(scaled).BlitScaled(src, 1, 0, 2, 2);
    EXPECT_EQ(Picture(scaled, kRed), (std::vector<std::string>{".....", ".....", "...##", "...##"}));
    EXPECT_EQ(Picture(scaled, kBlue), (std::vector<std::string>{".####", ".####", ".##..", ".##.."}));
}

TEST(SurfaceTest, OutsideReadsBlackAndIgnoresWrites)
{
    Surface s(2, 2, kWhite);
    s.SetPixel(-1, 0, kRed);
    s.SetPixel(2, 0, kRed);
    EXPECT_EQ(s.GetPixel(5, 5), 0u);
    EXPECT_EQ(Picture(s, kWhite), (std::vector<std::string>{"##", "##"}));
    EXPECT_TRUE(Surface(0, 5).IsEmpty());
    EXPECT_EQ(Surface(-3, 5).Width(), 0);
}
