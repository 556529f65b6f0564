#pragma once
// Reading a whole number from an edit the way the dialog framework's data exchange does: the
// text must be an integer, and inside the field's range; otherwise a warning box says which, the
// focus goes back to the edit with its text selected, and the dialog stays open.
#include <string>

namespace Gui {
class Dialog;
}

namespace Ui {

// The number a text holds: blanks around an optional sign and decimal digits, nothing else.
bool ParseIntText(const std::string& text, long long& value);
// False after the warning; value is then unchanged.
bool ExchangeIntFromEdit(Gui::Dialog& dialog, int editId, int& value, int minimum, int maximum);

} // namespace Ui
