#pragma once

#include "platform/ui/widget_hook.h"

// The edit field inside a CClearComboBox: Escape closes the combo's list, Enter closes it keeping
// the current item, and every key repaints the combo.
class CClearComboInbeddedEdit : public Gui::WidgetHook {
protected:
    bool OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
    bool OnKillFocus(QWidget* gaining) override;
};
