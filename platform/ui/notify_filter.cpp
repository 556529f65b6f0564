#include "platform/ui/notify_filter.h"

#include "platform/ui/dialog.h"

#include <QEvent>

namespace Gui {

NotifyFilter::NotifyFilter(Dialog& dialog, int id, Codes codes, QObject* parent)
    : QObject(parent), dialog_(dialog), id_(id), codes_(codes)
{
}

bool NotifyFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (codes_.setFocus)
            dialog_.Notify(id_, codes_.setFocus);
        break;
    case QEvent::FocusOut:
        if (codes_.killFocus)
            dialog_.Notify(id_, codes_.killFocus);
        break;
    case QEvent::MouseButtonRelease:
        if (codes_.hasClick)
            dialog_.Notify(id_, codes_.clicked);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Gui
