/*
 * Loads and stores three enemy-editor options in the file at the project's EditorSettingsPath,
 * with Read and Write sharing one section name and the same key spellings.
 */
#include "ui/EnemyEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

namespace {

constexpr const char* kSection = "ENEMIES";

} // namespace

bool EnemyEditorSettings::Read()
{
    if (!m_proj)
        return false;
    const std::string& file = m_proj->EditorSettingsPath;
    // These defaults repeat the header's member initialisers; keep the two in step.
    Byte15AsFlags = Ini::ReadBool(file, kSection, "Byte15AsFlags", false);
    Byte15Name = Ini::ReadString(file, kSection, "Byte $0E Name", "Attack Elm");
    ViewUsage = Ini::ReadBool(file, kSection, "ViewUsage", true);
    return true;
}

bool EnemyEditorSettings::Write()
{
    if (!m_proj)
        return false;
    const std::string& file = m_proj->EditorSettingsPath;
    // The && chain stops at the first failure, so earlier keys stay written and later ones are not
    // tried.
    return Ini::WriteBool(file, kSection, "Byte15AsFlags", Byte15AsFlags) &&
           Ini::WriteString(file, kSection, "Byte $0E Name", Byte15Name) &&
           Ini::WriteBool(file, kSection, "ViewUsage", ViewUsage);
}
