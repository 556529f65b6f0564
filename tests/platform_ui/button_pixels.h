#pragma once
// What a user sees of the program's flat push buttons: a frame around each and its text inside,
// read from the dialog's pixels at any device scale.
#include "platform/ui/dialog.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace UiTest {

// The shown owner-drawn push buttons of the dialog that carry a text rather than an image.
inline std::vector<int> OwnerDrawnTextButtons(Gui::Dialog& d)
{
    std::vector<int> ids;
    for (const auto& c : d.Template().controls) {
        const bool ownerDrawn = c.className == "Button" && (c.style & Gui::BS_TYPEMASK) == Gui::BS_OWNERDRAW;
        QWidget* w = d.Item(c.id);
        if (ownerDrawn && !(c.style & Gui::BS_BITMAP) && !c.text.empty() && w && w->isVisibleTo(d.Window()))
            ids.push_back(c.id);
    }
    return ids;
}

// The button as the dialog shows it has a 1-pixel frame in the text colour (grey when disabled) on
// every side, and its text lies inside the frame, clear of the focus rectangle's line, centred.
inline ::testing::AssertionResult FramedWithItsTextInside(Gui::Dialog& d, int id)
{
    QApplication::processEvents();
    QWidget* w = d.Item(id);
    if (!w)
        return ::testing::AssertionFailure() << "no control " << id;
    const QImage shot = d.Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double s = shot.devicePixelRatio();
    const QPoint at = w->mapTo(d.Window(), QPoint(0, 0));
    const int left = static_cast<int>(std::lround(at.x() * s));
    const int top = static_cast<int>(std::lround(at.y() * s));
    const int width = static_cast<int>(std::lround(w->width() * s));
    const int height = static_cast<int>(std::lround(w->height() * s));
    const auto ref = [](QRgb c) {
        return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
               (static_cast<std::uint32_t>(qBlue(c)) << 16);
    };
    const auto pixel = [&](int x, int y) { return ref(shot.pixel(left + x, top + y)); };
    const std::string name =
        "button " + std::to_string(id) + " \"" + w->property("text").toString().toStdString() + "\"";

    // The frame: on each side, within the outer device pixels that one logical pixel covers.
    const std::uint32_t frame = Gui::GetSysColor(w->isEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const int edge = static_cast<int>(std::ceil(s));
    const auto framed = [&](int x0, int y0, int dx, int dy) {
        for (int i = 0; i < edge; ++i)
            if (pixel(x0 + i * dx, y0 + i * dy) == frame)
                return true;
        return false;
    };
    for (int k = 1; k <= 3; ++k) {
        const int x = width * k / 4, y = height * k / 4;
        if (!framed(x, 0, 0, 1) || !framed(x, height - 1, 0, -1) || !framed(0, y, 1, 0) || !framed(width - 1, y, -1, 0))
            return ::testing::AssertionFailure() << name << " has no frame at " << k << "/4 of a side";
    }

    // The text: whatever differs from the face inside the frame, leaving out the focus rectangle's
    // line (3 pixels inside the client area, which the frame takes 1 from); it must keep off the frame
    // and sit in the middle.
    const int inner = 2 * edge;
    const int focusFrom = static_cast<int>(std::floor(3 * s)), focusTo = static_cast<int>(std::ceil(6 * s));
    const auto onFocusLine = [&](int x, int y) {
        const auto band = [&](int v, int size) {
            return (v >= focusFrom && v < focusTo) || (v >= size - focusTo && v < size - focusFrom);
        };
        const bool insideX = x >= focusFrom && x < width - focusFrom;
        const bool insideY = y >= focusFrom && y < height - focusFrom;
        return (band(x, width) && insideY) || (band(y, height) && insideX);
    };
    std::map<std::uint32_t, int> counts;
    for (int y = edge; y < height - edge; ++y)
        for (int x = edge; x < width - edge; ++x)
            ++counts[pixel(x, y)];
    std::uint32_t face = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most)
            face = colour, most = n;
    QRect text;
    for (int y = edge; y < height - edge; ++y)
        for (int x = edge; x < width - edge; ++x)
            if (pixel(x, y) != face && !onFocusLine(x, y))
                text |= QRect(x, y, 1, 1);
    if (text.isEmpty())
        return ::testing::AssertionFailure() << name << " shows no text";
    if (text.left() < inner || text.top() < inner || text.right() >= width - inner || text.bottom() >= height - inner)
        return ::testing::AssertionFailure()
               << name << " has its text at (" << text.left() << "," << text.top() << ")-(" << text.right() << ","
               << text.bottom() << ") on or outside its frame " << width << "x" << height;
    const double dx = text.center().x() - (width - 1) / 2.0, dy = text.center().y() - (height - 1) / 2.0;
    if (std::abs(dx) > 2 * s || std::abs(dy) > 3 * s)
        return ::testing::AssertionFailure() << name << " has its text off the middle by (" << dx << "," << dy << ")";
    return ::testing::AssertionSuccess();
}

} // namespace UiTest
