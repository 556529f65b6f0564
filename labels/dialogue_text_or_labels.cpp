// The dialogue list the sprite-dialogue editor's settings choose: texts or labels.
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"

#include "ui/SpriteDialogueSettings.h"

// Read has to run before the two settings are used. They are taken afresh at each call, so a
// changed setting shows in the next list.
Editorlabels::Entries LoadDialogueTextOrLabels(CVarnholdProject& project, bool showIndex)
{
    SpriteDialogueSettings settings(&project);
    settings.Read();
    if (settings.ShowActualText)
        return Ingametext::LoadTruncatedDialogueEntries(project, settings.ShortTextLength, showIndex);
    return Editorlabels::LoadDialogueLabels(project, showIndex);
}

// Makes the same choice from the same settings as the list form, so an entry fetched alone is of
// the same kind as the list's rows.
datanode<int> LoadDialogueTextOrLabel(CVarnholdProject& project, int index, bool showIndex)
{
    SpriteDialogueSettings settings(&project);
    settings.Read();
    if (settings.ShowActualText)
        return Ingametext::LoadTruncatedDialogueEntry(project, index, settings.ShortTextLength, showIndex);
    return Editorlabels::LoadDialogueLabel(project, index, showIndex);
}
