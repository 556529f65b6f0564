#pragma once
// Keeps a second instance of the program off a project file while one has it open: an exclusive
// flock on a lock file named by a hash of the project file's canonical path, so two spellings of
// one file meet the same lock. The lock files lie in $XDG_RUNTIME_DIR, else in /tmp/tolvane-<uid>
// (mode 0700, owned by us, not a link). The kernel drops the lock of a process that dies, and
// the descriptor is close-on-exec, so no child process keeps it alive.
#include <memory>
#include <string>

namespace Os {

class ProjectLock {
public:
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Takes the lock of the project file, trying again for up to waitMs milliseconds; nullptr when
    // another holder keeps it that long or the lock file cannot be made.
    static std::unique_ptr<ProjectLock> Acquire(const std::string& projectPath, int waitMs);

    // The lock file of a project file: the canonical path when the file exists, else its absolute
    // form, hashed. Empty when no lock folder can be had.
    static std::string LockFileFor(const std::string& projectPath);

    const std::string& LockFile() const { return lockFile_; }

private:
    ProjectLock(int fd, std::string lockFile) : fd_(fd), lockFile_(std::move(lockFile)) {}
    int fd_;
    std::string lockFile_;
};

} // namespace Os
