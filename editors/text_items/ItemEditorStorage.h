#pragma once
// Where the shop, starting items and party setup editors take their bytes from and put them back:
// a ROM project's working ROM whole; an assembly project's binary includes, each at the ROM offset a
// value gives, and the inline places of one source file. Both fill or write the project's ROM image.
#include "core/asm_sourcemapping.h"

#include <string>
#include <vector>

class CVarnholdProject;

namespace TextItems {

struct IncludeAt {
    std::string file;
    long long offset = 0;
};

struct ItemEditorStorage {
    std::vector<IncludeAt> includes; // loaded in this order, and saved in it
    bool saveIncludes = true;        // false: the includes are read only (names shown, never written)
    std::string inlineSource;        // the source file of the inline places; empty for none
    std::vector<asm_sourcemapping> mappings;
};

// Clears the image, then fills it by project type; another type throws bad_vrhtype_exception.
// `function` names the caller in the error line.
void LoadItemEditorData(CVarnholdProject& project, const ItemEditorStorage& storage, const char* function);
// Writes the image back by project type. An assembly save first checks that every include it writes
// is there and not empty, so that a failure touches no file; the inline places go first.
void SaveItemEditorData(CVarnholdProject& project, const ItemEditorStorage& storage, const char* function);

} // namespace TextItems
