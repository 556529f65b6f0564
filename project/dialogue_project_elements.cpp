/*
 * Binds the dialogue element functions to one project by passing its DialoguePath as the file; the
 * reading, writing and key building stay in the core helpers.
 */
#include "project/dialogue_project_elements.h"

#include "project/VarnholdProject.h"

#include <utility>

namespace dialogue_helpers {

dialogue_element ReadProjectElementAt(const CVarnholdProject& project, std::string routine, int index)
{
    // Differs from ReadProjectElement only in building the key from the index first.
    return ReadElement(project.DialoguePath, std::move(routine), ElementKey(index));
}

dialogue_element ReadProjectElement(const CVarnholdProject& project, std::string routine, std::string key)
{
    return ReadElement(project.DialoguePath, std::move(routine), std::move(key));
}

void WriteProjectElement(const CVarnholdProject& project, std::string routine, std::string key,
                         dialogue_element element)
{
    WriteElement(project.DialoguePath, std::move(routine), std::move(key), std::move(element));
}

} // namespace dialogue_helpers
