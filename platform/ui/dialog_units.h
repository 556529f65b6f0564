#pragma once

#include "platform/ui/dialog_template.h"

#include <QFont>
#include <QRect>

namespace Gui {

// Dialog units to pixels, from the base units of a dialog's template font: horizontally a quarter
// of the font's average character width, vertically an eighth of its height, rounded like MulDiv.
struct DialogUnits {
    int baseX = 6;
    int baseY = 13;

    int X(int dlu) const;
    int Y(int dlu) const;
    // Each edge is converted on its own, so neighbouring rectangles stay flush.
    QRect ToPixels(int x, int y, int cx, int cy) const;

    // Average width of the 52 Latin letters, halved and rounded up ((w / 26 + 1) / 2), and the height.
    static DialogUnits FromFont(const QFont& font);
};

// The font a template names, at its point size on a 96-dpi screen. Faces missing here are
// substituted by the font system; the dialog units follow whatever font it picks.
QFont TemplateFont(const DialogTemplate& t);

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

} // namespace Gui
