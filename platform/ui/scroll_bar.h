#pragma once

#include "platform/ui/control.h"

#include <utility>

namespace Gui {

// A scroll-bar control. Its range and position change only from code, which notifies nobody;
// the user's actions reach the dialog's OnHScroll or OnVScroll.
class ScrollBar : public Control {
public:
    ScrollBar(Dialog& dialog, int id, QWidget* widget);

    void SetScrollRange(int minimum, int maximum);
    std::pair<int, int> GetScrollRange() const;
    // Clamped to the range; returns the previous position.
    int SetScrollPos(int pos);
    int GetScrollPos() const;
};

} // namespace Gui
