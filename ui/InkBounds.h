#pragma once
// Where a piece of painting really leaves pixels: what a dialog draws on its own face (a title)
// painted alone on a clear image, and the smallest rectangle around every pixel it touched.
#include "platform/ui/layout_check.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace Gui {
class Canvas;
}

namespace Ui {

// The bounds of what paint draws for a client area of the given size, in client pixels (what falls
// outside that area counts too); empty when it draws nothing.
QRect InkBounds(QSize size, const std::function<void(Gui::Canvas&)>& paint);

// The same as the one drawn area of that name for the layout check; none when nothing is drawn.
std::vector<Gui::LayoutCheck::DrawnArea> DrawnAreaOf(const std::string& name, QSize size,
                                                     const std::function<void(Gui::Canvas&)>& paint);

} // namespace Ui
