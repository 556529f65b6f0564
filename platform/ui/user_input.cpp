/*
 * Plays a user's actions on a dialog by sending Qt events straight to its widgets, each handled
 * before the call returns. Keys go through KeyEvent to the focus widget. Mouse calls go through
 * Mouse, which turns the client point into window coordinates, settles hover and grab, and hands
 * over to Deliver; Click and list-box picks join at Sync and name their own target. One static
 * Pointer record and MouseState carry the hover, the grab and the held buttons from call to call,
 * so a left press stays in force until its release or until another dialog is used. Edits, combo
 * boxes and menus are driven through their Qt interfaces instead.
 */
#include "platform/ui/user_input.h"

#include "platform/ui/dialog.h"
#include "platform/ui/mouse_state.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <vector>

#include <stdexcept>

namespace Gui::UserInput {

namespace {

// Throws rather than returning null, so callers can use the result unchecked.
QWidget* Need(Dialog& dialog, int id)
{
    QWidget* w = dialog.Item(id);
    if (!w)
        throw std::logic_error("Dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
                               std::to_string(id) + ".");
    return w;
}

// Translates only the modifier bits: MK_CONTROL | KEYPAD gives Ctrl plus keypad. The button bits
// are read in Deliver.
Qt::KeyboardModifiers Modifiers(unsigned mk)
{
    Qt::KeyboardModifiers m;
    if (mk & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (mk & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (mk & KEYPAD)
        m |= Qt::KeypadModifier;
    return m;
}

void KeyEvent(Dialog& dialog, QEvent::Type type, int key, unsigned mk)
{
    QWidget* window = dialog.Window();
    if (!window)
        return;
    // A window remembers its focus child even while it is not the active window, so keys arrive
    // without activation.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    // Only the space key carries text. Other keys go out with an empty string, so a letter sent
    // this way inserts nothing in an edit; Type is the way to enter text.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent e(type, key, Modifiers(mk), text);
    QApplication::sendEvent(target, &e);
}

// The focus is looked up again for the release: if the press moves it, the new focus widget gets
// the key coming up, and if the press takes the window away, the release is dropped.
void Key(Dialog& dialog, int key, unsigned mk = 0)
{
    KeyEvent(dialog, QEvent::KeyPress, key, mk);
    KeyEvent(dialog, QEvent::KeyRelease, key, mk);
}

// The pointer as the window system follows it: the control under it (for enter and leave) and,
// from a press until the last button is released, the control that took the press (the
// implicit grab), which gets the moves and the release wherever they happen.
struct Pointer {
    // The record outlives the dialogs, so these are QPointers, which turn null when a widget is
    // destroyed between two calls.
    QPointer<QWidget> window;
    QPointer<QWidget> hover;
    QPointer<QWidget> grab;
};

Pointer& ThePointer()
{
    static Pointer p;
    return p;
}

// The widget and its parents, innermost first, up to and including window: a button in a group box
// gives button, group box, dialog. If window is not among the parents, the list runs to the
// topmost one.
std::vector<QWidget*> Chain(QWidget* w, QWidget* window)
{
    std::vector<QWidget*> out;
    for (; w; w = w->parentWidget()) {
        out.push_back(w);
        if (w == window)
            break;
    }
    return out;
}

// Leave for the controls the pointer left, enter for those it came into (innermost first).
void MoveHover(QWidget* window, QWidget* under, QPointF windowPoint)
{
    Pointer& p = ThePointer();
    QWidget* old = p.hover;
    if (old == under)
        return;
    // The old control may sit in a different window, so its chain ends at its own window.
    const std::vector<QWidget*> from = old ? Chain(old, old->window()) : std::vector<QWidget*>{};
    const std::vector<QWidget*> to = under ? Chain(under, window) : std::vector<QWidget*>{};
    // Stored before any event goes out, so a handler that sends further mouse input starts from
    // the new position.
    p.hover = under;
    // Parents common to both chains get nothing: going from one button to its neighbour in the
    // same group box, only the first button gets a leave and only the second an enter.
    for (QWidget* w : from)
        if (std::find(to.begin(), to.end(), w) == to.end()) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        }
    // Walked backwards, so a parent hears of the pointer before its child does.
    for (auto it = to.rbegin(); it != to.rend(); ++it)
        if (std::find(from.begin(), from.end(), *it) == from.end()) {
            const QPointF local = (*it)->mapFrom(window, windowPoint);
            QEnterEvent enter(local, local, window->mapToGlobal(windowPoint));
            QApplication::sendEvent(*it, &enter);
        }
}

// The pointer moved to another dialog: nothing is held over from the last one.
void Sync(QWidget* window)
{
    Pointer& p = ThePointer();
    if (p.window == window)
        return;
    // A press left open in the previous dialog would otherwise still count as held in this one.
    MouseState::Release(Qt::LeftButton);
    MouseState::Release(Qt::RightButton);
    p = Pointer{window, nullptr, nullptr};
}

// childAt passes over hidden widgets and those transparent to the mouse; where it finds no child,
// the window itself is the target.
QWidget* Under(QWidget* window, QPoint point)
{
    QWidget* w = window->childAt(point);
    return w ? w : window;
}

void Deliver(QWidget* window, QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button, unsigned mk)
{
    Pointer& p = ThePointer();
    if (type == QEvent::MouseButtonPress) {
        // The button state changes before the event is sent, so a handler that asks MouseState
        // sees a pressed button as down and a released one as up, matching the buttons in the
        // event itself.
        MouseState::Press(button);
        // A right press takes no grab, and a left press during a grab leaves the first owner in
        // place.
        if (!p.grab && button == Qt::LeftButton) // the left button's press captures the mouse
            p.grab = target;
    } else if (type == QEvent::MouseButtonRelease) {
        MouseState::Release(button);
    }
    Qt::MouseButtons held = MouseState::Held();
    if (type == QEvent::MouseButtonDblClick)
        held |= button; // down for the event only: the double click is the whole gesture here
    if (type == QEvent::MouseMove) {
        // A caller can claim a held button through the flags without an earlier MouseDown; this
        // affects the one event and is not recorded. A move has no button of its own, hence
        // NoButton below.
        if (mk & MK_LBUTTON)
            held |= Qt::LeftButton;
        if (mk & MK_RBUTTON)
            held |= Qt::RightButton;
        button = Qt::NoButton;
    }
    const QPointF local = target->mapFrom(window, QPointF(point));
    const QPointF global = window->mapToGlobal(QPointF(point));
    QMouseEvent e(type, local, local, global, button, held, Modifiers(mk));
    QApplication::sendEvent(target, &e);
    // The grab lasts as long as the left button: a right release during a left drag keeps it.
    // Hover stood still meanwhile, so it catches up here. Press on A, drag to B and release: A
    // gets the release, then A gets the leave and B the enter. A window hidden by the release
    // handler is left out.
    if (type == QEvent::MouseButtonRelease && !(MouseState::Held() & Qt::LeftButton)) {
        p.grab = nullptr;
        if (window->isVisible() || !window->isHidden())
            MoveHover(window, Under(window, point), QPointF(point));
    }
}

void Mouse(Dialog& dialog, QEvent::Type type, QPoint clientPoint, Qt::MouseButton button, unsigned mk)
{
    QWidget* window = dialog.Window();
    if (!window)
        return;
    // Everything below works in window coordinates, because hit testing and mapping start from the
    // window.
    const QPoint point = clientPoint + dialog.ClientOffset();
    // Must come before the grab is read, or a grab from another dialog would count here.
    Sync(window);
    Pointer& p = ThePointer();
    const bool grabbed = p.window == window && p.grab;
    if (!grabbed)
        MoveHover(window, Under(window, point), QPointF(point));
    // The hit test runs after the enter and leave events, whose handlers may have moved or hidden
    // controls.
    QWidget* target = grabbed && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
                          ? p.grab.data()
                          : Under(window, point);
    if (grabbed && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        target = p.grab; // a second button while one is held goes where the first went
    Deliver(window, target, type, point, button, mk);
}

Qt::MouseButton QtButton(Button b)
{
    return b == Button::Left ? Qt::LeftButton : Qt::RightButton;
}

} // namespace

void Click(Dialog& dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(Need(dialog, id));
    if (!b)
        throw std::logic_error("Control " + std::to_string(id) + " is not a button.");
    // isHidden is true only for a button hidden itself, so one in a window not yet shown can still
    // be clicked.
    if (b->isHidden() || !b->isEnabled())
        return;
    // A real press and release after the pointer came onto the button, at the middle of its
    // left square: on a check box's or radio button's box, where Qt takes the click.
    QWidget* window = dialog.Window();
    // A check box of 120 by 16 gives half = 8 and the point (8, 8), on the box; its true centre
    // (60, 8) could lie beyond the label's text.
    const int half = std::min(b->width(), b->height()) / 2;
    const QPoint centre = b->mapTo(window, QPoint(half, b->height() / 2));
    Sync(window);
    MoveHover(window, b, QPointF(centre));
    // The button is named as target without a hit test, so it gets the click even where another
    // widget overlaps it. The release ends the grab this press takes.
    Deliver(window, b, QEvent::MouseButtonPress, centre, Qt::LeftButton, 0);
    Deliver(window, b, QEvent::MouseButtonRelease, centre, Qt::LeftButton, 0);
}

void Type(Dialog& dialog, int id, std::string_view text)
{
    QWidget* w = Need(dialog, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly() || !e->isEnabled())
            return;
        // With a limit of 5, "abcdefg" becomes "abcde". Read-only and disabled edits have already
        // returned without an error.
        e->setText(ToQt(text).left(e->maxLength()));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->isReadOnly() || !m->isEnabled())
            return;
        m->setPlainText(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->setText(ToQt(text));
        // setText reports only textChanged, so the signal that marks a user's edit is raised by
        // hand. A combo box without an edit field never gets here and ends in the throw below.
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
        // setCurrentIndex does not raise activated, the signal for a user's choice. Raised here,
        // it also comes when the chosen item was already current.
        emit c->activated(index);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // The user scrolls the row into view and clicks it: the list moves its current row on the
        // press and selects after, and the notice must come with both done.
        QListWidgetItem* item = l->item(index);
        if (!item)
            throw std::logic_error("List " + std::to_string(id) + " has no row " + std::to_string(index) + ".");
        // Scrolling comes first, since the row's rectangle is measured in the viewport as it is
        // currently scrolled.
        l->scrollToItem(item);
        QWidget* window = dialog.Window();
        const QPoint at = l->viewport()->mapTo(window, l->visualItemRect(item).center());
        Sync(window);
        MoveHover(window, l->viewport(), QPointF(at));
        // Item views take their mouse events on the viewport, so that is the target, not the list.
        Deliver(window, l->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, 0);
        Deliver(window, l->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, 0);
    } else {
        throw std::logic_error("Control " + std::to_string(id) + " has no items to select.");
    }
}

void PressEnter(Dialog& dialog)
{
    Key(dialog, Qt::Key_Return);
}

void PressKey(Dialog& dialog, int qtKey, unsigned mkFlags)
{
    Key(dialog, qtKey, mkFlags);
}

// Repeated calls send separate presses, none of them marked as auto-repeat.
void KeyDown(Dialog& dialog, int qtKey, unsigned mkFlags)
{
    KeyEvent(dialog, QEvent::KeyPress, qtKey, mkFlags);
}

void KeyUp(Dialog& dialog, int qtKey, unsigned mkFlags)
{
    KeyEvent(dialog, QEvent::KeyRelease, qtKey, mkFlags);
}

void MouseDown(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonPress, point, QtButton(button), mkFlags);
}

void MouseUp(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonRelease, point, QtButton(button), mkFlags);
}

// Deliver records no held button and takes no grab for a double click, so no MouseUp has to
// follow.
void DoubleClick(Dialog& dialog, QPoint point, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonDblClick, point, Qt::LeftButton, mkFlags);
}

void DoubleClick(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseButtonDblClick, point, QtButton(button), mkFlags);
}

void MouseMove(Dialog& dialog, QPoint point, unsigned mkFlags)
{
    Mouse(dialog, QEvent::MouseMove, point, Qt::NoButton, mkFlags);
}

// A left release goes to the control that took the press. A right press takes no grab, so its
// release goes to whatever is under the point by then, unless a left press is still holding the
// mouse.
void MouseClick(Dialog& dialog, QPoint point, Button button, unsigned mkFlags)
{
    MouseDown(dialog, point, button, mkFlags);
    MouseUp(dialog, point, button, mkFlags);
}

void PressEscape(Dialog& dialog)
{
    Key(dialog, Qt::Key_Escape);
}

// Searches only the entries directly inside each top-level popup, not those of submenus, and stops
// at the first match.
void Menu(Dialog& dialog, int commandId)
{
    QMenuBar* bar = dialog.MenuBar();
    if (!bar)
        throw std::logic_error("The dialog has no menu.");
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->data().toInt() != commandId)
                continue;
            // A disabled popup title blocks its commands just as a disabled entry does.
            if (!top->isEnabled() || !a->isEnabled())
                return;
            // As a user's choice does: the popup opens, the command is chosen, the popup closes.
            emit menu->aboutToShow();
            a->trigger();
            emit menu->aboutToHide();
            return;
        }
    }
    throw std::logic_error("The menu has no command " + std::to_string(commandId) + ".");
}

} // namespace Gui::UserInput
