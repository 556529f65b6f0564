/*
 * Turns the "EDITOR-" sections of the file at IniPath into editor records and back. Reading goes
 * through ReadEditorSection, which looks a name up in the built-in table or asks the module that
 * DecodeModulePath locates. Writing changes a loaded IniFile and reaches the disk in one Save.
 * IniPath and the folder members must be set before use, because the folders give the stored codes
 * their meaning.
 */
#include "shell/EditorSettingsStore.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/IniFile.h"

#include <stdexcept>

namespace {

constexpr std::string_view kPrefix = "EDITOR-";

bool IsEditorSection(const std::string& section)
{
    return section.compare(0, kPrefix.size(), kPrefix) == 0;
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A record made here rather than by a module: hidden unless it can be started.
Editors2::sEditorInfo Checked(const Editors2::sEditorInfo& info)
{
    // The sEditorEntry constructor works out valid from modulepath and ToEditorInfo returns it as
    // the flag, so the flag passed in has no effect.
    return Editors2::sEditorEntry(info).ToEditorInfo();
}

} // namespace

EditorSettingsStore::EditorSettingsStore() : ProgramFolder(Paths::GetProgramFolder()) {}

// A section without a name gives no record. A name whose built-in or module cannot be found still
// gives one, with "--" before its display name and the reason as its description.
std::vector<Editors2::sEditorInfo> EditorSettingsStore::ReadEditorSection(const std::string& section) const
{
    const std::string name = Ini::ReadString(IniPath, section, "name", "");
    if (name.empty())
        return {};
    const std::string stored = Ini::ReadString(IniPath, section, "modulepath", "");
    if (stored == Editors2::kBuiltin) {
        for (const auto& info : Editors2::GetBuiltinEditorInfos())
            if (info.name == name)
                return {Checked(info)};
        return {Checked({false, name, "--" + name, "Missing", "Default editor not found"})};
    }
    const std::string path = DecodeModulePath(stored);
    // The module is loaded only if its file exists. Its reply decides the result, so the list can
    // still be empty.
    if (Paths::FileExists(path))
        return Editors2::GetModuleEditorInfo(path, name);
    return {Checked({false, name, "--" + name, path, "Module not found"})};
}

std::vector<Editors2::sEditorInfo> EditorSettingsStore::ReadEditors() const
{
    std::vector<Editors2::sEditorInfo> editors;
    for (const auto& section : Ini::GetSectionNames(IniPath))
        if (IsEditorSection(section))
            for (auto& info : ReadEditorSection(section))
                editors.push_back(std::move(info));
    return editors;
}

std::vector<Editors2::sEditorInfo> EditorSettingsStore::ReadEditor(const std::string& editorName) const
{
    // WriteEditors derives section names with the same function, so a saved editor is found again
    // by its name.
    auto editors = ReadEditorSection(Editors2::GetEditorSectionName(editorName));
    if (editors.size() > 1)
        editors.resize(1);
    return editors;
}

bool EditorSettingsStore::WriteEditors(const std::vector<Editors2::sEditorInfo>& editors) const
{
    const char* function = "EditorSettingsStore::WriteEditors";
    if (IniPath.empty()) {
        TV_ERROR(function, "the project names no editor settings file; the editor list was not saved");
        return false;
    }
    // All changes go to this loaded copy, so a return or an exception before Save leaves the file
    // as it was.
    IniFile ini = IniFile::Load(IniPath);
    // The old sections go first; otherwise an editor that was dropped or is no longer flagged
    // would survive the rewrite.
    for (const auto& section : ini.SectionNames())
        if (IsEditorSection(section))
            ini.DeleteSection(section);
    for (const auto& editor : editors) {
        if (!editor.flag)
            continue;
        const std::string section = Editors2::GetEditorSectionName(editor.name);
        IniStatus status = ini.SetValue(section, "name", editor.name);
        if (status)
            status = ini.SetValue(section, "modulepath", EncodeModulePath(editor.modulepath));
        if (!status) {
            TV_ERROR(function, "can't write the editor '" + editor.name + "' to " + IniPath + ": " + status.message);
            return false;
        }
    }
    if (IniStatus status = ini.Save(); !status) {
        TV_ERROR(function, "can't save the editor list to " + IniPath + ": " + status.message);
        return false;
    }
    return true;
}

std::string EditorSettingsStore::EncodeModulePath(const std::string& path) const
{
    // Folders compare exactly: two folders whose names differ only in letter case are two here.
    const std::string folder = Paths::GetDirectory(path);
    // The first match wins, so a folder that is both program and project folder gives "*app". With
    // ProgramFolder "/opt/t/", the path "/opt/t/x.so" has the folder "/opt/t", equal once the
    // separator is stripped, and becomes "*app/x.so".
    const std::pair<const std::string*, const char*> places[] = {
        {&ProgramFolder, "*app"}, {&ProjectFolder, "*project"}, {&AdditionalModulesFolder, "*projadd"}};
    // An unset folder must not match, or a path without a directory part could be taken to lie in
    // it.
    for (const auto& [place, code] : places)
        if (!place->empty() && folder == Paths::StripTrailingSeparator(*place))
            return Paths::Combine({code, Paths::GetFileName(path)});
    if (StartsWith(path, Editors2::kExcluded))
        throw std::invalid_argument(std::string(Editors2::kExcluded) + " cannot encode to a module path");
    // "*builtin" has to come through unchanged, since ReadEditorSection compares the stored text
    // with it.
    return path;
}

std::string EditorSettingsStore::DecodeModulePath(const std::string& stored) const
{
    const std::pair<const char*, const std::string*> places[] = {
        {"*app", &ProgramFolder}, {"*project", &ProjectFolder}, {"*projadd", &AdditionalModulesFolder}};
    // Only the file name after the code is used: "*project/x.so" with ProjectFolder "/p" becomes
    // "/p/x.so". "*project" and "*projadd" differ at the sixth character, so neither prefix
    // catches the other.
    for (const auto& [code, place] : places)
        if (StartsWith(stored, code))
            return Paths::Combine({*place, Paths::GetFileName(stored)});
    if (StartsWith(stored, Editors2::kExcluded))
        throw std::invalid_argument(std::string(Editors2::kExcluded) + " cannot decode from a module path");
    return stored;
}
