#pragma once

#include "platform/ui/widget_hook.h"

// An edit box with a flat 1-pixel frame (for WS_BORDER or a client edge) and its one line of
// text centred in its height. With WS_EX_TRANSPARENT the dialog's background shows behind the text;
// otherwise the box is filled with the window colour.
class CClearEdit : public Gui::WidgetHook {
public:
    // The text area inside the window rectangle: as high as the text, centred, and 1 pixel in from
    // the left and right. An empty edit measures one line of its font, so its text area does not
    // collapse and the first typed character appears where later text will be.
    static QRect CalcClientRect(const QRect& window, int textHeight);

protected:
    void OnAttach() override;
    void OnNcPaint(Gui::Canvas& canvas, const QRect& window) override;
    QRect OnNcCalcSize(const QRect& window) const override;
    void OnClientRectChanged(const QRect& client) override;
};
