#pragma once
// Whole binary files, clearing read-only attributes, and the runs of the external programs:
// 7-Zip (`7za`, from the program folder, else from PATH) and a project's build program. Programs
// are started with an argument vector; no shell sees any of it.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Io {

// Throws a stream failure "Can't open the file <path>: iostream stream error"; the vector is then empty.
void load_binary(const std::string& path, std::vector<std::uint8_t>& data);
// Writes a fresh file beside the path (Os::SaveFile), checks every write, the flush and the close,
// then renames it over the path. Throws std::runtime_error; a failed save leaves the old file as it
// was and no temporary file behind.
void save_binary(const std::string& path, const std::vector<std::uint8_t>& data);

// Clears the read-only attribute of the path and, for a folder whose text does not begin with
// '.', of every file and folder below it. Symbolic links inside the tree are never followed.
bool RemoveAttributes(const std::string& path);
bool RemoveReadOnly(const std::string& path);

// The 7za to run: "<program folder>/7za" when it is an executable file, else the first on PATH.
std::string Find7za();
// Runs 7za with the arguments; true only when it ran to exit code 0 within the time limit.
// Standard output goes to the file named, or nowhere.
bool Run7za(const std::vector<std::string>& arguments, const std::string& stdout_path = {});
// Lists the archive first and refuses absolute entries, "..", links and special files; extracts
// into a private staging folder beside the target and moves it into place. A refused or failed
// archive leaves the target as it was.
bool Unzip(const std::string& archive, const std::string& folder);
// Zips the folder's content into "<archive>.tmp" and moves that over the archive after a clean run.
bool Zip(const std::string& archive, const std::string& folder);
std::string ListArchive(const std::string& archive);
// Index of the first name that occurs in an entry path of the archive (not in the listing's
// header, which holds the archive's own name), or -1.
int FindInArchive(const std::string& archive, const std::vector<std::string>& names);
std::string ExtractFile(const std::string& archive, const std::string& folder, const std::string& entry);
// Extracts into a fresh folder inside the private temporary folder.
std::string ExtractToTemp(const std::string& archive, const std::string& entry);
// The entry paths of a technical listing ("Path = " lines after the "----------" line).
std::vector<std::string> ListingEntryPaths(const std::string& listing);

// Text of the file with CR before LF removed, up to the first byte 0xFF; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// Runs "<folder>/<program>" in the folder with the parameters split into arguments (double quotes
// group, no other parsing); a ".sh" program is run by /bin/sh. Returns the exit code, 259 when it
// ran past its time limit (it is then killed), -1 when it could not be started.
int RunProgram(const std::string& folder, const std::string& program, const std::string& parameters,
               int timeout_ms = 10000);
std::vector<std::string> SplitParameters(const std::string& parameters);

// Full path of a library loaded with dlopen; empty for a null handle.
std::string GetModulePath(void* module);

namespace testing {
// Replaces the write(2) that save_binary (every Os::SaveFile) uses; null restores it. For tests that inject a failure.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetSaveWriteFunction(WriteFunction function);
} // namespace testing

} // namespace Io

// Closes a library opened with dlopen when the handle is set, and clears the handle.
void FreeModuleHandle(void*& module);

int HexTextToInt(const std::string& text);
int DecTextToInt(const std::string& text);
