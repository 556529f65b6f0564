/*
 * Loads the one option; without a project, Byte7Name keeps its current value.
 */
#include "ui/MagicEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

bool MagicEditorSettings::Read()
{
    if (!m_proj)
        return false;
    Byte7Name = Ini::ReadString(m_proj->EditorSettingsPath, "MAGIC", "Byte7Name", "Byte 7");
    return true;
}
