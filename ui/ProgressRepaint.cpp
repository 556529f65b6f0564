#include "ui/ProgressRepaint.h"

#include <QWidget>

void ProgressRepaint::Now(QWidget* widget)
{
    if (!widget)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (last_ && now - *last_ < kFrame) {
        widget->update();
        return;
    }
    last_ = now;
    widget->repaint();
}
