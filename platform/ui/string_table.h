#pragma once

#include "platform/ui/resource_table.h"

#include <optional>
#include <string>

namespace Gui {

// The string resources of our resource scripts: the STRINGTABLE blocks, entries written
//     IDS_NAME    "text"
// with the id as a name from the script's headers or as a number. In the text "" stands for one
// quote, and \n, \t and \\ for a line break, a tab and a backslash.
namespace StringTable {

// The text of the string id, from the first script (in resource-name order) that defines it;
// nothing when no script does.
std::optional<std::string> Find(const ResourceInstance& res, long id);

} // namespace StringTable

// LoadString as dialogs use it: the text of the id, or the default when it is missing or empty.
std::string LoadString(long id, const std::string& defaultText = {}, const ResourceInstance* res = nullptr);

} // namespace Gui
