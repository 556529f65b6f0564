/*
 * Keeps the pixels in one vector, row after row, and checks coordinates on each single-pixel
 * access; the Colorref calls convert and then go through the Argb ones.
 */
#include "platform/gfx/surface.h"

namespace Gfx {

Surface::Surface(int width, int height, Colorref fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToArgb(fill))
{
    // One zero side makes both zero, so a 5 x 0 surface compares equal to a default one.
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

Argb Surface::GetArgb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xFF000000u;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Surface::SetArgb(int x, int y, Argb pixel)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = pixel;
}

Colorref Surface::GetPixel(int x, int y) const
{
    // Alpha is dropped here, so reading and writing back makes a pixel opaque.
    return ToColorref(GetArgb(x, y));
}

void Surface::SetPixel(int x, int y, Colorref colour)
{
    SetArgb(x, y, ToArgb(colour));
}

} // namespace Gfx
