/*
 * Carries out GDI-style drawing calls on a QPainter and copies pixels between surfaces and QImage.
 * The selected pen, brush, font and text colours live in state_ rather than in the painter:
 * Rectangle and LineTo fill pixels in colours taken from it, and DrawText hands its font and
 * colour to the painter only between a save and a restore. Save and Restore keep state_ and the
 * painter's own stack in step. The current position used by MoveTo and LineTo is outside that
 * state, so Restore leaves it alone.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Gui {

namespace {

// Red sits in the low byte: 0x00112233 gives red 0x33, green 0x22, blue 0x11. The top byte is
// ignored and the result is opaque.
QColor Colour(std::uint32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Translates DT_ flags to Qt's. Centre wins over right when both are set, and vertical placement
// counts only with DT_SINGLELINE; otherwise text starts at the top. DT_NOPREFIX works in reverse:
// its absence turns on the mnemonic handling of '&'.
int QtTextFlags(unsigned flags)
{
    int f = 0;
    f |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & DT_SINGLELINE)
        f |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        f |= Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (flags & DT_SINGLELINE)
        f |= Qt::TextSingleLine;
    if (flags & DT_EXPANDTABS)
        f |= Qt::TextExpandTabs;
    if (!(flags & DT_NOPREFIX))
        f |= Qt::TextShowMnemonic;
    if (flags & DT_NOCLIP)
        f |= Qt::TextDontClip;
    return f;
}

} // namespace

Canvas::Canvas(QPainter& painter) : painter_(painter)
{
    state_.font = painter.font();
}

void Canvas::SetPen(std::uint32_t colour)
{
    state_.pen = colour;
}
void Canvas::SetNullPen()
{
    state_.pen.reset();
}
void Canvas::SetBrush(std::uint32_t colour)
{
    state_.brush = colour;
}
void Canvas::SetHollowBrush()
{
    state_.brush.reset();
}

QFont Canvas::SelectFont(const QFont& font)
{
    QFont old = state_.font;
    state_.font = font;
    return old;
}

std::uint32_t Canvas::SetTextColor(std::uint32_t colour)
{
    const std::uint32_t old = state_.textColour;
    state_.textColour = colour;
    return old;
}

std::uint32_t Canvas::SetBkColor(std::uint32_t colour)
{
    const std::uint32_t old = state_.bkColour;
    state_.bkColour = colour;
    return old;
}

int Canvas::SetBkMode(int mode)
{
    const int old = state_.bkMode;
    state_.bkMode = mode;
    return old;
}

void Canvas::Save()
{
    saved_.push_back(state_);
    painter_.save();
}

void Canvas::Restore()
{
    // A Restore without a matching Save does nothing, so it cannot pop a painter state that was
    // saved outside this class.
    if (saved_.empty())
        return;
    state_ = saved_.back();
    saved_.pop_back();
    painter_.restore();
}

void Canvas::SetPixel(int x, int y, std::uint32_t colour)
{
    painter_.fillRect(QRect(x, y, 1, 1), Colour(colour));
}

void Canvas::FillRect(const QRect& r, std::uint32_t colour)
{
    if (r.width() > 0 && r.height() > 0)
        painter_.fillRect(r, Colour(colour));
}

void Canvas::Rectangle(const QRect& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Interior first, so the outline's four one-pixel strips land on top of it. With left 10 and
    // width 5 the right strip is at x = 10 + 5 - 1 = 14, still inside r.
    if (state_.brush)
        FillRect(r, *state_.brush);
    if (!state_.pen)
        return;
    const QColor c = Colour(*state_.pen);
    painter_.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    painter_.fillRect(QRect(r.left(), r.top() + r.height() - 1, r.width(), 1), c);
    painter_.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    painter_.fillRect(QRect(r.left() + r.width() - 1, r.top(), 1, r.height()), c);
}

void Canvas::MoveTo(int x, int y)
{
    position_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y)
{
    // The same stepping as the software painter, so both leave out the end point alike.
    int x0 = position_.x();
    int y0 = position_.y();
    // Updated before the pen test, so a line with no pen still moves the position.
    position_ = QPoint(x, y);
    if (!state_.pen)
        return;
    const QColor c = Colour(*state_.pen);
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    // dy is kept negative so that one error sum serves both axes. From (0,0) to (3,1): dx is 3, dy
    // is -1, err starts at 2, and the pixels filled are (0,0), (1,0) and (2,1); the loop ends on
    // reaching (3,1). Equal start and end draw nothing.
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        painter_.fillRect(QRect(x0, y0, 1, 1), c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::DrawFocusRect(const QRect& r)
{
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter_.save();
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // Qt's outline with a one-pixel pen reaches one pixel past the rectangle's width and height,
    // so the rectangle is shrunk to keep the outline inside r.
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
    painter_.restore();
}

void Canvas::BlendFill(const QRect& r, std::uint32_t colour, int alpha)
{
    QColor c = Colour(colour);
    c.setAlpha(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(r, c);
    painter_.restore();
}

void Canvas::DrawFrameControl(const QRect& r, unsigned type, unsigned state)
{
    if (type != DFC_SCROLL || r.width() <= 0 || r.height() <= 0)
        return;
    FillRect(r, GetSysColor(COLOR_BTNFACE));
    const QColor edge = Colour(GetSysColor(COLOR_GRAYTEXT));
    if (state & DFCS_FLAT) {
        painter_.fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
        painter_.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
        painter_.fillRect(QRect(r.left(), r.top(), 1, r.height()), edge);
        painter_.fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
    } else {
        painter_.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
        painter_.fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
    }
    // A solid triangle of rows 1, 3, 5, ... pixels wide, centred.
    const int half = std::max(1, std::min(r.width(), r.height()) / 4);
    const int cx = r.left() + r.width() / 2;
    const int top = r.top() + (r.height() - half) / 2;
    const QColor ink = Colour(GetSysColor(COLOR_BTNTEXT));
    // The low four bits choose the arrow, which keeps DFCS_FLAT out of the comparison; any value
    // but DFCS_SCROLLUP points down.
    const bool up = (state & 0xF) == DFCS_SCROLLUP;
    // For a 16 by 16 r at the origin, half is 4, cx is 8 and top is 6. Pointing up, the rows are
    // 1, 3, 5 and 7 pixels wide; pointing down, they run from 7 to 1.
    for (int row = 0; row < half; ++row) {
        const int w = up ? row : half - 1 - row;
        painter_.fillRect(QRect(cx - w, top + row, 2 * w + 1, 1), ink);
    }
}

int Canvas::DrawText(std::string_view text, QRect& r, unsigned flags)
{
    const QString s = ToQt(text);
    const QFontMetrics fm(state_.font);
    const int qtFlags = QtTextFlags(flags);
    if (flags & DT_CALCRECT) {
        // Without word break the text is measured in a practically unbounded width. With it, lines
        // wrap at r's width, and the result grows wider only when the measured text does not fit
        // that width.
        const int width = (flags & DT_WORDBREAK) ? r.width() : 1 << 20;
        const QRect b = fm.boundingRect(QRect(r.left(), r.top(), width, 1 << 20), qtFlags & ~Qt::AlignVertical_Mask, s);
        const int w = (flags & DT_WORDBREAK) ? std::max(r.width(), b.width()) : b.width();
        // Empty text still measures one line high.
        r = QRect(r.left(), r.top(), w, s.isEmpty() ? fm.height() : b.height());
        return r.height();
    }
    painter_.save();
    painter_.setFont(state_.font);
    // The background covers the text's bounding box, not all of r, and must be filled before the
    // text is drawn.
    if (state_.bkMode == OPAQUE) {
        const QRect b = fm.boundingRect(r, qtFlags, s);
        painter_.fillRect(b, Colour(state_.bkColour));
    }
    painter_.setPen(Colour(state_.textColour));
    QRect drawn;
    painter_.drawText(r, qtFlags, s, &drawn);
    painter_.restore();
    return drawn.height();
}

void Canvas::TextOut(int x, int y, std::string_view text)
{
    // GetTextExtent measures '&' as an ordinary character, so DT_NOPREFIX is needed below to draw
    // it as one.
    const QSize size = GetTextExtent(text);
    QRect r(x, y, size.width(), size.height());
    DrawText(text, r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

QSize Canvas::GetTextExtent(std::string_view text) const
{
    const QFontMetrics fm(state_.font);
    return QSize(fm.horizontalAdvance(ToQt(text)), fm.height());
}

Canvas::TextMetrics Canvas::GetTextMetrics() const
{
    const QFontMetrics fm(state_.font);
    return {fm.height(), fm.ascent(), fm.descent(), fm.leading() > 0 ? fm.leading() : 0, fm.averageCharWidth()};
}

void Canvas::DrawImage(int x, int y, const QImage& image)
{
    painter_.drawImage(QPoint(x, y), image);
}

void Canvas::DrawSurface(int x, int y, const Gfx::Surface& surface)
{
    if (!surface.IsEmpty())
        painter_.drawImage(QPoint(x, y), SurfaceImage(surface));
}

QImage SurfaceImage(const Gfx::Surface& surface)
{
    // The image owns its pixels, so the surface may change or go away afterwards. Surface rows
    // start Width() pixels apart, and each is copied to wherever Qt keeps that scan line.
    QImage image(surface.Width(), surface.Height(), QImage::Format_ARGB32);
    const auto pixels = surface.Pixels();
    for (int y = 0; y < surface.Height(); ++y)
        std::memcpy(image.scanLine(y),
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.Width()),
                    static_cast<std::size_t>(surface.Stride()));
    return image;
}

Gfx::Surface ImageSurface(const QImage& image)
{
    Gfx::Surface out(image.width(), image.height());
    if (out.IsEmpty())
        return out;
    // Opaque colours: an image's alpha has no meaning for the software renderer's masks.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto pixels = out.Pixels();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width()) + static_cast<std::size_t>(x)] =
                0xFF000000u | (line[x] & 0xFFFFFFu);
    }
    return out;
}

} // namespace Gui
