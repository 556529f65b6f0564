#pragma once

#include <QRect>

class QWidget;

namespace Gui {

// Where a window with the frame rectangle goes on a screen's available area (the screen less its
// panels): moved as little as needed to lie inside it, and its top-left corner on it even when
// the window is larger than the area, so its title and left part always show.
QRect PlaceInside(const QRect& frame, const QRect& available);

// The available area of the screen a window is on (the primary screen's when it has none).
QRect AvailableArea(const QWidget* window);

} // namespace Gui
