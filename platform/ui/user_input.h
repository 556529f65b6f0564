#pragma once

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

} // namespace UserInput

} // namespace Gui
