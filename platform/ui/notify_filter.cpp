#include "platform/ui/notify_filter.h"

#include "platform/ui/dialog.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace Gui {

NotifyFilter::NotifyFilter(Dialog& dialog, int id, Codes codes, QObject* parent)
    : QObject(parent), dialog_(dialog), id_(id), codes_(codes)
{}

bool IsPopupFocus(const QWidget* gaining)
{
    if (QApplication::activePopupWidget())
        return true;
    return gaining && gaining->window()->windowType() == Qt::Popup;
}

bool NotifyFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A combo box's drop-down list or a context menu takes the focus only for a while: the
        // control keeps it, as far as its dialog is concerned.
        const bool in = event->type() == QEvent::FocusIn;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
            (!in && IsPopupFocus(QApplication::focusWidget())))
            break;
        const int code = in ? codes_.setFocus : codes_.killFocus;
        if (!code)
            break;
        NotifyInfo info;
        info.id = id_;
        info.code = code;
        // Qt has moved the focus already when it tells the widget that loses it.
        info.focus = in ? nullptr : QApplication::focusWidget();
        dialog_.Notify(info);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (codes_.hasClick)
            dialog_.Notify(id_, codes_.clicked);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Gui
