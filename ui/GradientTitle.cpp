/*
 * Draws a title whose colour runs from one value to another across its characters. Init takes a
 * reduced copy of the application's title font, Paint sets up the canvas, and PaintRampText draws
 * or merely measures, with the colours from CharColours.
 */
#include "ui/GradientTitle.h"

#include "ui/FFBaseApp.h"

#include "platform/ui/canvas.h"
#include "platform/ui/win_codes.h"

#include <QRect>

namespace {

// Shifts of 0, 8 and 16 pick red, green and blue of a COLORREF: 0xFF7F00 gives 0, 127 and 255.
int Channel(std::uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

} // namespace

GradientTitle::GradientTitle()
{
    Init(nullptr);
}

void GradientTitle::Init(QWidget* ownerWindow)
{
    owner = ownerWindow;
    CFFBaseApp* app = CFFBaseApp::Current();
    if (app && app->Fonts().Title()) {
        FontSpec scaled = *app->Fonts().Title();
        // Works on a copy, so the shared font keeps its size. The integer division truncates
        // towards zero: -48 becomes -28.
        scaled.height = scaled.height * 60 / 100;
        font = scaled;
    }
}

std::vector<std::uint32_t> GradientTitle::CharColours(std::uint32_t start, std::uint32_t end, std::size_t n)
{
    std::vector<std::uint32_t> out;
    if (n == 0)
        return out;
    double ch[3];
    double step[3];
    for (int i = 0; i < 3; ++i) {
        ch[i] = Channel(start, 8 * i);
        // Divides by n, not n - 1: four characters from 0 to 255 step by 63.75 and get 0, 63, 127
        // and 191. The running sum stays a double, so truncation errors do not add up.
        step[i] = static_cast<double>(Channel(end, 8 * i) - Channel(start, 8 * i)) / static_cast<double>(n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t c = 0;
        for (int i = 0; i < 3; ++i)
            c |= (static_cast<std::uint32_t>(static_cast<int>(ch[i])) & 0xFF) << (8 * i);
        out.push_back(c);
        for (int i = 0; i < 3; ++i)
            ch[i] += step[i];
    }
    return out;
}

QRect PaintRampText(Gui::Canvas& canvas, const std::string& text, std::uint32_t start, std::uint32_t end, QRect r,
                    bool measureOnly)
{
    if (start == end) {
        canvas.SetTextColor(start);
        // Measuring first grows r to the text, and the drawing call then uses that rectangle; r is
        // a copy, so the caller's stays as it was.
        canvas.DrawText(text, r, DT_CALCRECT);
        if (!measureOnly)
            canvas.DrawText(text, r, 0);
        return r;
    }
    const std::vector<std::uint32_t> colours = GradientTitle::CharColours(start, end, text.size());
    QRect total;
    QPoint at = r.topLeft();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string one(1, text[i]);
        canvas.SetTextColor(colours[i]);
        QRect cr(at, QSize(1, 1));
        canvas.DrawText(one, cr, DT_CALCRECT);
        if (!measureOnly)
            canvas.DrawText(one, cr, 0);
        total = total.isNull() ? cr : total.united(cr);
        // Advances when only measuring too, so both modes return the same rectangle. Empty text
        // with two different colours returns a null one.
        at.rx() += canvas.GetTextExtent(one).width();
    }
    return total;
}

void GradientTitle::Paint(Gui::Canvas& canvas) const
{
    if (text.empty())
        return;
    // Save and Restore keep the font, background mode and text colour set here from reaching later
    // drawing.
    canvas.Save();
    if (font)
        canvas.SelectFont(font->ToQFont());
    canvas.SetBkMode(TRANSPARENT);
    // Just the corner of this rectangle matters; its 1 by 1 size is replaced by measuring.
    PaintRampText(canvas, text, startColour, endColour, QRect(8, 8, 1, 1), false);
    canvas.Restore();
}
