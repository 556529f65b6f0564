// Cloning a project under a new name, and renaming a project's files from one title to another
// (also used after unzipping a project archive).
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

namespace {

// A project's own files are named after its title: "<title>." starts the name. A name that only
// holds the title somewhere inside ("MainQuest.txt") is someone else's and keeps it.
bool IsTitled(const std::string& name, const std::string& from)
{
    // Callers pass the title with its dot, so "Quest." matches "Quest.values" but not
    // "Quest2.values". An empty title matches nothing, as it would otherwise start any name.
    return !from.empty() && name.compare(0, from.size(), from) == 0;
}

std::string Retitled(const std::string& name, const std::string& from, const std::string& to)
{
    // Swaps the leading title and keeps the rest: "Old.values" with "Old." and "New." becomes
    // "New.values".
    return IsTitled(name, from) ? to + name.substr(from.size()) : name;
}

// Renames in the last element only: a folder above that happens to hold the old title keeps
// its name, so nothing is sent into another folder.
std::string ReplaceInFileName(const std::string& path, const std::string& from, const std::string& to)
{
    const std::string name = Paths::GetFileName(path);
    const std::string renamed = Retitled(name, from, to);
    if (renamed == name)
        return path;
    // Cutting by the name's length keeps the folder part exactly as it was written, separators
    // included.
    return path.substr(0, path.size() - name.size()) + renamed;
}

// Tells whether path is the folder or lies below it, after resolving links and dots. The weakly
// canonical form also works for a path whose last parts do not exist yet, as with a new clone's
// folder.
bool IsSameOrInside(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const auto inner = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const auto outer = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    // The comparison runs over whole path elements, not characters, so "/work/quest2" is not taken
    // to be inside "/work/quest".
    const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    // A folder written with a trailing separator ends in an empty element, which has no partner in
    // the inner path and must not count as a difference.
    return outerEnd == outer.end() || (std::next(outerEnd) == outer.end() && outerEnd->empty());
}

// The complete list of what a clone will write, built first so that RefuseReplacing can test it
// before CopyPlanned touches the disk.
struct CopyPlan {
    std::vector<std::pair<std::string, std::string>> files; // source and target paths
    std::vector<std::string> folders;                       // to create, parents first
    std::vector<std::string> top_files;                     // names copied directly into the target
};

// Lists what the copy of the folder into the target writes. Links and special files are left
// out: a project holds plain files.
void PlanCopy(const std::string& source, const std::string& target, CopyPlan& plan, bool top)
{
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(source, entries))
        throw std::runtime_error("Unable to list the folder " + source);
    // Added before the recursion below, which puts a parent ahead of its subfolders; CopyPlanned
    // creates them in this order.
    plan.folders.push_back(target);
    for (const auto& entry : entries) {
        const std::string from = Paths::Combine({source, entry.name});
        const std::string to = Paths::Combine({target, entry.name});
        if (entry.kind == Os::FileKind::Folder)
            PlanCopy(from, to, plan, false);
        else if (entry.kind == Os::FileKind::File) {
            plan.files.emplace_back(from, to);
            // Names are recorded for the top level alone, because titled files in subfolders are
            // copied but not renamed.
            if (top)
                plan.top_files.push_back(entry.name);
        } else
            TV_WARNING("CVarnholdProject::Clone", "Not copying " + from + ": it is not a plain file or folder.");
    }
}

// Refuses, before anything is written, a clone that would replace anything in the target: a file
// of the copy's, or the name one of its titled files gets.
void RefuseReplacing(const CopyPlan& plan, const std::string& target, const std::string& from, const std::string& to)
{
    std::set<std::string> names;
    auto refuse_existing = [](const std::string& path) {
        if (Os::KindNoFollow(path) != Os::FileKind::Missing)
            throw std::runtime_error("The clone would replace " + path +
                                     ", which is already there; nothing was copied.");
    };
    // Tests the names the files have right after copying; the names they get by renaming are
    // tested further down.
    for (const auto& file : plan.files)
        refuse_existing(file.second);
    // A folder that already exists is accepted and copied into; anything else under that name
    // refuses the clone.
    for (const auto& folder : plan.folders)
        if (const Os::FileKind kind = Os::KindNoFollow(folder);
            kind != Os::FileKind::Missing && kind != Os::FileKind::Folder)
            throw std::runtime_error("The clone would replace " + folder +
                                     ", which is already there; nothing was copied.");
    for (const auto& name : plan.top_files)
        names.insert(name);
    for (const auto& name : plan.top_files) {
        const std::string renamed = Retitled(name, from, to);
        if (renamed == name)
            continue;
        // If the source holds both "Old.values" and "New.values", a clone from Old to New would
        // copy both and then rename one onto the other. The disk test below can't see this, as
        // neither copy exists yet.
        if (names.count(renamed))
            throw std::runtime_error("The clone would rename " + name + " over its own " + renamed +
                                     "; nothing was copied.");
        refuse_existing(Paths::Combine({target, renamed}));
    }
}

// Folders come first so that the files have somewhere to go. The first failure throws and ends the
// copy; what was written before it stays in the target.
void CopyPlanned(const CopyPlan& plan)
{
    for (const auto& folder : plan.folders)
        if (!Os::CreateFolders(folder))
            throw std::runtime_error("Unable to create the folder " + folder);
    for (const auto& [from, to] : plan.files)
        if (!Os::CopyNewFile(from, to))
            throw std::runtime_error("Unable to copy " + from + " to " + to);
}

void LogCloneFailure(const std::string& from, const std::string& to, const char* what, const char* function)
{
    const std::string text = what != nullptr && *what != '\0' ? what : "Unknown exception";
    TV_ERROR(function, "Failed to clone project " + from + " to " + to + "\n        exception: " + text);
}

// Turns a failed settings write into an exception, so that RenameTitledFiles stops before it
// renames files.
void Write(bool written, const std::string& file, const char* section, const char* key)
{
    if (!written)
        throw std::runtime_error("Unable to write " + std::string(section) + " entry '" + key + "' to " + file);
}

} // namespace

// Plans, checks, copies and then renames, in that order. Exceptions from these steps are logged
// and answered with false; the open project's own paths are left as they are.
bool CVarnholdProject::Clone(const std::string& newProjectPath)
{
    const std::string fullNewPath = Paths::GetFullPath(newProjectPath);
    try {
        const std::string folder = Paths::GetDirectory(fullNewPath);
        // A copy into the project folder itself, or below it, would copy itself without end.
        if (IsSameOrInside(folder, ProjectFolder))
            throw std::runtime_error("The clone's folder " + folder + " is the project folder " + ProjectFolder +
                                     " or lies inside it.");
        const std::string oldTitle = Paths::GetFileTitle(ProjectPath);
        const std::string newTitle = Paths::GetFileTitle(fullNewPath);
        CopyPlan plan;
        PlanCopy(ProjectFolder, folder, plan, true);
        RefuseReplacing(plan, folder, oldTitle + ".", newTitle + ".");
        CopyPlanned(plan);
        // The copied project file still has its old name at this point, so that path is passed.
        // The list of top files limits the renaming to what this copy brought, leaving alone
        // titled files that were in the target before.
        return RenameTitledFiles(folder, Paths::Combine({folder, Paths::GetFileName(ProjectPath)}), oldTitle, newTitle,
                                 &plan.top_files);
    } catch (const std::exception& e) {
        LogCloneFailure(ProjectPath, fullNewPath, e.what(), "CVarnholdProject::Clone");
    }
    return false;
}

bool CVarnholdProject::RenameProjectFiles(const std::string& folder, const std::string& projectFile,
                                          const std::string& oldTitle, const std::string& newTitle)
{
    return RenameTitledFiles(folder, projectFile, oldTitle, newTitle, nullptr);
}

// Gives a folder's files a new title and updates the project file to match. With only set, just
// those names are considered; with null, the plain files directly in the folder are listed.
bool CVarnholdProject::RenameTitledFiles(const std::string& folder, const std::string& projectFile,
                                         const std::string& oldTitle, const std::string& newTitle,
                                         const std::vector<std::string>* only)
{
    try {
        const std::string from = oldTitle + ".";
        const std::string to = newTitle + ".";

        // Every rename is known, and refused when it would replace a file, before anything changes.
        std::vector<std::string> names;
        if (only) {
            names = *only;
        } else {
            std::vector<Os::FolderEntry> entries;
            if (!Os::ListFolder(folder, entries))
                throw std::runtime_error("Unable to list the folder " + folder);
            for (const auto& entry : entries)
                if (entry.kind == Os::FileKind::File)
                    names.push_back(entry.name);
        }
        std::vector<std::pair<std::string, std::string>> renames;
        for (const auto& name : names) {
            // With equal titles each target would be its own source, already there, and the test
            // below would refuse it.
            if (!IsTitled(name, from) || from == to)
                continue;
            const std::string source = Paths::Combine({folder, name});
            const std::string target = Paths::Combine({folder, Retitled(name, from, to)});
            // A target counts as taken even if that file is itself due to be renamed. Two sources
            // can't share a target, since they differ after the common title.
            if (Os::KindNoFollow(target) != Os::FileKind::Missing)
                throw std::runtime_error("Unable to rename " + source + " to " + target +
                                         ": that file is already there");
            renames.emplace_back(source, target);
        }

        // The entries are written while the project file still has its old name; the renames at
        // the end may move it, and projectFile would then point to nothing.
        Write(Ini::WriteString(projectFile, "PROJECT", "name", newTitle), projectFile, "PROJECT", "name");

        static constexpr std::pair<const char*, const char*> keys[] = {
            {"PROJECT", "revert"}, {"PROJECT", "workrom"},      {"FILES", "values"}, {"FILES", "revertvals"},
            {"FILES", "strings"},  {"FILES", "editorsettings"}, {"FILES", "nespal"}, {"FILES", "stdtable"},
            {"FILES", "dtetable"}, {"FILES", "dialogue"},
        };
        for (const auto& [section, key] : keys) {
            const std::string stored = Ini::ReadString(projectFile, section, key, "");
            // An entry whose file name does not start with the old title stays as it is, so a
            // shared table keeps its name.
            const std::string renamed = ReplaceInFileName(stored, from, to);
            if (stored.empty() || renamed == stored)
                continue;
            Write(Ini::WriteString(projectFile, section, key, renamed), projectFile, section, key);
        }

        // Handled apart from the keys above because this place is stored with folder codes, which
        // the two IniRefDir calls deal with.
        SetIniRefDir(projectFile, "publish", ReplaceInFileName(GetIniRefDir(projectFile, "publish"), from, to));

        // A failure here leaves the earlier renames and the updated entries in place.
        for (const auto& [source, target] : renames)
            if (!Os::RenameNoReplace(source, target))
                throw std::runtime_error("Unable to rename " + source + " to " + target);
        return true;
    } catch (const std::exception& e) {
        LogCloneFailure(folder, projectFile, e.what(), "CVarnholdProject::RenameProjectFiles");
    }
    return false;
}
