/*
 * Keeps the control's range and position as dynamic properties on the widget, so the object holds
 * no copy of them. Both setters end in the same clamping step, which keeps the position within the
 * range.
 */
#include "platform/ui/spin_button.h"

#include "platform/ui/control_factory.h"

#include <QToolButton>

#include <algorithm>

namespace Gui {

SpinButton::SpinButton(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!widget_->property(ControlFactory::kSpinPos).isValid())
        WrongKind("an up-down control");
}

void SpinButton::SetRange32(int lower, int upper)
{
    widget_->setProperty(ControlFactory::kSpinLower, lower);
    widget_->setProperty(ControlFactory::kSpinUpper, upper);
    // Setting the position to itself clamps it to the new bounds.
    SetPos32(GetPos32());
}

std::pair<int, int> SpinButton::GetRange32() const
{
    return {widget_->property(ControlFactory::kSpinLower).toInt(),
            widget_->property(ControlFactory::kSpinUpper).toInt()};
}

int SpinButton::SetPos32(int pos)
{
    const int old = GetPos32();
    const auto [lo, hi] = GetRange32();
    // The lower bound may exceed the upper, and std::clamp needs them ordered: with a range of 100
    // to 0, 120 becomes 100.
    widget_->setProperty(ControlFactory::kSpinPos, std::clamp(pos, std::min(lo, hi), std::max(lo, hi)));
    return old;
}

int SpinButton::GetPos32() const
{
    return widget_->property(ControlFactory::kSpinPos).toInt();
}

void SpinButton::PressArrow(int delta)
{
    // Only the sign of delta counts: one click whatever its size, and zero presses down.
    if (auto* b = widget_->findChild<QToolButton*>(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        b && widget_->isEnabled())
        b->click();
}

} // namespace Gui
