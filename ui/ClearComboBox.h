#pragma once

#include "ui/ClearComboInbeddedEdit.h"

#include "platform/ui/widget_hook.h"

#include <memory>

// A combo box that paints its closed state itself: the window colour (or the dialog's background
// brush when it has WS_EX_TRANSPARENT), the selected item's text, a flat drop arrow and a black
// frame. It handles its list opening and closing itself, so the dialog never hears of them; the
// selection changes still reach the dialog. An edit field of its own is read-only.
class CClearComboBox : public Gui::WidgetHook {
public:
    // Attaches the embedded edit to the combo's edit field, when it has one, and makes it read-only.
    void SubclassEditField();
    const CClearComboInbeddedEdit& EmbeddedEdit() const { return m_edit; }

protected:
    void OnAttach() override;
    void OnNcPaint(Gui::Canvas& canvas, const QRect& window) override;
    bool OnPaint(Gui::Canvas& canvas, const QRect& client) override;
    bool OnSetFocus(QWidget* lost) override;
    bool OnKillFocus(QWidget* gaining) override;

private:
    CClearComboInbeddedEdit m_edit;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
