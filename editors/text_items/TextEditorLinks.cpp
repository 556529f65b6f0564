#include "editors/text_items/TextEditorLinks.h"

#include "core/ini_functions.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"

namespace TextItems {

bool ReadShowActualText(CVarnholdProject& project)
{
    return Ini::ReadBool(project.EditorSettingsPath, "TEXT", "ShowActualText", true);
}

std::string LoadDialogueLabel(CVarnholdProject& project, int index)
{
    return Ini::ReadString(project.StringsPath, "DIALOGUELABELS", std::to_string(index), "");
}

void EditDialogueLabel(CVarnholdProject& project, int index, Gui::ListBox& list)
{
    (void)project, (void)index, (void)list;
    Gui::Prompts::MessageBox("Renaming labels is not part of this build yet.", MB_OK | MB_ICONINFORMATION);
}

} // namespace TextItems
