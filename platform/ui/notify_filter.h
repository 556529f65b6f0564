#pragma once

#include <QObject>

namespace Gui {

class Dialog;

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
