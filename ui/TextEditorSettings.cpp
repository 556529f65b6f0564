/*
 * Loads the one option; without a project, ShowActualText keeps its current value.
 */
#include "ui/TextEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

bool TextEditorSettings::Read()
{
    if (!m_proj)
        return false;
    ShowActualText = Ini::ReadBool(m_proj->EditorSettingsPath, "TEXT", "ShowActualText", true);
    return true;
}
