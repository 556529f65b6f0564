/*
 * Repaints progress windows while work holds the event loop; both methods share last_, the time of
 * the latest paint.
 */
#include "ui/ProgressRepaint.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <thread>

void ProgressRepaint::Now(QWidget* widget)
{
    if (!widget)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Deferred calls leave last_ alone: after a repaint at 0 ms, calls at 5 and 12 ms only mark
    // the widget, and one at 16 ms repaints.
    if (last_ && now - *last_ < kFrame) {
        widget->update();
        return;
    }
    last_ = now;
    widget->repaint();
}

void ProgressRepaint::AwaitExposure(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    const QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (!handle->isExposed() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        // processEvents returns at once when nothing is pending, so the sleep keeps this wait from
        // spinning.
        if (!handle->isExposed())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (handle->isExposed())
        last_ = std::chrono::steady_clock::now();
}
