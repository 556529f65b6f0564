#pragma once
// File primitives over POSIX with the rules the program relies on from its Windows origins:
// a file whose owner-write bit is clear is read-only, and the layer refuses to replace, rename
// over or delete it itself, because root ignores the mode bits.
// Every function reports failure through its result and leaves errno set; none of them throws.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace Os {

enum class FileKind { Missing, File, Folder, Other };

// Kind of what the path names, following symbolic links (a link to a file is a file).
FileKind Kind(const std::string& path);
// Kind of the path itself, without following a final symbolic link; Other for links.
FileKind KindNoFollow(const std::string& path);
bool IsSymlink(const std::string& path);

// Read-only: a file or folder whose owner-write bit is clear.
bool IsReadOnly(const std::string& path);
// Sets the owner-write bit of a regular file or folder. A symbolic link is never followed:
// it is left alone and the call fails with ELOOP.
bool ClearReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path);

bool FileSize(const std::string& path, std::uint64_t& size);
// Number of hard links of the path itself (links not followed); 0 when it cannot be read.
std::uint64_t LinkCount(const std::string& path);
// Mode bits (07777) of what the path names; false when it cannot be read.
bool ModeBits(const std::string& path, unsigned& mode);
bool ModifiedTime(const std::string& path, timespec& time);
// Same device and inode: two spellings of one file, or hard links to it.
bool SameFile(const std::string& a, const std::string& b);

// Copies a regular file's content, permission bits and modification time to the target. The target is
// written beside itself and renamed into place, so a failed copy leaves it as it was. Refuses a
// read-only target and a target that is the source itself (EEXIST).
bool CopyFile(const std::string& source, const std::string& target);
// The same copy to a name where nothing lies yet: fails with EEXIST when anything is there, even
// when it arrives while the copy is written.
bool CopyNewFile(const std::string& source, const std::string& target);
// rename(2) with the folder flushed afterwards; across file systems a copy and delete. Refuses a
// read-only target (EACCES).
bool MoveFile(const std::string& source, const std::string& target);
// A single rename(2): the target is replaced atomically or not at all. Refuses a read-only target.
bool Rename(const std::string& source, const std::string& target);
// A rename that never replaces anything: fails with EEXIST when something lies at the target, even
// a link or a name that arrives at the last moment.
bool RenameNoReplace(const std::string& source, const std::string& target);
// Moves a folder; refuses an existing target (Linux would silently replace an empty folder).
bool MoveFolder(const std::string& source, const std::string& target);
// unlink(2); refuses a read-only file (EACCES).
bool DeleteFile(const std::string& path);

bool CreateFolders(const std::string& path);
// Removes the path and everything below it without following symbolic links. A missing path
// counts as removed.
bool RemoveTree(const std::string& path);

struct FolderEntry {
    std::string name;
    FileKind kind; // of the entry itself, links not followed: a link is Other
};
// Entries of a folder, "." and ".." left out, sorted by name (ASCII case-insensitive, then
// byte order) so listings do not depend on the file system's order.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries);

// Flushes a file or folder to disk.
bool SyncPath(const std::string& path);

std::string CurrentFolder(); // empty when the process has none
// Absolute form without touching the disk: current folder prepended, "." and ".." folded.
std::string AbsolutePath(const std::string& path);
// realpath(3): links resolved; empty when the path does not exist.
std::string CanonicalPath(const std::string& path);

// The running program's file: the environment variable TOLVANE_PROGRAM_PATH or the value given to
// SetProgramPath when set (tests run under other names), else /proc/self/exe.
std::string ProgramPath();
void SetProgramPath(const std::string& path); // empty: back to the default

// First executable regular file of that name in the absolute entries of PATH; empty when none.
std::string FindInSearchPath(const std::string& name);
bool IsExecutableFile(const std::string& path);

} // namespace Os
