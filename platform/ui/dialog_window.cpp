/*
 * Translates the Qt events of a dialog's window into calls on its owner: Enter, Escape and closing
 * become IDOK or IDCANCEL commands or a button click, while paint, mouse, wheel, focus and size
 * events become the owner's On... calls, run under Guard so that a handler's exception does not
 * pass through Qt's event code. A top-level window without a menu bar that is too large for the
 * screen has its controls moved, when shown, onto a full-size surface in a scroll area. From then
 * on surface_ and scroller_ are both set, the surface paints and forwards its mouse events here,
 * and the client size is the surface's.
 */
#include "platform/ui/dialog_window.h"

#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/notify_filter.h"
#include "platform/ui/screen_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <vector>

namespace Gui {

namespace {

unsigned KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    unsigned f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

} // namespace

// The dialog's face in a window cut to fit the screen: it paints what the window would, and its
// mouse and context-menu events are the window's. The wheel is left to the scroll area.
class DialogSurface : public QWidget {
public:
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    explicit DialogSurface(DialogWindow& window) : window_(window) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override { window_.PaintSurface(this); }
    // Positions arrive in surface coordinates, so with the surface scrolled down by 200 a press 30
    // below the top edge already reads 230 and needs no correction.
    void mousePressEvent(QMouseEvent* event) override { window_.mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { window_.mouseReleaseEvent(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { window_.mouseDoubleClickEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { window_.mouseMoveEvent(event); }
    void contextMenuEvent(QContextMenuEvent* event) override { window_.contextMenuEvent(event); }

private:
    DialogWindow& window_;
};

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setMouseTracking(true);
}

DialogWindow::~DialogWindow()
{
    // Also reached when a Qt parent deletes the window, which the owner would not otherwise learn
    // of.
    owner_.WindowDestroyed(this);
}

void DialogWindow::reject()
{
    // The base reject() is not called, so nothing is hidden here; the command decides whether the
    // dialog ends.
    owner_.Notify(IDCANCEL, BN_CLICKED);
}

void DialogWindow::accept()
{
    owner_.Notify(IDOK, BN_CLICKED);
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 goes to the owner with the focused control's id and is not passed on to QDialog.
        owner_.Guard([&] { owner_.OnHelpInfo(owner_.ControlIdOf(focusWidget())); });
        return;
    }
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The focused push button, else the default one, else the IDOK command.
            QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
            // A focused button without autoDefault does not take Enter; the search then picks a
            // visible, enabled default button, the last one found if there are several.
            if (!target || !target->autoDefault()) {
                target = nullptr;
                for (QPushButton* b : findChildren<QPushButton*>())
                    if (b->isDefault() && b->isVisible() && b->isEnabled())
                        target = b;
            }
            // A focused button that is disabled swallows Enter: neither a click nor IDOK follows.
            // IDOK is sent only when no button was chosen.
            if (target && target->isEnabled())
                target->click();
            else if (!target)
                owner_.Notify(IDOK, BN_CLICKED);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            owner_.Notify(IDCANCEL, BN_CLICKED);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // Refusing the close keeps the window up, so a handler of IDCANCEL can leave the dialog open.
    event->ignore();
    owner_.Notify(IDCANCEL, BN_CLICKED);
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Once the surface exists it paints the face itself; painting here too would run OnPaint
    // twice, once behind the scroll area.
    if (!scroller_)
        PaintSurface(this);
}

void DialogWindow::PaintSurface(QWidget* surface)
{
    QPainter painter(surface);
    painter.setFont(font());
    // Client coordinates, below a menu bar.
    const QPoint offset = owner_.ClientOffset();
    // With a bar 20 high in a 300 x 200 window, painting is clipped to (0, 20, 300, 180) and
    // OnPaint's origin moves to the top left of that area.
    if (!offset.isNull()) {
        painter.setClipRect(QRect(offset, size() - QSize(offset.x(), offset.y())));
        painter.translate(offset);
    }
    Canvas canvas(painter);
    owner_.Guard([&] { owner_.OnPaint(canvas); });
}

QWidget* DialogWindow::Surface()
{
    return surface_ ? surface_ : this;
}

QRect DialogWindow::ClientRect() const
{
    return surface_ ? surface_->rect() : rect();
}

void DialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window embedded in another widget is not fitted, and one that already scrolls is not
    // wrapped a second time when shown again.
    if (isWindow() && !scroller_)
        FitToScreen();
}

void DialogWindow::FitToScreen()
{
    const QRect area = AvailableArea(this);
    const QSize frame = frameGeometry().size() - size();
    // The frame counts too: a 1024 x 768 area with a frame taking 8 x 31 leaves 1016 x 737 for the
    // window's inside.
    const QSize room = area.size() - frame;
    if (area.isEmpty() || room.isEmpty())
        return;
    const QSize full = size();
    // A dialog with a menu bar keeps its client area below the bar (the graphic sub-editors, small).
    if ((full.width() > room.width() || full.height() > room.height()) && !owner_.MenuBar()) {
        // The tab order, which moving the controls would lose.
        std::vector<QWidget*> order;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (isAncestorOf(w))
                order.push_back(w);
        surface_ = new DialogSurface(*this);
        surface_->setFixedSize(full);
        surface_->setFont(font());
        // Collected before any is moved, because setParent changes the children() list being
        // walked. Child windows of their own stay with the dialog.
        std::vector<QWidget*> controls;
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w != surface_)
                controls.push_back(w);
        for (QWidget* w : controls) {
            // setParent hides a widget and moves it to (0, 0), so its hidden flag and rectangle
            // are saved first and restored after.
            const bool hidden = w->isHidden();
            const QRect at = w->geometry();
            w->setParent(surface_);
            w->setGeometry(at);
            w->setVisible(!hidden);
        }
        scroller_ = new QScrollArea(this);
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setFocusPolicy(Qt::NoFocus);
        scroller_->setWidget(surface_);
        // surface_ and scroller_ must be set by now: the resize this causes takes the client size
        // from the surface, so the layout does not squeeze the controls into the smaller window.
        // Only the side that is too long shrinks: 600 x 900 in a room of 1016 x 737 becomes 600 x
        // 737.
        setFixedSize(std::min(full.width(), room.width()), std::min(full.height(), room.height()));
        scroller_->setGeometry(rect());
        scroller_->show();
        // Relinks neighbours in the saved order, A to B, then B to C. Writing i + 1 < size keeps
        // an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            QWidget::setTabOrder(order[i], order[i + 1]);
    }
    // Measured after any shrinking, so the final frame is what gets placed.
    const QRect placed = PlaceInside(frameGeometry(), area);
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}

void DialogWindow::mousePressEvent(QMouseEvent* event)
{
    const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint() - owner_.ClientOffset();
    if (event->button() == Qt::LeftButton)
        owner_.Guard([&] { owner_.OnLButtonDown(flags, p); });
    else if (event->button() == Qt::RightButton)
        owner_.Guard([&] { owner_.OnRButtonDown(flags, p); });
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt leaves the released button out of buttons(), so OnLButtonUp gets flags without MK_LBUTTON
    // unless it is still held elsewhere.
    const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint() - owner_.ClientOffset();
    if (event->button() == Qt::LeftButton)
        owner_.Guard([&] { owner_.OnLButtonUp(flags, p); });
    else if (event->button() == Qt::RightButton)
        owner_.Guard([&] { owner_.OnRButtonUp(flags, p); });
}

void DialogWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives as the double click itself, as in the window system.
    const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint() - owner_.ClientOffset();
    if (event->button() == Qt::LeftButton)
        owner_.Guard([&] { owner_.OnLButtonDblClk(flags, p); });
    else if (event->button() == Qt::RightButton)
        owner_.Guard([&] { owner_.OnRButtonDblClk(flags, p); });
    else
        mousePressEvent(event);
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event)
{
    const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint() - owner_.ClientOffset();
    owner_.Guard([&] { owner_.OnMouseMove(flags, p); });
}

void DialogWindow::wheelEvent(QWheelEvent* event)
{
    const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
    // Vertical rotation only; one notch of an ordinary wheel is 120, the value of WHEEL_DELTA.
    const int delta = event->angleDelta().y();
    const QPoint p = event->globalPosition().toPoint();
    owner_.Guard([&] { owner_.OnMouseWheel(flags, delta, p); });
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* surface = Surface();
    // Looked up from the screen position, since the event may come from the window or from the
    // scrolled surface, whose own coordinates differ.
    QWidget* under = surface->childAt(surface->mapFromGlobal(event->globalPos()));
    const int id = owner_.ControlIdOf(under);
    const QPoint p = event->globalPos();
    owner_.Guard([&] { owner_.OnContextMenu(id, p); });
}

void DialogWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (scroller_)
        scroller_->setGeometry(rect()); // the dialog itself keeps its size on its surface
    // On a scrolled surface this stays the full size however small the window is. With a menu bar
    // 20 high, a 300 x 200 window gives 300 x 180 instead.
    QSize s = ClientRect().size();
    if (QMenuBar* bar = owner_.MenuBar()) {
        const QPoint offset = owner_.ClientOffset();
        s = size() - QSize(offset.x(), offset.y());
        owner_.ClientArea()->resize(s);
        bar->resize(width(), bar->height());
    }
    // Controls move first, so OnSize finds them in their new places.
    owner_.ApplyLayout(s);
    owner_.Guard([&] { owner_.OnSize(s.width(), s.height()); });
}

} // namespace Gui

namespace Gui {

void DialogWindow::focusInEvent(QFocusEvent* event)
{
    QDialog::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // back from a drop-down list or a menu
    // Qt's focus event does not name the widget that lost the focus, so the owner gets nullptr.
    owner_.Guard([this] { owner_.OnSetFocus(nullptr); });
}

void DialogWindow::focusOutEvent(QFocusEvent* event)
{
    QDialog::focusOutEvent(event);
    // Qt has already moved the focus when it tells the widget that loses it.
    QWidget* gaining = QApplication::focusWidget();
    // The second test catches a popup that takes the focus under another reason. A null gaining
    // widget still counts as a loss.
    if (event->reason() == Qt::PopupFocusReason || IsPopupFocus(gaining))
        return;
    owner_.Guard([this, gaining] { owner_.OnKillFocus(gaining); });
}

} // namespace Gui
