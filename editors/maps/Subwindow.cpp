/*
 * Shows or hides a companion window and moves it to its editor's right edge a single time. A
 * dynamic property on the widget records the move, so the record lasts as long as the widget does.
 * The move happens at once if the editor is visible, otherwise from a zero-delay timer.
 */
#include "editors/maps/Subwindow.h"

#include "platform/ui/dialog.h"
#include "platform/ui/screen_fit.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace Maps {

namespace {

constexpr char kPlaced[] = "tolvanePlacedBesideEditor";
constexpr int kGap = 8;

void PlaceBeside(QWidget* w, QWidget* owner, SubwindowPlace place)
{
    if (!w || !owner || w->property(kPlaced).toBool())
        return;
    w->setProperty(kPlaced, true);
    const QRect frame = owner->frameGeometry();
    // the coordinates window's frame is about 150 pixels high; the mini-map goes under it
    const int top = frame.top() + (place == SubwindowPlace::Below ? 190 : 0);
    QRect mine = w->frameGeometry();
    mine.moveTopLeft(QPoint(frame.right() + kGap, top));
    const QRect placed = Gui::PlaceInside(mine, Gui::AvailableArea(w));
    // Adding the gap between pos() and the frame's corner makes the frame, not the widget's
    // origin, land on the chosen spot.
    w->move(placed.topLeft() + (w->pos() - w->frameGeometry().topLeft()));
}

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
    QWidget* owner = editor.Window();
    if (!owner || w->property(kPlaced).toBool())
        return;
    if (owner->isVisible()) {
        PlaceBeside(w, owner, place);
        return;
    }
    // During the editor's start: once the editor is shown and placed.
    QTimer::singleShot(0, w, [w = QPointer<QWidget>(w), owner = QPointer<QWidget>(owner), place] {
        // By now either widget may be destroyed or the window hidden; kPlaced is then still unset.
        if (w && owner && w->isVisible())
            PlaceBeside(w, owner, place);
    });
}

} // namespace Maps
