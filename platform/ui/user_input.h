#pragma once

#include <QPoint>

#include <string_view>

namespace Gui {

class Dialog;

// What a user does to a dialog, for the drivers of tests: each call acts on the real widget the
// way a click or typing would, so the dialog gets exactly the notifications a user causes.
namespace UserInput {

// A click on a button: the pointer comes onto it, and a real press and release at its centre
// follow (so an automatic check box or radio button toggles, then BN_CLICKED, and a class attached
// to the button sees each step). A disabled or hidden button ignores it.
void Click(Dialog& dialog, int id);
// Replaces an edit's text as typing would (cut to its limit); sends EN_UPDATE and EN_CHANGE.
void Type(Dialog& dialog, int id, std::string_view text);
// Picks an item of a combo box (CBN_SELCHANGE) or list box: a list box's row is scrolled into view
// and clicked (LBN_SELCHANGE with LBS_NOTIFY; with several selections allowed, the click's own rule).
void Select(Dialog& dialog, int id, int index);
// Enter and Escape on the dialog, where the focus is.
void PressEnter(Dialog& dialog);
void PressEscape(Dialog& dialog);
// Chooses a command of the dialog's menu bar as a user would; a disabled command does nothing.
// Throws std::logic_error when the menu has no such command.
void Menu(Dialog& dialog, int commandId);
// A key press on the focus control, or the dialog (a Qt key code): down, then up.
void PressKey(Dialog& dialog, int qtKey, unsigned mkFlags = 0);
// Only the key going down, or only coming up.
void KeyDown(Dialog& dialog, int qtKey, unsigned mkFlags = 0);
void KeyUp(Dialog& dialog, int qtKey, unsigned mkFlags = 0);
// With a key: the key is on the numeric keypad (VK_ADD is the keypad's plus).
inline constexpr unsigned KEYPAD = 0x100000;

// The mouse at a point of the dialog's client area, delivered to whatever is under it (the
// dialog itself where a static or group box lets clicks through). After a press, the moves and
// the release go to the control that took the press until every button is up (the implicit grab);
// otherwise the controls the pointer leaves and enters get leave and enter first. The buttons
// held are kept for MouseState::Held. mkFlags: MK_CONTROL, MK_SHIFT.
enum class Button { Left, Right };
void MouseDown(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);
void MouseUp(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);
// The second press of a double click (after a click at the point); the left button unless named.
void DoubleClick(Dialog& dialog, QPoint point, unsigned mkFlags = 0);
void DoubleClick(Dialog& dialog, QPoint point, Button button, unsigned mkFlags = 0);
void MouseMove(Dialog& dialog, QPoint point, unsigned mkFlags = 0);
// A click: down and up at the same point.
void MouseClick(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);

} // namespace UserInput

} // namespace Gui
