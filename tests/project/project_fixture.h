#pragma once
// Project folders written by the tests themselves, as plain text, so that the reader under test
// never produced its own input.
#include "tests/support/ScratchFolder.h"

#include <map>
#include <string>
#include <vector>

class CVarnholdProject;

namespace Fixture {

// A private folder under the system's temporary folder, removed with everything in it.
using TempFolder = TestSupport::ScratchFolder;

// Changes the current folder for the lifetime of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string m_previous;
};

using TestSupport::ReadText;
using TestSupport::WriteText;

// The project file's own files, as the program's generator names them.
struct Names {
    std::string revert, workrom, values, revertvals, strings, editorsettings, nespal, stdtable, dtetable, dialogue;
};
Names NamesFor(const std::string& title, bool assembly);

// The text of a current project file (version 971) of either kind, with every FILES entry and
// the given REF section lines; extra lines are appended as written.
std::string ProjectText(const std::string& title, bool assembly, const std::string& refLines,
                        const std::string& extra = {});

// Writes the project file and every file it names (empty files) into the folder; returns the
// project file's path.
std::string WriteProject(const std::string& folder, const std::string& title, bool assembly,
                         const std::string& refLines = {}, const std::string& extra = {});

// Gives a project built in memory the kind ("asm" or "rom") and the folder that a loaded project
// file of that kind would.
void SetProjectKind(CVarnholdProject& project, bool assembly, const std::string& folder);

} // namespace Fixture
