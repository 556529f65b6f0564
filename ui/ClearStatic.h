#pragma once

#include "platform/ui/widget_hook.h"

// A label that draws its text with no background of its own when it has WS_EX_TRANSPARENT (the
// dialog's shows through), on the button face otherwise. A disabled label looks the same.
class CClearStatic : public Gui::WidgetHook {
public:
    // The DT_* format of the text, from the SS_* bits.
    static unsigned TextFormat(std::uint32_t style);

protected:
    bool OnPaint(Gui::Canvas& canvas, const QRect& client) override;
};
