#pragma once
// Helpers of the owner-drawn control tests: the dialog's pixels, colour blends as the tint makes
// them, the focus, and screenshots in the build folder.
#include "platform/ui/dialog.h"
#include "tests/platform_ui/ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace ControlsTest {

// The whole dialog as its painting code draws it, one pixel per dialog pixel at any device scale
// (the screenshots show it at the screen's scale).
inline QImage Grab(Gui::Dialog& d)
{
    return UiTest::Render(d.Window());
}

// COLORREF of a pixel at a point of a control (in the control's own pixels).
inline std::uint32_t Pixel(const QImage& shot, const QWidget* control, QPoint p)
{
    const QPoint at = control->mapTo(control->window(), p);
    const QRgb c = shot.pixel(at);
    return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
           (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

inline std::uint32_t Ref(QRgb c)
{
    return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
           (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

// A constant-alpha blend of colour over base.
inline std::uint32_t Blend(std::uint32_t base, std::uint32_t colour, int alpha)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int b = static_cast<int>((base >> shift) & 0xFF);
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>((c * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Equal within one step per channel.
inline ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 1)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
    return ::testing::AssertionSuccess();
}

// How far a pixel is from the background towards the ink colour: 0 background, 1 ink. A tint
// over both keeps the ratio, so the same glyph pixels count in every state.
inline double Coverage(std::uint32_t pixel, std::uint32_t background, std::uint32_t ink)
{
    double along = 0, span = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double b = (background >> shift) & 0xFF, i = (ink >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
        along += (p - b) * (i - b);
        span += (i - b) * (i - b);
    }
    return span == 0 ? 0 : along / span;
}

// The pixels inside r of a control that are mostly ink over the background: the glyphs of a text.
inline int CountInk(const QImage& shot, const QWidget* w, const QRect& r, std::uint32_t background, std::uint32_t ink)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Coverage(Pixel(shot, w, QPoint(x, y)), background, ink) > 0.7;
    return n;
}

// Gives a control the keyboard focus in its active window.
inline void Focus(Gui::Dialog& d, int id)
{
    UiTest::Activate(d.Window());
    d.Item(id)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(d.Item(id)->hasFocus()) << "control " << id << " did not take the focus";
}

// Saves a control (or the whole dialog) to build/<preset>/screenshots/<name>.png.
inline void Shoot(QWidget* w, const std::string& name)
{
    UiTest::Shoot(w, name);
}

// A whole dialog: its layout as shown checked, then its screenshot.
inline void Shoot(Gui::Dialog& d, const std::string& name)
{
    UiTest::Shoot(d, name);
}

} // namespace ControlsTest
