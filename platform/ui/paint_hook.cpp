/*
 * Watches a widget's events and answers its paint events with the stored function, which gets a
 * Canvas in the widget's font and the full client rectangle.
 */
#include "platform/ui/paint_hook.h"

#include "platform/ui/canvas.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace Gui {

PaintHook::PaintHook(QWidget* widget, PaintFn paint) : QObject(widget), widget_(widget), paint_(std::move(paint)) {}

PaintHook* PaintHook::Install(QWidget* widget, PaintFn paint)
{
    auto* hook = new PaintHook(widget, std::move(paint));
    widget->installEventFilter(hook);
    widget->update();
    return hook;
}

bool PaintHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget_ && event->type() == QEvent::Paint && paint_) {
        QPainter painter(widget_);
        painter.setFont(widget_->font());
        Canvas canvas(painter);
        paint_(canvas, widget_->rect());
        // Stops the event here, so the widget's own painting doesn't run afterwards.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Gui
