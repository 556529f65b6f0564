#pragma once
// The text editor's list filler: the one decoding function that touches a window, kept apart so
// that the decoding itself links without Qt.
#include <string>

class CVarnholdProject;

namespace Gui {
class ListBox;
}

namespace Ingametext {

// The texts of pointer entries 0 .. count-1 at offset (DTE table when useDTE, else the standard
// table; no flags, no prefix, no transform), joined by the two characters backslash and 'b'.
// When a list box is given, each text is appended to it as an item with data k, with the box's
// drawing off meanwhile.
std::string FillTextListBox(const CVarnholdProject& project, int offset, int ptrAdd, int count, bool useDTE,
                            Gui::ListBox* listBox);

} // namespace Ingametext
