#pragma once
// The templates of new projects lie in the program folder as "Tolvane.<kind>.template", whatever
// the program file is called.
#include <string>

namespace TemplateFiles {

inline constexpr const char* kAppName = "Tolvane";

// "Tolvane.<kind>.template".
std::string FileName(const std::string& kind);
// The template of that kind in the program folder.
std::string Path(const std::string& kind);

} // namespace TemplateFiles
