/*
 * Passes the text editor's requests on to the settings and label services and reduces their
 * answers to a plain flag or to label names. Each call reads through the project again, and
 * nothing is kept here between calls.
 */
#include "editors/text_items/TextEditorLinks.h"

#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "platform/ui/list_box.h"
#include "project/VarnholdProject.h"
#include "ui/TextEditorSettings.h"

namespace TextItems {

bool ReadShowActualText(CVarnholdProject& project)
{
    TextEditorSettings settings(&project);
    settings.Read();
    return settings.ShowActualText;
}

std::string LoadDialogueLabel(CVarnholdProject& project, int index)
{
    return Editorlabels::LoadDialogueLabel(project, index, false).name;
}

std::vector<std::string> LoadDialogueLabels(CVarnholdProject& project)
{
    std::vector<std::string> labels;
    for (auto& entry : Editorlabels::LoadDialogueLabels(project, false))
        labels.push_back(std::move(entry.name));
    return labels;
}

void EditDialogueLabel(CVarnholdProject& project, int index, Gui::ListBox& list)
{
    // Reads the label anew for the dialog instead of taking the text of the list item.
    std::string label = LoadDialogueLabel(project, index);
    EditLabelDialog(project, -1, label, Editorlabels::WriteDialogueLabel, index, &list, nullptr);
}

} // namespace TextItems
