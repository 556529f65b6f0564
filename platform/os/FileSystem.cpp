/*
 * Wraps the POSIX file calls in functions that report failure by their return value. The queries
 * rest on stat or lstat, and that choice decides whether a symbolic link is followed or looked at
 * itself. Copies check source and target first, then pass the bytes through a SaveFile that is
 * committed at the end; MoveFile tries a rename before it falls back to such a copy. The program's
 * own path has one shared override, guarded by a mutex.
 */
#include "platform/os/FileSystem.h"

#include "platform/os/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Os {
namespace {

// Devices, pipes and sockets are Other, and so is a symbolic link when the data came from lstat.
FileKind KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return FileKind::File;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    return FileKind::Other;
}

// Owns one descriptor and closes it at the end of the scope. Copying is deleted because two owners
// would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes and reports the close's own result: a failed close can mean lost data.
    bool close()
    {
        // fd_ is cleared before the close so that the destructor cannot close the number again,
        // when it may already belong to another file. Closing an empty Fd succeeds.
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string FolderOf(const std::string& path)
{
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos)
        return ".";
    if (pos == 0)
        return "/";
    return path.substr(0, pos);
}

// A file's name is stored in its folder, so the folder has to be flushed for a rename to survive a
// crash.
bool SyncFolderOf(const std::string& path)
{
    return SyncPath(FolderOf(path));
}

// A target that exists and is read-only is refused, whatever the caller's privileges.
bool TargetWritable(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return true; // nothing there
    if ((S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool CopyContent(const std::string& source, const std::string& target, bool replace = true)
{
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is then
    // checked on the open descriptor, so it holds for the very file that is read.
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    SaveFile out(target);
    // Permission bits only: a copy never carries set-user-id or set-group-id bits.
    out.SetMode(st.st_mode & 0777);
    out.SetTimes(st.st_atim, st.st_mtim);
    if (!replace)
        out.SetNoReplace();
    if (!out.Open())
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Discard may change errno, so the reason for the failed read is kept across it.
            const int error = errno;
            out.Discard();
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(n))))
            return false;
    }
    // Reached only at the end of the source, so a failed read or write never gets as far as the
    // commit.
    return out.Commit();
}

// Guards g_program_path, where an empty string means that no override is set.
std::mutex g_program_mutex;
std::string g_program_path;

// Compares without the case of ASCII letters, then puts the shorter name first, then goes by exact
// bytes. "a.txt" comes before "B.txt", and "File" before "file", so different names never tie and
// the listing has one fixed order.
bool LessName(const FolderEntry& a, const FolderEntry& b)
{
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = lower(static_cast<unsigned char>(a.name[i]));
        unsigned char cb = lower(static_cast<unsigned char>(b.name[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.name < b.name;
}

} // namespace

// Follows links, so a link whose target is gone counts as Missing, and so does a path that may not
// be looked up.
FileKind Kind(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return FileKind::Missing;
    return KindOf(st);
}

// A link is Other here even when it leads nowhere, which lets callers notice a taken name that
// Kind would call Missing.
FileKind KindNoFollow(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return FileKind::Missing;
    return KindOf(st);
}

bool IsSymlink(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Only the owner's write bit counts: mode 0464 is read-only although the group may write. A
// missing path is not read-only.
bool IsReadOnly(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    return (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && !(st.st_mode & S_IWUSR);
}

bool ClearReadOnly(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return false;
    // chmod follows links, so going on would change the file behind the link.
    if (S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    if (st.st_mode & S_IWUSR)
        return true;
    // Gives write permission back to the owner alone: 0444 becomes 0644.
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool SetReadOnly(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // Takes the write bit from everyone: 0664 becomes 0444. ClearReadOnly then gives 0644, so the
    // group's bit does not come back.
    return ::chmod(path.c_str(), (st.st_mode & 07777) & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Regular files only; size is left as it was on failure.
bool FileSize(const std::string& path, std::uint64_t& size)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Counts the links of the name itself; 0 means that it could not be looked up.
std::uint64_t LinkCount(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_nlink);
}

bool ModeBits(const std::string& path, unsigned& mode)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    mode = st.st_mode & 07777;
    return true;
}

bool ModifiedTime(const std::string& path, timespec& time)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    time = st.st_mtim;
    return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    // Device and inode together identify a file, so hard links and different spellings of one path
    // match too.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyFile(const std::string& source, const std::string& target)
{
    if (Kind(source) != FileKind::File) {
        errno = EINVAL;
        return false;
    }
    // Catches a copy onto the same file under another name before any writing starts.
    if (SameFile(source, target)) {
        errno = EEXIST;
        return false;
    }
    if (Kind(target) == FileKind::Folder) {
        errno = EISDIR;
        return false;
    }
    if (!TargetWritable(target))
        return false;
    return CopyContent(source, target);
}

bool CopyNewFile(const std::string& source, const std::string& target)
{
    if (Kind(source) != FileKind::File) {
        errno = EINVAL;
        return false;
    }
    // Gives an early answer; the false passed below asks SaveFile for the same refusal, in case
    // the name appears after this check.
    if (KindNoFollow(target) != FileKind::Missing) {
        errno = EEXIST;
        return false;
    }
    return CopyContent(source, target, false);
}

bool MoveFile(const std::string& source, const std::string& target)
{
    if (!TargetWritable(target))
        return false;
    // The move is done once rename succeeds, so the result of the sync does not change the answer.
    if (::rename(source.c_str(), target.c_str()) == 0) {
        SyncFolderOf(target);
        return true;
    }
    // EXDEV means that the paths lie on different file systems, the one failure a copy can get
    // round.
    if (errno != EXDEV)
        return false;
    if (Kind(source) != FileKind::File || Kind(target) == FileKind::Folder)
        return false;
    if (!CopyContent(source, target))
        return false;
    // The source goes only after the copy is committed. If it cannot be removed, both files remain
    // and the result is false.
    return ::unlink(source.c_str()) == 0;
}

bool Rename(const std::string& source, const std::string& target)
{
    if (!TargetWritable(target))
        return false;
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool RenameNoReplace(const std::string& source, const std::string& target)
{
    // The check and the rename are one step in the kernel, so a target that another process
    // creates meanwhile is not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two are taken to mean that the flag or the call is not supported; any other error,
    // such as EEXIST, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::link(source.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(source.c_str());
    return true;
}

bool MoveFolder(const std::string& source, const std::string& target)
{
    if (KindNoFollow(source) != FileKind::Folder) {
        errno = ENOTDIR;
        return false;
    }
    // rename would silently replace an empty folder, so a taken name is refused beforehand.
    if (KindNoFollow(target) != FileKind::Missing || IsSymlink(target)) {
        errno = EEXIST;
        return false;
    }
    if (::rename(source.c_str(), target.c_str()) != 0)
        return false;
    SyncFolderOf(target);
    return true;
}

bool DeleteFile(const std::string& path)
{
    // unlink asks for write permission on the folder, not on the file, so the file's own read-only
    // bit has to be checked here.
    if (!TargetWritable(path))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool CreateFolders(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is there afterwards.
    return !ec && Kind(path) == FileKind::Folder;
}

bool RemoveTree(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec); // removes links, never what they point to
    // A path that does not exist is no error for remove_all, so it counts as removed.
    return !ec;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    // readdir returns null at the end as well as on an error, and errno is what tells them apart.
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        FileKind kind;
        // The type from the directory entry saves a look-up per name; some file systems leave it
        // unknown, and then lstat decides. Links are Other either way.
        switch (e->d_type) {
        case DT_REG: kind = FileKind::File; break;
        case DT_DIR: kind = FileKind::Folder; break;
        case DT_UNKNOWN: kind = KindNoFollow(path + "/" + name); break;
        default: kind = FileKind::Other; break;
        }
        entries.push_back({std::move(name), kind});
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    // Entries read before an error are still sorted and handed back, along with false.
    std::sort(entries.begin(), entries.end(), LessName);
    return ok;
}

// Reading access is enough for fsync, and a folder cannot be opened for writing.
bool SyncPath(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

std::string CurrentFolder()
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return {};
    std::filesystem::path p(path);
    if (!p.is_absolute()) {
        std::string cwd = CurrentFolder();
        if (cwd.empty())
            return {};
        p = std::filesystem::path(cwd) / p;
    }
    // Works on the text alone: the path need not exist, and "/a/x/../b" becomes "/a/b" even where
    // x is a link to somewhere else.
    std::string result = p.lexically_normal().string();
    // "a/b/" normalises to "a/b/"; a folder is written without the trailing separator.
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string CanonicalPath(const std::string& path)
{
    if (path.empty())
        return {};
    // Resolves links and needs the whole path to exist. With a null buffer realpath allocates the
    // result, which is why it is freed below.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The path given to SetProgramPath comes first, then the environment variable, then the system's
// link to the running executable.
std::string ProgramPath()
{
    {
        std::lock_guard lock(g_program_mutex);
        if (!g_program_path.empty())
            return g_program_path;
    }
    if (const char* env = std::getenv("TOLVANE_PROGRAM_PATH"); env && *env)
        return env;
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without saying so, so a completely full buffer is treated as a
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return {};
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

void SetProgramPath(const std::string& path)
{
    std::lock_guard lock(g_program_mutex);
    g_program_path = path;
}

bool IsExecutableFile(const std::string& path)
{
    return Kind(path) == FileKind::File && ::access(path.c_str(), X_OK) == 0;
}

std::string FindInSearchPath(const std::string& name)
{
    // A name with a slash is already a path and is not searched for.
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const char* env = std::getenv("PATH");
    std::string search = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // In "/a:/b" the entries start at 0 and 3; after the last one start is 6, past the size of 5,
    // and the loop ends.
    while (start <= search.size()) {
        size_t end = search.find(':', start);
        if (end == std::string::npos)
            end = search.size();
        std::string folder = search.substr(start, end - start);
        // Empty and relative entries would make the current folder a place programs come from.
        if (!folder.empty() && folder[0] == '/') {
            std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

} // namespace Os
