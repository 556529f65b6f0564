/*
 * Moves the three dialogue options between the members and the project's settings file. Read and
 * Write must agree on key names and stored forms, so a change to one needs the same change in the
 * other.
 */
#include "ui/SpriteDialogueSettings.h"

#include "core/ini_functions.h"
#include "core/type_support.h"
#include "project/VarnholdProject.h"

namespace {
constexpr char kSection[] = "DIALOGUE";
}

bool SpriteDialogueSettings::Read()
{
    if (!m_project)
        return false;
    const std::string& file = m_project->EditorSettingsPath;
    ShowActualText = Ini::ReadBool(file, kSection, "ShowActualText", true);
    ShortTextLength = Types::dec_to_int(Ini::ReadString(file, kSection, "ShortTextLength", "50"));
    // Any non-zero number counts as true, so a stored "2" reads as true and is written back as
    // "1".
    ThrowOnBadSpriteAddr = Types::dec_to_int(Ini::ReadString(file, kSection, "ThrowOnBadSpriteAddr", "0")) != 0;
    return true;
}

bool SpriteDialogueSettings::Write()
{
    if (!m_project)
        return false;
    const std::string& file = m_project->EditorSettingsPath;
    return Ini::WriteBool(file, kSection, "ShowActualText", ShowActualText) &&
           Ini::WriteString(file, kSection, "ShortTextLength", Types::int_to_dec(ShortTextLength)) &&
           Ini::WriteString(file, kSection, "ThrowOnBadSpriteAddr", Types::int_to_dec(ThrowOnBadSpriteAddr ? 1 : 0));
}
