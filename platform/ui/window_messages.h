#pragma once

#include <string_view>

namespace Gui {

// A process-wide message number for a name: the same name always gets the same number, numbers
// start at 0xC000 as the window system's registered messages do.
unsigned RegisterWindowMessage(std::string_view name);

} // namespace Gui
