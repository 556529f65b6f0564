#pragma once

#include <QPoint>

#include <string_view>

namespace Gui {

class Dialog;

// What a user does to a dialog, for the drivers of tests: each call acts on the real widget the
// way a click or typing would, so the dialog gets exactly the notifications a user causes.
namespace UserInput {

// A click on a button: toggles an automatic check box or radio button, then BN_CLICKED.
// A disabled or hidden button ignores it.
void Click(Dialog& dialog, int id);
// Replaces an edit's text as typing would (cut to its limit); sends EN_UPDATE and EN_CHANGE.
void Type(Dialog& dialog, int id, std::string_view text);
// Picks an item of a combo box (CBN_SELCHANGE) or list box (LBN_SELCHANGE with LBS_NOTIFY).
void Select(Dialog& dialog, int id, int index);
// Enter and Escape on the dialog, where the focus is.
void PressEnter(Dialog& dialog);
void PressEscape(Dialog& dialog);
// A key press on the focus control, or the dialog (a Qt key code).
void PressKey(Dialog& dialog, int qtKey, unsigned mkFlags = 0);

// The mouse at a point of the dialog's client area, delivered to whatever is under it (the
// dialog itself where a static or group box lets clicks through). mkFlags: MK_CONTROL, MK_SHIFT.
enum class Button { Left, Right };
void MouseDown(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);
void MouseUp(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);
void DoubleClick(Dialog& dialog, QPoint point, unsigned mkFlags = 0);
void MouseMove(Dialog& dialog, QPoint point, unsigned mkFlags = 0);
// A click: down and up at the same point.
void MouseClick(Dialog& dialog, QPoint point, Button button = Button::Left, unsigned mkFlags = 0);

} // namespace UserInput

} // namespace Gui
