// Cloning a project under a new name, and renaming a project's files from one title to another
// (also used after unzipping a project archive).
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
  if (from.empty())
    return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Replaces in the last element only: a folder above that happens to hold the old title keeps
// its name, so nothing is sent into another folder.
std::string ReplaceInFileName(const std::string& path, const std::string& from, const std::string& to)
{
  const std::string name = Paths::GetFileName(path);
  const std::string renamed = ReplaceAll(name, from, to);
  if (renamed == name)
    return path;
  return path.substr(0, path.size() - name.size()) + renamed;
}

bool IsSameOrInside(const std::string& path, const std::string& folder)
{
  std::error_code error;
  const auto inner = std::filesystem::weakly_canonical(path, error);
  if (error)
    return false;
  const auto outer = std::filesystem::weakly_canonical(folder, error);
  if (error)
    return false;
  const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end() || (std::next(outerEnd) == outer.end() && outerEnd->empty());
}

// Copies the folder's files and subfolders into the target, overwriting files already there.
// Links and special files are left out: a project holds plain files.
void CopyFolder(const std::string& source, const std::string& target)
{
  if (!Os::CreateFolders(target))
    throw std::runtime_error("Unable to create the folder " + target);
  std::vector<Os::FolderEntry> entries;
  if (!Os::ListFolder(source, entries))
    throw std::runtime_error("Unable to list the folder " + source);
  for (const auto& entry : entries) {
    const std::string from = Paths::Combine({source, entry.name});
    const std::string to = Paths::Combine({target, entry.name});
    if (entry.kind == Os::FileKind::Folder)
      CopyFolder(from, to);
    else if (entry.kind == Os::FileKind::File) {
      if (!Paths::FileCopy(from, to))
        throw std::runtime_error("Unable to copy " + from + " to " + to);
    }
    else
      TV_WARNING("CVarnholdProject::Clone", "Not copying " + from + ": it is not a plain file or folder.");
  }
}

void LogCloneFailure(const std::string& from, const std::string& to, const char* what, const char* function)
{
  const std::string text = what != nullptr && *what != '\0' ? what : "Unknown exception";
  TV_ERROR(function, "Failed to clone project " + from + " to " + to + "\n        exception: " + text);
}

void Write(bool written, const std::string& file, const char* section, const char* key)
{
  if (!written)
    throw std::runtime_error("Unable to write " + std::string(section) + " entry '" + key + "' to " + file);
}

} // namespace

bool CVarnholdProject::Clone(const std::string& newProjectPath)
{
  const std::string fullNewPath = Paths::GetFullPath(newProjectPath);
  try {
    const std::string folder = Paths::GetDirectory(fullNewPath);
    // A copy into the project folder itself, or below it, would copy itself without end.
    if (IsSameOrInside(folder, ProjectFolder))
      throw std::runtime_error("The clone's folder " + folder + " is the project folder " + ProjectFolder +
                               " or lies inside it.");
    CopyFolder(ProjectFolder, folder);
    const std::string oldTitle = Paths::GetFileTitle(ProjectPath);
    const std::string newTitle = Paths::GetFileTitle(fullNewPath);
    return RenameProjectFiles(folder, Paths::Combine({folder, Paths::GetFileName(ProjectPath)}), oldTitle,
                              newTitle);
  }
  catch (const std::exception& e) {
    LogCloneFailure(ProjectPath, fullNewPath, e.what(), "CVarnholdProject::Clone");
  }
  return false;
}

bool CVarnholdProject::RenameProjectFiles(const std::string& folder, const std::string& projectFile,
                                          const std::string& oldTitle, const std::string& newTitle)
{
  try {
    const std::string from = oldTitle + ".";
    const std::string to = newTitle + ".";
    Write(Ini::WriteString(projectFile, "PROJECT", "name", newTitle), projectFile, "PROJECT", "name");

    static constexpr std::pair<const char*, const char*> keys[] = {
        {"PROJECT", "revert"},     {"PROJECT", "workrom"},       {"FILES", "values"},
        {"FILES", "revertvals"},   {"FILES", "strings"},         {"FILES", "editorsettings"},
        {"FILES", "nespal"},       {"FILES", "stdtable"},        {"FILES", "dtetable"},
        {"FILES", "dialogue"},
    };
    for (const auto& [section, key] : keys) {
      const std::string stored = Ini::ReadString(projectFile, section, key, "");
      if (stored.empty() || stored.find(from) == std::string::npos)
        continue;
      Write(Ini::WriteString(projectFile, section, key, ReplaceInFileName(stored, from, to)), projectFile, section,
            key);
    }

    SetIniRefDir(projectFile, "publish", ReplaceInFileName(GetIniRefDir(projectFile, "publish"), from, to));

    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
      throw std::runtime_error("Unable to list the folder " + folder);
    for (const auto& entry : entries) {
      if (entry.kind != Os::FileKind::File || entry.name.find(from) == std::string::npos)
        continue;
      const std::string source = Paths::Combine({folder, entry.name});
      const std::string target = Paths::Combine({folder, ReplaceAll(entry.name, from, to)});
      if (!Paths::FileRename(source, target))
        throw std::runtime_error("Unable to rename " + source + " to " + target);
    }
    return true;
  }
  catch (const std::exception& e) {
    LogCloneFailure(folder, projectFile, e.what(), "CVarnholdProject::RenameProjectFiles");
  }
  return false;
}
