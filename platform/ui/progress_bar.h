#pragma once

#include "platform/ui/control.h"

#include <utility>

namespace Gui {

// A progress bar with a range, a position and a step (initially 0 to 100, position 0, step 10).
class ProgressBar : public Control {
public:
    ProgressBar(Dialog& dialog, int id, QWidget* widget);

    void SetRange32(int lower, int upper);
    std::pair<int, int> GetRange() const;
    // Returns the previous step.
    int SetStep(int step);
    // Advances by the step; past the upper end the position starts over from the lower end.
    // Returns the previous position.
    int StepIt();
    // Clamped to the range; returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
};

} // namespace Gui
