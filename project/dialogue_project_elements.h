#pragma once
// The element entries of the open project's dialogue file (its DialoguePath).
#include "core/dialogue_helpers.h"

#include <string>

class CVarnholdProject;

namespace dialogue_helpers {

// The entry "elem<index>" of the routine's section.
dialogue_element ReadProjectElementAt(const CVarnholdProject& project, std::string routine, int index);
dialogue_element ReadProjectElement(const CVarnholdProject& project, std::string routine, std::string key);
void WriteProjectElement(const CVarnholdProject& project, std::string routine, std::string key,
                         dialogue_element element);

} // namespace dialogue_helpers
