#pragma once

#include "platform/ui/control.h"

#include <utility>

namespace Gui {

// An up-down control (arrows only): a position in a range, 0 to 100 at first. Changing range or
// position from code notifies nobody; the user's arrows ask the owner first (UDN_DELTAPOS with
// item = position, subItem = step +1 or -1; SetNotifyResult(1) refuses) and then report the new
// position by OnVScroll (OnHScroll for UDS_HORZ) with SB_THUMBPOSITION and SB_ENDSCROLL.
class SpinButton : public Control {
public:
    SpinButton(Dialog& dialog, int id, QWidget* widget);

    void SetRange32(int lower, int upper);
    std::pair<int, int> GetRange32() const;
    // Clamped to the range; returns the previous position.
    int SetPos32(int pos);
    int GetPos32() const;
    // The user's press on the up (+1) or down (-1) arrow, for tests and keyboard handling.
    void PressArrow(int delta);
};

} // namespace Gui
