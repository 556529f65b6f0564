#include "ui/ParentBackgroundBrush.h"

#include "ui/BackgroundMixin.h"

#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/style_names.h"
#include "platform/ui/widget_hook.h"
#include "platform/ui/win_codes.h"

// The style bits of the window layer.
using namespace Gui;

std::optional<std::uint32_t> GetParentBackgroundBrush(const Gui::WidgetHook& control, Gui::Canvas& canvas)
{
    const auto* mixin = dynamic_cast<const CBackgroundMixin*>(control.Owner());
    if (!mixin || !(control.ExStyle() & WS_EX_TRANSPARENT))
        return std::nullopt;
    std::optional<std::uint32_t> brush = mixin->TransparentBrush();
    if (!brush)
        return std::nullopt;
    // A solid brush has no pattern to line up with the dialog's, so only the mode changes.
    canvas.SetBkMode(TRANSPARENT);
    return brush;
}
