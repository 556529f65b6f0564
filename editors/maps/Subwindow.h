#pragma once
// Showing the coordinates window and the mini-map beside their editor: the first time a window
// is shown after its creation it goes to the editor's right edge (the coordinates window at the
// top, the mini-map below it), inside the screen; later it stays where the user put it.
namespace Gui {
class Dialog;
}

namespace Maps {

enum class SubwindowPlace { Top, Below };

void ShowSubwindow(Gui::Dialog& window, const Gui::Dialog& editor, bool show, SubwindowPlace place);

} // namespace Maps
