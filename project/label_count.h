#pragma once
// The size of a label group: the value that the project file's STRINGCOUNTS names for it. The
// values file is outside input, so a count is taken only when its value's type can hold it and a
// table of the ROM image could have that many entries; a wild count would otherwise make
// millions of rows of nothing.
#include <cstdint>
#include <string>

class CVarnholdProject;

namespace LabelCount {

// The most entries a table of the image holds: one 16-bit pointer per two bytes of the image
// (the project's ROM, else its ROM size, else the game's 262,160 bytes).
std::int64_t TableLimit(const CVarnholdProject& project);

// Why the count cannot be the group's size (empty when it can): above what the count value's
// type holds, or above TableLimit.
std::string Refusal(const CVarnholdProject& project, const std::string& group, const std::string& countName,
                    std::int64_t count);

} // namespace LabelCount
