#pragma once
// The progress windows accompany work that holds the user-interface thread, so Qt's deferred
// painting would leave them blank until the work ends. They repaint at once instead, though at
// most once per frame, so that a long run of status texts costs no more than the screen shows.
// The event loop never runs with user input for it: nothing the user does can reach the program
// in the middle of an operation.
#include <chrono>
#include <optional>

class QWidget;

class ProgressRepaint {
public:
    // Repaints the widget now or, within a frame of the window's last repaint, marks it for the
    // next one (a repaint paints everything marked in its window).
    void Now(QWidget* widget);

    // A window the window system has not exposed yet paints nothing: after showing it, its
    // events other than user input are let through until it is exposed, for a moment at most.
    // Being exposed paints it, which counts as the frame's repaint.
    void AwaitExposure(QWidget* window);

    static constexpr std::chrono::milliseconds kFrame{16};

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};
