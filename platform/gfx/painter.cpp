/*
 * Draws fills, outlines, lines, blends and copies into a surface it refers to but does not own, so
 * the surface must outlive it. The clip is cut to the surface when it is set, and drawing respects
 * it either by intersecting a rectangle first or by testing single pixels. Pen, brush and current
 * position carry over between calls: Rectangle uses the pen and brush, LineTo the pen and the
 * position left by MoveTo or the line before.
 */
#include "platform/gfx/painter.h"

#include <cstdlib>

namespace Gfx {

Painter::Painter(Surface& target) : target_(target), clip_(target.Bounds()) {}

void Painter::SetClip(const Rect& clip)
{
    clip_ = clip.Intersected(target_.Bounds());
}

void Painter::ResetClip()
{
    clip_ = target_.Bounds();
}

void Painter::Plot(int x, int y, Colorref colour)
{
    if (clip_.Contains(x, y))
        target_.SetPixel(x, y, colour);
}

void Painter::SetPixel(int x, int y, Colorref colour)
{
    Plot(x, y, colour);
}

void Painter::FillRect(const Rect& r, Colorref colour)
{
    const Rect c = r.Intersected(clip_);
    if (c.IsEmpty())
        return;
    const Argb p = ToArgb(colour);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x)
            target_.SetArgb(x, y, p);
}

void Painter::Rectangle(const Rect& r)
{
    if (r.IsEmpty())
        return;
    // The fill covers all of r, so it has to come before the outline, which would otherwise be
    // painted over.
    if (brush_)
        FillRect(r, *brush_);
    if (!pen_)
        return;
    const Colorref c = *pen_;
    FillRect({r.left, r.top, r.right, r.top + 1}, c);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
    FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

void Painter::MoveTo(int x, int y)
{
    curX_ = x;
    curY_ = y;
}

void Painter::LineTo(int x, int y)
{
    // Bresenham from the current position; the loop stops before plotting the end point.
    int x0 = curX_;
    int y0 = curY_;
    // The position moves even without a pen, so the next line starts where this one would have
    // ended.
    curX_ = x;
    curY_ = y;
    if (!pen_)
        return;
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int stepX = x0 < x ? 1 : -1;
    const int stepY = y0 < y ? 1 : -1;
    // dy is kept negative, so err weighs both axes in one sum. From (0, 0) to (3, 1) it starts at
    // 3 - 1 = 2, and the pixels plotted are (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        Plot(x0, y0, *pen_);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += stepY;
        }
    }
}

void Painter::BlendFill(const Rect& r, Colorref colour, int alpha)
{
    const Rect c = r.Intersected(clip_);
    if (c.IsEmpty())
        return;
    const unsigned a = static_cast<unsigned>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    // The division rounds down: 200 over 50 at alpha 100 is 27750 / 255, giving 108.
    auto mix = [a](unsigned s, unsigned d) { return (s * a + d * (255u - a)) / 255u; };
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) {
            const Colorref d = target_.GetPixel(x, y);
            target_.SetPixel(
                x, y,
                Rgb(mix(RedOf(colour), RedOf(d)), mix(GreenOf(colour), GreenOf(d)), mix(BlueOf(colour), BlueOf(d))));
        }
}

void Painter::Blit(const Surface& src, int x, int y)
{
    Blit(src, x, y, src.Bounds());
}

void Painter::Blit(const Surface& src, int x, int y, const Rect& srcRect)
{
    const Rect s = srcRect.Intersected(src.Bounds());
    for (int sy = s.top; sy < s.bottom; ++sy)
        for (int sx = s.left; sx < s.right; ++sx) {
            const int dx = x + sx - s.left;
            const int dy = y + sy - s.top;
            // The source's alpha is copied as it is, while BlitKeyed writes opaque pixels through
            // Plot.
            if (clip_.Contains(dx, dy))
                target_.SetArgb(dx, dy, src.GetArgb(sx, sy));
        }
}

void Painter::BlitKeyed(const Surface& src, int x, int y, Colorref key)
{
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            const Colorref c = src.GetPixel(sx, sy);
            if (c != key)
                Plot(x + sx, y + sy, c);
        }
}

void Painter::BlitScaled(const Surface& src, int x, int y, int sx, int sy)
{
    if (sx <= 0 || sy <= 0)
        return;
    // With sx = 3, source column 2 fills x + 6 up to but not including x + 9, so the blocks meet
    // without gap or overlap.
    for (int py = 0; py < src.Height(); ++py)
        for (int px = 0; px < src.Width(); ++px)
            FillRect({x + px * sx, y + py * sy, x + (px + 1) * sx, y + (py + 1) * sy}, src.GetPixel(px, py));
}

} // namespace Gfx
