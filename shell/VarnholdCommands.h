#pragma once
// The project commands of the main dialog's image buttons: each button's id, caption, image and
// tool tip, and what a click does. The commands themselves are not part of this build yet: each
// answers so in a box and a warning line.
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
