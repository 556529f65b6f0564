#pragma once

#include <cstdint>

// Colours cross the program as COLORREF values (0x00BBGGRR, red in the low byte), the form the
// editors store and compare; surfaces keep 0xAARRGGBB pixels, the layout a QImage can show as is.
namespace Gfx {

using Colorref = std::uint32_t;
using Argb = std::uint32_t;

constexpr Colorref Rgb(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(Colorref c)
{
    return c & 0xFFu;
}
constexpr unsigned GreenOf(Colorref c)
{
    return (c >> 8) & 0xFFu;
}
constexpr unsigned BlueOf(Colorref c)
{
    return (c >> 16) & 0xFFu;
}

// An opaque pixel of the given colour.
constexpr Argb ToArgb(Colorref c)
{
    return 0xFF000000u | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c);
}
// The colour of a pixel; alpha is dropped.
constexpr Colorref ToColorref(Argb p)
{
    return Rgb((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu);
}

} // namespace Gfx
