#include "platform/ui/dialog_window.h"

#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/notify_filter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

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

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setMouseTracking(true);
}

DialogWindow::~DialogWindow()
{
    owner_.WindowDestroyed(this);
}

void DialogWindow::reject()
{
    owner_.Notify(IDCANCEL, BN_CLICKED);
}

void DialogWindow::accept()
{
    owner_.Notify(IDOK, BN_CLICKED);
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        owner_.Guard([&] { owner_.OnHelpInfo(owner_.ControlIdOf(focusWidget())); });
        return;
    }
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The focused push button, else the default one, else the IDOK command.
            QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
            if (!target || !target->autoDefault()) {
                target = nullptr;
                for (QPushButton* b : findChildren<QPushButton*>())
                    if (b->isDefault() && b->isVisible() && b->isEnabled())
                        target = b;
            }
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
    event->ignore();
    owner_.Notify(IDCANCEL, BN_CLICKED);
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    // Client coordinates, below a menu bar.
    const QPoint offset = owner_.ClientOffset();
    if (!offset.isNull()) {
        painter.setClipRect(QRect(offset, size() - QSize(offset.x(), offset.y())));
        painter.translate(offset);
    }
    Canvas canvas(painter);
    owner_.Guard([&] { owner_.OnPaint(canvas); });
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
    const int delta = event->angleDelta().y();
    const QPoint p = event->globalPosition().toPoint();
    owner_.Guard([&] { owner_.OnMouseWheel(flags, delta, p); });
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* under = childAt(event->pos());
    const int id = owner_.ControlIdOf(under);
    const QPoint p = event->globalPos();
    owner_.Guard([&] { owner_.OnContextMenu(id, p); });
}

void DialogWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QPoint offset = owner_.ClientOffset();
    const QSize s = size() - QSize(offset.x(), offset.y());
    if (QWidget* client = owner_.ClientArea(); client != this) {
        client->resize(s);
        if (owner_.MenuBar())
            owner_.MenuBar()->resize(width(), owner_.MenuBar()->height());
    }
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
    owner_.Guard([this] { owner_.OnSetFocus(nullptr); });
}

void DialogWindow::focusOutEvent(QFocusEvent* event)
{
    QDialog::focusOutEvent(event);
    // Qt has already moved the focus when it tells the widget that loses it.
    QWidget* gaining = QApplication::focusWidget();
    if (event->reason() == Qt::PopupFocusReason || IsPopupFocus(gaining))
        return;
    owner_.Guard([this, gaining] { owner_.OnKillFocus(gaining); });
}

} // namespace Gui
