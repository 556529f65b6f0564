/*
 * Loads the battle editor's option from the project's ini file; a missing key gives true.
 */
#include "ui/BattleEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

bool BattleEditorSettings::Read()
{
    if (!m_proj)
        return false;
    ViewUsage = Ini::ReadBool(m_proj->EditorSettingsPath, "BATTLE", "ViewUsage", true);
    return true;
}
