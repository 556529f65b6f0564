#pragma once

#include <QObject>

class QWidget;

namespace Gui {

class Dialog;

// The focus moving into a drop-down list or a menu (a popup of Qt's own) is no loss of the focus
// for the window system's rules: the control keeps it while the popup is open.
bool IsPopupFocus(const QWidget* gaining);

// Turns a control's focus changes and clicks into the notifications of its kind
// (0 for a code means the control does not send that notice).
class NotifyFilter : public QObject {
public:
    struct Codes {
        int setFocus = 0;
        int killFocus = 0;
        int clicked = 0; // a static's click (SS_NOTIFY)
        bool hasClick = false;
    };
    NotifyFilter(Dialog& dialog, int id, Codes codes, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dialog& dialog_;
    int id_;
    Codes codes_;
};

} // namespace Gui
