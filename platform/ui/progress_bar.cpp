/*
 * Drives a QProgressBar with positions that stay in range and setters that return the previous
 * value. The range and position are the bar's own; the step is a property of the widget under
 * ControlFactory's key, which StepIt reads each time.
 */
#include "platform/ui/progress_bar.h"

#include "platform/ui/control_factory.h"

#include <QProgressBar>

namespace Gui {

namespace {
QProgressBar* Bar(QWidget* w)
{
    return static_cast<QProgressBar*>(w);
}
} // namespace

ProgressBar::ProgressBar(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QProgressBar*>(widget_))
        WrongKind("a progress bar");
}

void ProgressBar::SetRange32(int lower, int upper)
{
    QProgressBar* b = Bar(widget_);
    // Clamped beforehand, because QProgressBar resets itself when its value falls outside a new
    // range: at 80, a change to 0..50 gives 50.
    const int pos = b->value() < lower ? lower : b->value() > upper ? upper : b->value();
    b->setRange(lower, upper);
    b->setValue(pos);
}

std::pair<int, int> ProgressBar::GetRange() const
{
    return {Bar(widget_)->minimum(), Bar(widget_)->maximum()};
}

int ProgressBar::SetStep(int step)
{
    const int old = widget_->property(ControlFactory::kStep).toInt();
    widget_->setProperty(ControlFactory::kStep, step);
    return old;
}

int ProgressBar::StepIt()
{
    QProgressBar* b = Bar(widget_);
    const int old = GetPos();
    const int lo = b->minimum();
    const int hi = b->maximum();
    // Added in 64 bits so that a large step cannot overflow.
    long long pos = static_cast<long long>(old) + widget_->property(ControlFactory::kStep).toInt();
    // In 0..100, 95 plus 10 gives 5, while exactly 100 stays. The hi > lo test avoids a remainder
    // by zero.
    if (pos > hi && hi > lo)
        pos = lo + (pos - lo) % (hi - lo);
    else if (pos < lo)
        pos = lo;
    b->setValue(static_cast<int>(pos));
    return old;
}

int ProgressBar::SetPos(int pos)
{
    QProgressBar* b = Bar(widget_);
    const int old = GetPos();
    b->setValue(pos < b->minimum() ? b->minimum() : pos > b->maximum() ? b->maximum() : pos);
    return old;
}

int ProgressBar::GetPos() const
{
    // Qt reads "no position yet" as one below the minimum; the bar starts at its lower end.
    const QProgressBar* b = Bar(widget_);
    return b->value() < b->minimum() ? b->minimum() : b->value();
}

} // namespace Gui
