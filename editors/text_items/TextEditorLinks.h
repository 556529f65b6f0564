#pragma once
// What the text editor takes from the label and editor-settings services: the [TEXT] setting
// that chooses texts or labels for the dialogue list, the dialogue labels, and the rename of one.
#include <string>
#include <vector>

class CVarnholdProject;
namespace Gui {
class ListBox;
}

namespace TextItems {

// [TEXT] ShowActualText of the project's editor settings, true when unset.
bool ReadShowActualText(CVarnholdProject& project);
// DIALOGUELABELS label index, without the index prefix.
std::string LoadDialogueLabel(CVarnholdProject& project, int index);
// Every DIALOGUELABELS label in one read, as many as the group's count.
std::vector<std::string> LoadDialogueLabels(CVarnholdProject& project);
// Asks for a new text of dialogue label index; on OK writes it and shows it at item index of the list.
void EditDialogueLabel(CVarnholdProject& project, int index, Gui::ListBox& list);

} // namespace TextItems
