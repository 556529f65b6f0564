#pragma once
// Turns a project file into a ready project: an old project upgraded once the user agrees and a
// backup exists, an assembly project bound to a library that passes its checks, the ROM image,
// the assembly symbols, the shared data and the view settings loaded. A load is all or nothing:
// a failure leaves the project object empty (its settings pointer kept) and the project folder
// as it was, but for an upgrade the user agreed to, which stays with its backup.
#include "core/pair_result.h"

#include <string>

class CVarnholdProject;
class IProgress;

namespace ProjectLoader {

// (true, "") once loaded; otherwise (false, one message that names the project file, the stage
// that failed and why). The sink, when given, gets one step of range and the stages' texts.
pair_result<std::string> Load(CVarnholdProject& project, const std::string& projectFile, IProgress* progress);
pair_result<std::string> Load(CVarnholdProject* project, const std::string& projectFile, IProgress* progress);

// Whether the library can serve the project, showing why not in a message box. A library that
// only warns of a mismatch passes after the warning.
bool ValidateAsmDll(CVarnholdProject& project, const std::string& libraryPath);
// The same check for a library the user is choosing in the project settings, without boxes.
pair_result<std::string> CheckAsmDll(CVarnholdProject& project, const std::string& libraryPath);

// Writes the project's references and view settings into the project file; a failure is shown
// and gives false.
bool Save(CVarnholdProject& project);

// Imports an older editor's DAT file into the project file's labels and view settings, on a
// project object of its own.
pair_result<std::string> ImportDat(const std::string& projectFile, const std::string& datFile);

} // namespace ProjectLoader
