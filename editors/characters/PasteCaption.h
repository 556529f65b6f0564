#pragma once

#include <string>
#include <string_view>

namespace Characters {

// "Paste <prefix> from <source> to <target>": the caption of a targeted paste's menu command and
// dialog. An empty prefix leaves no blank behind "Paste".
std::string FormatPasteCaption(std::string_view prefix, std::string_view source, std::string_view target);

} // namespace Characters
