#pragma once
// Paths and folders. Paths are narrow texts. Both '\' and '/' separate when a path is taken
// apart; paths built here use '/', and a '\' in a part given to Combine becomes '/'. An absolute
// path is one that starts with '/'; there are no drive or network roots.
// Ordinary failures answer false, an empty text or an empty list; only the few functions noted
// below throw.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Paths {

// Path texts
std::string Combine(std::initializer_list<std::string> parts);
std::string Combine(const std::vector<std::string>& parts);
std::string CombineUrl(std::initializer_list<std::string> parts);
std::string GetFileName(const std::string& path);
std::string GetFileTitle(const std::string& path);
std::string GetFileExtension(const std::string& path);
std::string GetDirectory(const std::string& path);
std::string GetParentDirectory(const std::string& path);
std::string ReplaceDirectory(const std::string& path, const std::string& folder);
std::string ReplaceExtension(const std::string& path, const std::string& extension);
std::string ReplaceFileTitle(const std::string& path, const std::string& title);
std::string StripTrailingSeparator(const std::string& text);
std::string Quote(const std::string& text);
std::string ToForwardSlashes(const std::string& text);
std::string ToFileUrl(const std::string& path);
std::string GetFullPath(const std::string& path);
std::string ResolveRelativePath(const std::string& base, const std::string& path);
std::string ResolveProgramRelativePath(const std::string& path);

// The parent as the path rules define it (the path less its last element).
std::string GetParent(const std::string& path);

// Known folders and temporary names
std::string GetProgramFolder();
std::string GetProgramName();
// Throws a filesystem error "current_path(): can't get current working directory".
std::string GetCurrentFolder();
// The process's private temporary folder, with a trailing '/'. Throws a filesystem error
// "temp_directory_path(): can't find temp directory" when it cannot be made.
std::string GetTempFolder();
// Creates an empty file "<n>.<suffix>" in the temporary folder, exclusively, and returns its path.
std::string GetTempFilePath(const std::string& suffix);
// A copy of the file under a fresh temporary name; empty when the copy failed.
std::string CopyToTempFile(const std::string& file, const std::string& suffix);

// Tests and sizes
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Throws a filesystem error "is_empty(p): invalid argument" when the folder cannot be read.
bool DirIsEmpty(const std::string& path);
std::uint32_t FileSize(const std::string& path);

// Files
bool FileCopy(const std::string& source, const std::string& target);
bool FileCopyToFolder(const std::string& file, const std::string& folder);
bool FileMove(const std::string& source, const std::string& target);
bool FileMoveToFolder(const std::string& file, const std::string& folder);
bool FileRename(const std::string& source, const std::string& target);
bool FileDelete(const std::string& path, bool clear_read_only = false);
void FileDeleteIfExists(const std::string& path) noexcept;

// Folders
bool DirCreate(const std::string& path);
bool DirDelete(const std::string& path);
void DirDeleteIfExists(const std::string& path) noexcept;
bool DirRecreate(const std::string& path);
bool DirMove(const std::string& source, const std::string& target);
bool DirShallowCopy(const std::string& source, const std::string& target);
bool DirShallowUpdate(const std::string& source, const std::string& target);

// Listings, sorted by name
std::vector<std::string> GetFiles(const std::string& folder, const std::function<bool(const std::string&)>& predicate);
// Patterns separated by ';', with '*' and '?' matched ASCII case-insensitively ("*.*" matches
// every name); a file matched by two patterns is listed twice.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& patterns);
bool WildcardMatch(const std::string& pattern, const std::string& name);

} // namespace Paths
