/*
 * Turns a project path into the name of a lock file and holds an exclusive flock on that file for
 * the life of a ProjectLock. Acquire gets the name from LockFileFor, which needs a usable folder
 * first; without one there is no lock. The lock belongs to the open descriptor, so the object must
 * be kept as long as the project is in use.
 */
#include "platform/os/ProjectLock.h"

#include "platform/os/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Os {

namespace {

// 64-bit FNV-1a: stable between runs and builds, which std::hash does not promise.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// A folder we own, of mode 0700 and not a link; created when missing.
bool PrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Mode 0755 leaves 0055 here and is refused.
    return (st.st_mode & 0077) == 0;
}

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            return runtime;
    }
    const std::string folder = "/tmp/tolvane-" + std::to_string(::geteuid());
    return PrivateFolder(folder) ? folder : std::string();
}

} // namespace

std::string ProjectLock::LockFileFor(const std::string& projectPath)
{
    const std::string folder = LockFolder();
    if (folder.empty())
        return {};
    std::string key = CanonicalPath(projectPath);
    if (key.empty())
        key = AbsolutePath(projectPath);
    char name[48];
    std::snprintf(name, sizeof name, "/tolvane-%016llx.lock", static_cast<unsigned long long>(Fnv1a(key)));
    return folder + name;
}

std::unique_ptr<ProjectLock> ProjectLock::Acquire(const std::string& projectPath, int waitMs)
{
    const std::string file = LockFileFor(projectPath);
    if (file.empty())
        return nullptr;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // The lock belongs to this one open of the file, so a second Acquire in the same process
        // is kept out as well. It is tried before the clock is read: waitMs 0 still gets one
        // attempt.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<ProjectLock>(new ProjectLock(fd, file));
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return nullptr;
}

// The lock file stays: if it were removed, one process could hold the old file while another locks
// a new one of the same name.
ProjectLock::~ProjectLock()
{
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

} // namespace Os
