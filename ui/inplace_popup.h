#pragma once
// What the in-place popups share: placing a popup by a rectangle on the screen, and telling
// whether the window that takes the focus belongs to a popup or one of its controls.
#include <QRect>

#include <string_view>

class QWidget;

namespace Gui {
class Dialog;
}

namespace InplacePopup {

// Moves and sizes the popup's window to the rectangle given in screen coordinates (the popup is
// a child of the control it lies over), without changing its stacking order.
void PlaceOnScreen(Gui::Dialog& popup, const QRect& screenRect);
// The popup's window rectangle in screen coordinates.
QRect ScreenRect(const Gui::Dialog& popup);
// A cell of a list's client area (its viewport) in screen coordinates.
QRect CellOnScreen(QWidget* list, const QRect& clientRect);
// The widget is w itself or lies inside it.
bool IsWithin(const QWidget* widget, const QWidget* w);
// A line of the popups' trace on standard output.
void Trace(std::string_view line);

} // namespace InplacePopup
