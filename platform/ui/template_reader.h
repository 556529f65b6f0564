#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/resource_table.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Gui {

using DefineMap = std::map<std::string, long>;

// Reads the dialog templates of our resource scripts: DIALOG and DIALOGEX resources with their
// STYLE, EXSTYLE, CAPTION and FONT lines and every control statement (CONTROL, the static, button,
// edit, combo, list and scroll-bar keywords), statements continued over several lines, numbers in
// decimal or hexadecimal, style expressions of names from our style table and the headers' defines
// joined with "|" and "NOT", AFX_DIALOG_LAYOUT resources, and MENU resources (POPUP blocks of
// MENUITEM commands) for the dialogs whose MENU line names them. Anything else is passed over.
namespace TemplateReader {

// Adds the "#define NAME value" lines of a header (decimal, hexadecimal, negative or in parentheses);
// names already present keep their value.
void ReadDefines(DefineMap& defines, std::string_view header);

// The templates of one script text; ids resolve through defines (and the standard dialog ids).
std::vector<DialogTemplate> ReadScript(std::string_view script, const DefineMap& defines,
                                       const std::string& scriptName = {});

// The defines a script's "#include" lines bring from the headers embedded in res.
DefineMap ScriptDefines(const ResourceInstance& res, std::string_view script);

// The template of a dialog id: the first one found, scripts in resource-name order.
std::optional<DialogTemplate> Find(const ResourceInstance& res, int dialogId);

} // namespace TemplateReader

} // namespace Gui
