#pragma once
// Where the text editor's data comes from and goes to: a ROM project's working ROM whole, or an
// assembly project's binary includes (the table's, in its order) and the two story page bytes of
// "bank_0D.asm". Both fill or write the project's ROM image.
#include "editors/text_items/TextGroupTable.h"

#include <string>
#include <vector>

class CVarnholdProject;
struct asm_sourcemapping;

namespace TextItems {

// The inline places of "bank_0D.asm": the prologue's and the epilogue's last page.
std::vector<asm_sourcemapping> PageMappings(const GroupTable& table);
inline constexpr char kPagesSource[] = "bank_0D.asm";

// Clears the image, then fills it by project type; another type throws bad_vrhtype_exception.
void LoadTextData(CVarnholdProject& project, const GroupTable& table);
// Writes the image back by project type. An assembly save first checks that every include it
// writes is there and not empty, so that a failure touches no file.
void SaveTextData(CVarnholdProject& project, const GroupTable& table);

// The size of an assembly project's include, -1 when it is missing.
long long IncludeSize(const CVarnholdProject& project, const std::string& file);

} // namespace TextItems
