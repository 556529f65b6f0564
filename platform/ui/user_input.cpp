#include "platform/ui/user_input.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <stdexcept>

namespace Gui::UserInput {

namespace {

QWidget* Need(Dialog& dialog, int id)
{
    QWidget* w = dialog.Item(id);
    if (!w)
        throw std::logic_error("Dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
                               std::to_string(id) + ".");
    return w;
}

Qt::KeyboardModifiers Modifiers(unsigned mk)
{
    Qt::KeyboardModifiers m;
    if (mk & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (mk & MK_SHIFT)
        m |= Qt::ShiftModifier;
    return m;
}

void Key(Dialog& dialog, int key, unsigned mk = 0)
{
    QWidget* target = dialog.Window()->focusWidget();
    if (!target)
        target = dialog.Window();
    QKeyEvent press(QEvent::KeyPress, key, Modifiers(mk));
    QApplication::sendEvent(target, &press);
    if (dialog.Window()) {
        QKeyEvent release(QEvent::KeyRelease, key, Modifiers(mk));
        QApplication::sendEvent(dialog.Window()->focusWidget() ? dialog.Window()->focusWidget() : dialog.Window(),
                                &release);
    }
}

void Mouse(Dialog& dialog, QEvent::Type type, QPoint point, Qt::MouseButton button, unsigned mk)
{
    QWidget* window = dialog.Window();
    if (!window)
        return;
    QWidget* target = window->childAt(point);
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, QPointF(point));
    const QPointF global = window->mapToGlobal(QPointF(point));
    Qt::MouseButtons held;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held = button;
    if (type == QEvent::MouseMove) {
        if (mk & MK_LBUTTON)
            held |= Qt::LeftButton;
        if (mk & MK_RBUTTON)
            held |= Qt::RightButton;
        button = Qt::NoButton;
    }
    QMouseEvent e(type, local, local, global, button, held, Modifiers(mk));
    QApplication::sendEvent(target, &e);
}

Qt::MouseButton QtButton(Button b) { return b == Button::Left ? Qt::LeftButton : Qt::RightButton; }

} // namespace

void Click(Dialog& dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(Need(dialog, id));
    if (!b)
        throw std::logic_error("Control " + std::to_string(id) + " is not a button.");
    if (b->isHidden() || !b->isEnabled())
        return;
    b->click();
}

void Type(Dialog& dialog, int id, std::string_view text)
{
    QWidget* w = Need(dialog, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly() || !e->isEnabled())
            return;
        e->setText(ToQt(text).left(e->maxLength()));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->isReadOnly() || !m->isEnabled())
            return;
        m->setPlainText(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->setText(ToQt(text));
        emit c->lineEdit()->textEdited(c->lineEdit()->text());
    } else {
        throw std::logic_error("Control " + std::to_string(id) + " takes no typing.");
    }
}

void Select(Dialog& dialog, int id, int index)
{
    QWidget* w = Need(dialog, id);
    if (!w->isEnabled())
        return;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        throw std::logic_error("Control " + std::to_string(id) + " has no items to select.");
    }
}

void PressEnter(Dialog& dialog) { Key(dialog, Qt::Key_Return); }

void PressKey(Dialog& dialog, int qtKey, unsigned mkFlags) { Key(dialog, qtKey, mkFlags); }

void MouseDown(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonPress, point, QtButton(button), mkFlags);
}

void MouseUp(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonRelease, point, QtButton(button), mkFlags);
}

void DoubleClick(Dialog& dialog, QPoint point, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonDblClick, point, Qt::LeftButton, mkFlags);
}

void MouseMove(Dialog& dialog, QPoint point, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseMove, point, Qt::NoButton, mkFlags);
}

void MouseClick(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    MouseDown(dialog, point, button, mkFlags);
    MouseUp(dialog, point, button, mkFlags);
}

void PressEscape(Dialog& dialog) { Key(dialog, Qt::Key_Escape); }

} // namespace Gui::UserInput
