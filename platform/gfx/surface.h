#pragma once

#include "platform/gfx/colour.h"
#include "platform/gfx/rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Gfx {

// An owned RGBA image: rows top to bottom, 0xAARRGGBB pixels, no padding between rows.
class Surface {
public:
    Surface() = default;
    // A surface of the given size filled with one colour (black by default), fully opaque.
    Surface(int width, int height, Colorref fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    // Pixels outside the surface read as black and are not written.
    Colorref GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Colorref colour);
    Argb GetArgb(int x, int y) const;
    void SetArgb(int x, int y, Argb pixel);

    std::span<const Argb> Pixels() const { return pixels_; }
    std::span<Argb> Pixels() { return pixels_; }
    // Bytes per row of Pixels().
    int Stride() const { return width_ * 4; }

    bool operator==(const Surface&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Argb> pixels_;
};

} // namespace Gfx
