/*
 * Moves the classes editor's seven switches between memory and the project's ini file. Read and
 * Write use the same section and key names, so a key renamed in one must be renamed in the other.
 * Both need a project and touch nothing without one.
 */
#include "ui/ClassesEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"

#include <utility>

namespace {

constexpr const char* kSection = "Classes";

} // namespace

bool ClassesEditorSettings::Read()
{
    if (!m_proj)
        return false;
    const std::string& file = m_proj->EditorSettingsPath;
    IgnoreHoldMP1 = Ini::ReadBool(file, kSection, "IgnoreHoldMP1", false);
    IgnoreHoldMP2 = Ini::ReadBool(file, kSection, "IgnoreHoldMP2", false);
    IgnoreCapMP1 = Ini::ReadBool(file, kSection, "IgnoreCapMP1", false);
    IgnoreCapMP2 = Ini::ReadBool(file, kSection, "IgnoreCapMP2", false);
    IgnoreMPRange = Ini::ReadBool(file, kSection, "IgnoreMPRange", false);
    IgnoreBBMA1 = Ini::ReadBool(file, kSection, "IgnoreBBMA1", false);
    IgnoreBBMA2 = Ini::ReadBool(file, kSection, "IgnoreBBMA2", false);
    return true;
}

bool ClassesEditorSettings::Write()
{
    if (!m_proj)
        return false;
    const std::string& file = m_proj->EditorSettingsPath;
    const std::pair<const char*, bool> keys[] = {
        {"IgnoreHoldMP1", IgnoreHoldMP1}, {"IgnoreHoldMP2", IgnoreHoldMP2}, {"IgnoreCapMP1", IgnoreCapMP1},
        {"IgnoreCapMP2", IgnoreCapMP2},   {"IgnoreMPRange", IgnoreMPRange}, {"IgnoreBBMA1", IgnoreBBMA1},
        {"IgnoreBBMA2", IgnoreBBMA2},
    };
    // The first failure ends the loop, and nothing is rolled back: if the fifth key,
    // IgnoreMPRange, fails, the four before it are already written and the last two keep their old
    // values in the file.
    for (const auto& [key, value] : keys)
        if (!Ini::WriteBool(file, kSection, key, value))
            return false;
    return true;
}
