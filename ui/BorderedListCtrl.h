#pragma once

#include "platform/ui/widget_hook.h"

// A list control whose sunken client edge becomes a flat 1-pixel frame (WS_BORDER), whether it comes
// from the template or is made at run time.
class CBorderedListCtrl : public Gui::WidgetHook {
protected:
    void OnAttach() override;
};
