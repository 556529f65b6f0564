/*
 * Wraps a Qt scroll bar so that changes made from code emit no signals, while the user's own
 * actions still do.
 */
#include "platform/ui/scroll_bar.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace Gui {

namespace {
// The cast is unchecked and relies on the type test in the constructor.
QScrollBar* Bar(QWidget* w)
{
    return static_cast<QScrollBar*>(w);
}
} // namespace

ScrollBar::ScrollBar(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QScrollBar*>(widget_))
        WrongKind("a scroll bar");
}

void ScrollBar::SetScrollRange(int minimum, int maximum)
{
    const QSignalBlocker block(widget_);
    // Qt also clamps the current position to the new range, and that change is silent too.
    Bar(widget_)->setRange(minimum, maximum);
}

std::pair<int, int> ScrollBar::GetScrollRange() const
{
    return {Bar(widget_)->minimum(), Bar(widget_)->maximum()};
}

int ScrollBar::SetScrollPos(int pos)
{
    const QSignalBlocker block(widget_);
    const int old = Bar(widget_)->value();
    Bar(widget_)->setValue(pos);
    Bar(widget_)->setSliderPosition(Bar(widget_)->value());
    return old;
}

int ScrollBar::GetScrollPos() const
{
    return Bar(widget_)->value();
}

} // namespace Gui
