/*
 * Shifts a window's frame, without resizing it, into the usable part of its screen. With no screen
 * at all the area is empty, and the frame stays where it is.
 */
#include "platform/ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Gui {

QRect PlaceInside(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    QRect placed = frame;
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    // Left and top come last so that they win: a frame 1200 wide on an area 1000 wide first moves
    // to -200, then back to 0.
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace Gui
