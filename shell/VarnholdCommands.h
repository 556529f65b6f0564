#pragma once
// The project commands of the main dialog's image buttons: each button's id, caption, image and
// tool tip, and what a click does: the dialog's handler of that command.
#include <string>
#include <vector>

class CVarnholdDlg;

namespace VarnholdCommands {

struct Command {
    int id;
    const char* caption;
    unsigned image; // IDPNG_*
    const char* toolTip;
};

// The thirteen command buttons and About, in the order their tool tips are added.
const std::vector<Command>& Table();
const Command* Find(int id);

// A click on the command's button.
void Run(CVarnholdDlg& dialog, const Command& command);

} // namespace VarnholdCommands
