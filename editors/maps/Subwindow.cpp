#include "editors/maps/Subwindow.h"

#include "platform/ui/dialog.h"
#include "platform/ui/screen_fit.h"

#include <QDialog>
#include <QVariant>

namespace Maps {

namespace {

constexpr char kPlaced[] = "tolvanePlacedBesideEditor";
constexpr int kGap = 8;

} // namespace

void ShowSubwindow(Gui::Dialog& window, const Gui::Dialog& editor, bool show, SubwindowPlace place)
{
    QDialog* w = window.Window();
    if (!w)
        return;
    if (!show) {
        window.ShowWindow(SW_HIDE);
        return;
    }
    window.ShowWindow(SW_SHOW);
    if (w->property(kPlaced).toBool() || !editor.Window())
        return;
    w->setProperty(kPlaced, true);
    const QRect owner = editor.Window()->frameGeometry();
    // the coordinates window's frame is about 150 pixels high; the mini-map goes under it
    const int top = owner.top() + (place == SubwindowPlace::Below ? 190 : 0);
    QRect frame = w->frameGeometry();
    frame.moveTopLeft(QPoint(owner.right() + kGap, top));
    const QRect placed = Gui::PlaceInside(frame, Gui::AvailableArea(w));
    w->move(placed.topLeft() + (w->pos() - w->frameGeometry().topLeft()));
}

} // namespace Maps
