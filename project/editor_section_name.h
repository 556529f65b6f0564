#pragma once
// The section of one editor in a project's editor-settings file.
#include <string>

namespace Editors2 {

// "EDITOR-" followed by the editor's name, character for character.
std::string GetEditorSectionName(const std::string& editorName);

} // namespace Editors2
