#pragma once

#include "platform/gfx/colour.h"
#include "platform/gfx/rect.h"
#include "platform/gfx/surface.h"

#include <optional>

namespace Gfx {

// Draws into a Surface with the GDI operations the editors use, and GDI's pixel rules:
// fills cover [left, right) x [top, bottom), a line leaves out its end point, a rectangle's
// outline lies inside the rectangle. Everything is clipped to the surface and the clip rectangle.
class Painter {
public:
    explicit Painter(Surface& target);

    Surface& Target() { return target_; }

    void SetClip(const Rect& clip);
    void ResetClip();
    const Rect& Clip() const { return clip_; }

    // Solid pen of width 1; no pen draws no outlines and no lines.
    void SetPen(Colorref colour) { pen_ = colour; }
    void SetNullPen() { pen_.reset(); }
    // Solid brush for Rectangle's interior; the hollow brush leaves it alone.
    void SetBrush(Colorref colour) { brush_ = colour; }
    void SetHollowBrush() { brush_.reset(); }

    void SetPixel(int x, int y, Colorref colour);
    void FillRect(const Rect& r, Colorref colour);
    // Outline with the pen (1 px inside r), interior with the brush.
    void Rectangle(const Rect& r);
    void MoveTo(int x, int y);
    // A line from the current position to (x, y), without (x, y) itself; the position moves there.
    void LineTo(int x, int y);
    int CurrentX() const { return curX_; }
    int CurrentY() const { return curY_; }

    // A constant-alpha blend of one colour over r: dst = (src * alpha + dst * (255 - alpha)) / 255.
    void BlendFill(const Rect& r, Colorref colour, int alpha);

    // Copies src (or the part srcRect of it) with its top-left corner at (x, y).
    void Blit(const Surface& src, int x, int y);
    void Blit(const Surface& src, int x, int y, const Rect& srcRect);
    // As Blit, but pixels of the key colour are left out.
    void BlitKeyed(const Surface& src, int x, int y, Colorref key);
    // Copies src enlarged by whole factors (each source pixel becomes sx by sy pixels).
    void BlitScaled(const Surface& src, int x, int y, int sx, int sy);

private:
    void Plot(int x, int y, Colorref colour);

    Surface& target_;
    Rect clip_;
    std::optional<Colorref> pen_ = Colorref{0};
    std::optional<Colorref> brush_ = Colorref{0xFFFFFF};
    int curX_ = 0;
    int curY_ = 0;
};

} // namespace Gfx
