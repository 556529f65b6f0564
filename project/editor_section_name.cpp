/*
 * Builds section names by plain prefixing: "Map" gives "EDITOR-Map".
 */
#include "project/editor_section_name.h"

namespace Editors2 {

std::string GetEditorSectionName(const std::string& editorName)
{
    return "EDITOR-" + editorName;
}

} // namespace Editors2
