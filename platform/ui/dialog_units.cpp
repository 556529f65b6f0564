/*
 * Turns dialog units into pixels from the base units measured on a font, and builds that font from
 * a template. Scaling goes through MulDiv, so positions, sizes and the font height round alike.
 */
#include "platform/ui/dialog_units.h"

#include "platform/ui/qt_text.h"

#include <QFontMetrics>

namespace Gui {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The 64-bit product cannot overflow, and rounding the magnitude keeps signs symmetric: 7 * 6
    // / 4 gives 11, -7 gives -11.
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -c : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const long long q = ((p < 0 ? -p : p) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -q : q);
}

int DialogUnits::X(int dlu) const
{
    return MulDiv(dlu, baseX, 4);
}

int DialogUnits::Y(int dlu) const
{
    return MulDiv(dlu, baseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    // With baseX 6, x 1 and cx 1 have edges at 2 and 3, so width 1; converting cx alone would give
    // 2.
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + cx) - left, Y(y + cy) - top);
}

DialogUnits DialogUnits::FromFont(const QFont& font)
{
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(w / 26 + 1) / 2, fm.height()};
}

QFont TemplateFont(const DialogTemplate& t)
{
    QFont f(ToQt(t.fontFace));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(MulDiv(t.fontSize > 0 ? t.fontSize : 8, 96, 72));
    f.setWeight(t.fontWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(t.fontItalic);
    return f;
}

} // namespace Gui
