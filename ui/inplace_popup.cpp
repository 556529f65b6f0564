/*
 * Converts between the screen coordinates that popups are placed by and the parent or viewport
 * coordinates that Qt widgets use, and adds a walk up the parent chain and a trace line flushed at
 * once.
 */
#include "ui/inplace_popup.h"

#include "platform/ui/dialog.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <cstdio>

namespace InplacePopup {

void PlaceOnScreen(Gui::Dialog& popup, const QRect& screenRect)
{
    QWidget* w = popup.Window();
    if (!w)
        return;
    QWidget* host = w->parentWidget();
    // setGeometry counts from the parent: with the host's corner at screen (100, 50), a rectangle
    // at (130, 70) goes to (30, 20).
    const QPoint at = host ? host->mapFromGlobal(screenRect.topLeft()) : screenRect.topLeft();
    w->setGeometry(QRect(at, screenRect.size()));
}

QRect ScreenRect(const Gui::Dialog& popup)
{
    const QWidget* w = popup.Window();
    if (!w)
        return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QRect CellOnScreen(QWidget* list, const QRect& clientRect)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(list);
    const QWidget* client = area ? area->viewport() : list;
    return QRect(client->mapToGlobal(clientRect.topLeft()), clientRect.size());
}

bool IsWithin(const QWidget* widget, const QWidget* w)
{
    // The walk starts at the widget itself, so w counts as within w; a null widget gives false.
    for (; widget; widget = widget->parentWidget())
        if (widget == w)
            return true;
    return false;
}

void Trace(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace InplacePopup
