// The project file members of CVarnholdProject: reading and writing the sections PROJECT,
// FILES, REF and SETTINGS.
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/type_support.h"
#include "project/project_file_keys.h"
#include "project/ref_paths.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

using namespace ProjectFileKeys;

// Checked before the file is touched, so a mistyped key fails at once instead of reading as an
// empty value or leaving a stray entry. The exception is invalid_argument, a logic_error, while a
// failed write or a refused path is a runtime_error.
void RequireKey(const std::set<std::string>& keys, const std::string& key, const char* function)
{
    if (keys.count(key) != 0)
        return;
    const std::string message = std::string("can't call ") + function + " with key " + key;
    TV_ERROR(function, message);
    throw std::invalid_argument(message);
}

// The folder of a project file, also when it was named relative to the current folder (a
// project opened from the command line).
std::string FolderOf(const std::string& projectFile)
{
    return Paths::GetDirectory(Paths::GetFullPath(projectFile));
}

// A write the project cannot do without: a failure (a read-only project file, a full disk)
// must not pass for a saved project.
void Write(bool written, const std::string& projectFile, const char* section, const std::string& key,
           const char* function)
{
    if (written)
        return;
    const std::string message =
        "Unable to write " + std::string(section) + " entry '" + key + "' to the project file " + projectFile;
    ErrorLines::Throw<std::runtime_error>(function, message);
}

// Compares whole path components after links and ".." are resolved: with the root /p/game,
// /p/game/a.ini is inside, while /p/game2/a.ini is not, although its text starts the same. A path
// that can't be resolved counts as outside.
bool LiesInside(const std::string& path, const std::string& folder)
{
    std::error_code error;
    // weakly_canonical resolves the part that exists and accepts a missing tail, so a file that is
    // not there yet can still be checked.
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const auto root = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    if (error)
        return false;
    // The four-iterator form stops at the end of the shorter path. A target above the root then
    // leaves root components over, and the result is false.
    const auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return mismatch.first == root.end();
}

// A project's own file: only the stored value's file name counts, joined to the project
// folder. A name that climbs out of the folder, or a link that points out of it, is refused:
// a project from someone else's archive must not make the program read or write elsewhere.
std::string ProjectOwnFile(const std::string& projectFile, const char* section, const std::string& key,
                           const std::string& stored, const char* function)
{
    const std::string name = Paths::GetFileName(stored);
    // An absent entry gives an empty path and no exception; the caller decides whether that file
    // is required.
    if (name.empty())
        return {};
    const std::string folder = FolderOf(projectFile);
    const std::string path = Paths::Combine({folder, name});
    // "." needs its own test, because it resolves to the folder itself, which LiesInside accepts.
    if (name == "." || name == ".." || !LiesInside(path, folder)) {
        const std::string message = std::string("The project file's ") + section + " entry '" + key + "' ('" + stored +
                                    "') leads outside the project folder " + folder + " and is refused.";
        ErrorLines::Throw<std::runtime_error>(function, message);
    }
    return path;
}

} // namespace

int CVarnholdProject::ReadProjectVersion(const std::string& projectFile)
{
    // -1 marks a project file without a version entry, distinct from a stored 0.
    const std::string text = Ini::ReadString(projectFile, PROJECT, "version", "");
    if (text.empty())
        return -1;
    return Types::dec_to_int(text);
}

void CVarnholdProject::WriteProjectVersion(const std::string& projectFile, int version)
{
    Write(Ini::WriteString(projectFile, PROJECT, "version", std::to_string(version)), projectFile, PROJECT, "version",
          "CVarnholdProject::WriteProjectVersion");
}

// The key must be one of FilesKeys. The stored value then passes ProjectOwnFile, so an entry that
// leads outside the folder throws and an absent one gives an empty path.
std::string CVarnholdProject::GetIniFilePath(const std::string& projectFile, const std::string& key)
{
    RequireKey(FilesKeys(), key, "CVarnholdProject::GetIniFilePath");
    return ProjectOwnFile(projectFile, FILES, key, Ini::ReadString(projectFile, FILES, key, ""),
                          "CVarnholdProject::GetIniFilePath");
}

std::string CVarnholdProject::GetIniFilePath(const std::string& key) const
{
    return GetIniFilePath(ProjectPath, key);
}

void CVarnholdProject::SetIniFilePath(const std::string& projectFile, const std::string& key, const std::string& value)
{
    RequireKey(FilesKeys(), key, "CVarnholdProject::SetIniFilePath");
    // Only a bare file name is accepted: maps/values.ini differs from its file name values.ini and
    // is rejected. ProjectOwnFile drops the folder part on reading, so a stored one would lead to
    // another file than the caller meant.
    if (Paths::GetFileName(value) != value || value == "." || value == "..") {
        const std::string message = "FILES paths must be relative paths, " + value + " is not relative";
        TV_ERROR("CVarnholdProject::SetIniFilePath", message);
        throw std::invalid_argument(message);
    }
    Write(Ini::WriteString(projectFile, FILES, key, value), projectFile, FILES, key,
          "CVarnholdProject::SetIniFilePath");
}

std::string CVarnholdProject::GetIniRefDir(const std::string& projectFile, const std::string& key)
{
    RequireKey(RefKeys(), key, "CVarnholdProject::GetIniRefDir");
    // Reading and writing hand the same absolute folder to ResolveRefPath and EncodeRefPath; with
    // different bases a stored path could resolve to another place. Unlike the FILES entries,
    // these paths do not pass through ProjectOwnFile.
    return ResolveRefPath(Ini::ReadString(projectFile, REF, key, ""), FolderOf(projectFile));
}

std::string CVarnholdProject::GetIniRefDir(const std::string& key) const
{
    return GetIniRefDir(ProjectPath, key);
}

void CVarnholdProject::SetIniRefDir(const std::string& projectFile, const std::string& key, const std::string& path)
{
    RequireKey(RefKeys(), key, "CVarnholdProject::SetIniRefDir");
    Write(Ini::WriteString(projectFile, REF, key, EncodeRefPath(path, FolderOf(projectFile))), projectFile, REF, key,
          "CVarnholdProject::SetIniRefDir");
}

void CVarnholdProject::SetIniRefDir(const std::string& key, const std::string& path) const
{
    SetIniRefDir(ProjectPath, key, path);
}

// Collects problems in one text instead of stopping at the first; success means that the text
// stayed empty. The members are assigned even when the result is false, so a caller must test it
// before relying on them.
pair_result<std::string> CVarnholdProject::LoadProject(const std::string& projectFile)
{
    // Set before anything else: ownFile and the one-argument GetIniRefDir read through
    // ProjectPath, and the type decides below whether asmdll is read.
    ProjectPath = Paths::GetFullPath(projectFile);
    ProjectFolder = Paths::GetDirectory(ProjectPath);
    ProjectTypeName = Ini::ReadString(ProjectPath, PROJECT, "type", "");
    ProjectTypeId = ParseProjectType(ProjectTypeName);
    ProjectName = Ini::ReadString(ProjectPath, PROJECT, "name", "");

    std::string refused;
    std::set<std::string> refusedKeys;
    // One refused entry must not end the load: its text goes into the message, its path becomes
    // empty, and its key is remembered so that the existence check does not report it a second
    // time.
    const auto ownFile = [&](const char* section, const char* key) -> std::string {
        try {
            return ProjectOwnFile(ProjectPath, section, key, Ini::ReadString(ProjectPath, section, key, ""),
                                  "CVarnholdProject::LoadProject");
        } catch (const std::runtime_error& e) {
            refused += e.what();
            refused += '\n';
            refusedKeys.insert(key);
            return {};
        }
    };
    RevertPath = ownFile(PROJECT, "revert");
    // workrom is not in the mustExist list below, so a refused entry fails the load but a file
    // that does not exist does not.
    WorkRomPath = ownFile(PROJECT, "workrom");
    ValuesPath = ownFile(FILES, "values");
    RevertValuesPath = ownFile(FILES, "revertvals");
    StringsPath = ownFile(FILES, "strings");
    EditorSettingsPath = ownFile(FILES, "editorsettings");
    PalettePath = ownFile(FILES, "nespal");
    StdTablePath = ownFile(FILES, "stdtable");
    DteTablePath = ownFile(FILES, "dtetable");
    DialoguePath = ownFile(FILES, "dialogue");

    PublishPath = GetIniRefDir("publish");
    AdditionalModulesFolder = GetIniRefDir("addlmodpath");
    // Other project types get an empty path whatever the file says, and SaveRefPaths leaves their
    // asmdll entry alone.
    AsmDllPath = ProjectTypeId == ProjectType::Asm ? GetIniRefDir("asmdll") : std::string();

    std::string message;
    if (ProjectTypeId != ProjectType::Rom && ProjectTypeId != ProjectType::Asm)
        message += "Project type '" + ProjectTypeName + "' is invalid\n";
    message += refused;
    // Apart from "Project", the labels must match the keys given to ownFile, since refusedKeys is
    // searched by label. With revertvals refused, only the refusal is reported, not also a missing
    // file with an empty name.
    const std::pair<const char*, const std::string*> mustExist[] = {
        {"Project", &ProjectPath},         {"revert", &RevertPath},     {"values", &ValuesPath},
        {"revertvals", &RevertValuesPath}, {"strings", &StringsPath},   {"editorsettings", &EditorSettingsPath},
        {"nespal", &PalettePath},          {"stdtable", &StdTablePath}, {"dtetable", &DteTablePath},
        {"dialogue", &DialoguePath},
    };
    for (const auto& [label, path] : mustExist) {
        if (refusedKeys.count(label) == 0 && !Paths::FileExists(*path))
            message += "Can't find '" + std::string(label) + "' file '" + *path + "'\n";
    }
    return pair_result<std::string>(message.empty(), message);
}

// Turns exceptions into false and an error line. The entries are written one by one without
// rollback: if addlmodpath fails, the new publish value is already in the file.
bool CVarnholdProject::SaveRefPaths()
{
    try {
        SetIniRefDir("publish", PublishPath);
        SetIniRefDir("addlmodpath", AdditionalModulesFolder);
        if (ProjectTypeId == ProjectType::Asm)
            SetIniRefDir("asmdll", AsmDllPath);
        return true;
    } catch (const std::exception& e) {
        TV_ERROR("CVarnholdProject::SaveRefPaths",
                 std::string("Unable to save refpaths due to an exception: ") + e.what());
    } catch (...) {
        TV_ERROR("CVarnholdProject::SaveRefPaths", "Unable to save refpaths due to an unexpected exception");
    }
    return false;
}

void CVarnholdProject::LoadSettings()
{
    const std::string& file = ProjectPath;
    // The current member is the default for its key, so an absent entry leaves the setting as it
    // is.
    SuppressWarnOnAssemblyMismatch =
        Ini::ReadBool(file, SETTINGS, "SuppressWarnOnAssemblyMismatch", SuppressWarnOnAssemblyMismatch);

    const std::vector<bool> textView = Ini::ReadBoolVec(file, SETTINGS, "TextViewInDTE", {});
    if (!textView.empty())
        TextViewInDTE = textView;
    // A shorter list is filled up by position: with one stored entry, the defaults are added from
    // index 1 on. A longer list is kept whole.
    while (TextViewInDTE.size() < TEXTVIEW_COUNT)
        TextViewInDTE.push_back(DefaultTextViewInDTE(TextViewInDTE.size()));

    ShowLastClick = Ini::ReadBool(file, SETTINGS, "ShowLastClick", ShowLastClick);
    DrawDomainGrid = Ini::ReadBool(file, SETTINGS, "DrawDomainGrid", DrawDomainGrid);

    const std::string tint = Ini::ReadString(file, SETTINGS, "TintVariant", std::to_string(TintVariant));
    // Only the low byte is kept, so a stored 300 becomes 44 (300 - 256).
    TintVariant = static_cast<std::uint8_t>(static_cast<unsigned>(Types::dec_to_int(tint)) & 0xFFu);

    // Arrays of another length are ignored: the settings in memory stay.
    const std::vector<unsigned char> tintTiles = Ini::ReadByteVec(file, SETTINGS, "TintTiles", {});
    if (tintTiles.size() == TintTiles.size())
        std::copy(tintTiles.begin(), tintTiles.end(), TintTiles.begin());
    const std::vector<unsigned char> smartTools = Ini::ReadByteVec(file, SETTINGS, "SmartTools", {});
    if (smartTools.size() == SmartTools.size())
        std::copy(smartTools.begin(), smartTools.end(), SmartTools.begin());
}

void CVarnholdProject::SaveSettings()
{
    const std::string& file = ProjectPath;
    // Write throws at the first failed entry, so the entries before it are already stored and
    // those after it are not attempted.
    const auto save = [&](const char* key, bool written) {
        Write(written, file, SETTINGS, key, "CVarnholdProject::SaveSettings");
    };
    save("SuppressWarnOnAssemblyMismatch",
         Ini::WriteBool(file, SETTINGS, "SuppressWarnOnAssemblyMismatch", SuppressWarnOnAssemblyMismatch));
    save("TextViewInDTE", Ini::WriteBoolVec(file, SETTINGS, "TextViewInDTE", TextViewInDTE));
    save("ShowLastClick", Ini::WriteBool(file, SETTINGS, "ShowLastClick", ShowLastClick));
    save("DrawDomainGrid", Ini::WriteBool(file, SETTINGS, "DrawDomainGrid", DrawDomainGrid));
    // to_string takes the byte as an int and writes its digits, not a character; LoadSettings
    // parses the number back.
    save("TintVariant", Ini::WriteString(file, SETTINGS, "TintVariant", std::to_string(TintVariant)));
    save("TintTiles", Ini::WriteByteVec(file, SETTINGS, "TintTiles",
                                        std::vector<unsigned char>(TintTiles.begin(), TintTiles.end())));
    save("SmartTools", Ini::WriteByteVec(file, SETTINGS, "SmartTools",
                                         std::vector<unsigned char>(SmartTools.begin(), SmartTools.end())));
}
