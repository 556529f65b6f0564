#pragma once
// The progress windows accompany work that holds the user-interface thread, so Qt's deferred
// painting would leave them blank until the work ends. They repaint at once instead, though at
// most once per frame, so that a long run of status texts costs no more than the screen shows.
// The event loop is never run for it: no user input can reach the program in the middle of an
// operation.
#include <chrono>
#include <optional>

class QWidget;

class ProgressRepaint {
public:
    // Repaints the widget now or, within a frame of the last repaint, schedules a deferred one.
    void Now(QWidget* widget);

    static constexpr std::chrono::milliseconds kFrame{16};

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};
