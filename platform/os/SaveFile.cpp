/*
 * Writes new content into a work file and renames it over the target, so that a reader finds
 * either the old file or the new one whole. The order is Open, the Write calls, then Commit, which
 * does the flush itself when Flush was not called. Apart from an Open refused with EBUSY, a
 * failure goes through Fail, which removes the work file and records the step and the error. The
 * destructor removes a work file that was not committed. The atomics at the top are process-wide
 * hooks set by the testing functions.
 */
#include "platform/os/SaveFile.h"

#include "platform/os/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Os {
namespace {

std::atomic<testing::WriteFunction> g_write{nullptr};
std::atomic<SaveFile::Step> g_fail_step{SaveFile::Step::None};
std::atomic<int> g_fail_error{0};

// Sets errno as a failing system call would, so the callers can pass errno to Fail in either case.
// The hook stays armed until another step is stored.
bool Injected(SaveFile::Step step)
{
    if (g_fail_step.load() != step)
        return false;
    errno = g_fail_error.load();
    return true;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The same folder keeps the rename within one file system: /x/a.ini gives /x/.a.ini.XXXXXX.
std::string Pattern(const std::string& target)
{
    return FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
}

} // namespace

// work_ is built from the member, as the parameter has been moved from by then; target_ must
// therefore be declared before work_.
SaveFile::SaveFile(std::string target) : target_(std::move(target)), work_(Pattern(target_)) {}

SaveFile::SaveFile(std::string target, std::string work_path)
    : target_(std::move(target)), work_(std::move(work_path)), fixed_name_(true)
{}

SaveFile::~SaveFile()
{
    Discard();
}

void SaveFile::SetTimes(const timespec& accessed, const timespec& modified)
{
    accessed_ = accessed;
    modified_ = modified;
}

bool SaveFile::Fail(Step step, int error)
{
    Discard();
    failed_ = step;
    error_ = error;
    errno = error;
    return false;
}

bool SaveFile::Open()
{
    if (created_ || committed_) { // one save per object: the work file it has stays its own
        errno = EBUSY;
        return false;
    }
    failed_ = Step::None;
    if (Injected(Step::Create))
        return Fail(Step::Create, errno);
    // A read-only folder takes no new file, as for a read-only file root is refused too.
    struct stat folder {};
    if (::stat(FolderOf(work_).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && (folder.st_mode & S_IWUSR) == 0)
        return Fail(Step::Create, EACCES);
    if (fixed_name_) {
        struct stat st {};
        if (::lstat(work_.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return Fail(Step::Create, EISDIR);
            // Only the name goes: a link's target and a hard link's other names are left alone.
            if (::unlink(work_.c_str()) != 0 && errno != ENOENT)
                return Fail(Step::Create, errno);
        }
        fd_ = ::open(work_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } else {
        // Built anew for each Open: an attempt that failed after its file was made leaves a
        // finished name, without the X's that mkostemp needs.
        work_ = Pattern(target_);
        fd_ = ::mkostemp(work_.data(), O_CLOEXEC);
        if (fd_ < 0)
            work_ = Pattern(target_); // messages name the pattern, not what mkostemp left in it
    }
    if (fd_ < 0)
        return Fail(Step::Create, errno);
    // From here on Discard may unlink work_; set any earlier, it could remove a file that this
    // object did not create.
    created_ = true;
    return true;
}

bool SaveFile::Write(std::string_view bytes)
{
    if (fd_ < 0 || flushed_)
        return Fail(Step::Write, EBADF);
    if (Injected(Step::Write))
        return Fail(Step::Write, errno);
    const testing::WriteFunction write = g_write.load();
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write ? write(fd_, p, left) : ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(Step::Write, errno);
        if (n == 0) // nothing written and no error: the disk takes no more
            return Fail(Step::Write, ENOSPC);
        // A short write goes on where it stopped: with 4 of 10 bytes taken, p moves to the fifth
        // and 6 are left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SaveFile::Write(std::span<const std::uint8_t> bytes)
{
    return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SaveFile::Flush()
{
    if (flushed_)
        return true;
    if (fd_ < 0)
        return Fail(Step::Flush, EBADF);
    struct stat old {};
    // A work file that is its own target (a file written whole before it is used) replaces nothing.
    const bool replaces = target_ != work_ && ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    mode_t mode;
    if (mode_) {
        mode = static_cast<mode_t>(*mode_);
    } else if (replaces) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, hence the second call that puts it back. A mask
        // of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0)
        return Fail(Step::Flush, errno);
    if (replaces && !mode_ && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Keep the owner when we may (root editing a user's file); otherwise the file becomes ours.
        [[maybe_unused]] const int ignored = ::fchown(fd_, old.st_uid, old.st_gid);
    }
    // Done after the last write, which would change the modification time again. SetTimes fills
    // both values together, so testing one is enough.
    if (modified_) {
        const timespec times[2] = {*accessed_, *modified_};
        if (::futimens(fd_, times) != 0)
            return Fail(Step::Flush, errno);
    }
    if (Injected(Step::Flush) || ::fsync(fd_) != 0)
        return Fail(Step::Flush, errno);
    const int fd = fd_;
    // Cleared before the close, so that Fail does not close the same number a second time when
    // close reports an error.
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail(Step::Flush, errno);
    flushed_ = true;
    return true;
}

bool SaveFile::Commit()
{
    if (committed_)
        return true;
    if (!Flush())
        return false;
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Fail(Step::Rename, EISDIR);
        // Root may write anything; the program still honours a read-only file as Windows does.
        if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
            return Fail(Step::Rename, EACCES);
    }
    if (Injected(Step::Rename))
        return Fail(Step::Rename, errno);
    const bool renamed = no_replace_ ? RenameNoReplace(work_, target_) : ::rename(work_.c_str(), target_.c_str()) == 0;
    if (!renamed)
        return Fail(Step::Rename, errno);
    // The work name is gone after the rename, so Discard must no longer unlink it. The folder sync
    // comes after, and its result cannot undo the save.
    committed_ = true;
    (void)SyncPath(FolderOf(target_));
    return true;
}

void SaveFile::Discard()
{
    // close and unlink may overwrite errno, which the caller of Save still reads after the
    // destructor has run.
    const int saved = errno;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (created_ && !committed_)
        ::unlink(work_.c_str());
    created_ = false;
    flushed_ = false;
    errno = saved;
}

bool SaveFile::Save(const std::string& target, std::string_view bytes)
{
    SaveFile file(target);
    return file.Open() && file.Write(bytes) && file.Commit();
}

namespace testing {

void SetSaveFileWrite(WriteFunction function)
{
    g_write.store(function);
}

void FailSaveFileAt(SaveFile::Step step, int error)
{
    // The error goes first: a thread that sees the new step then also finds the error that belongs
    // to it.
    g_fail_error.store(error);
    g_fail_step.store(step);
}

} // namespace testing
} // namespace Os
