#pragma once
// Replacing a file so that a failure at any point leaves it as it was: the new bytes go to a work
// file in the target's folder, which is flushed to the disk and renamed over the target, and the
// folder is flushed after the rename. The work file is either a fresh name created exclusively
// (".<name>.XXXXXX", so no link or file planted under a guessed name is ever written through) or
// the name a file format fixes, such as a source's ".new" work file: whatever lies at that name is
// removed (a link is not followed) and the file is created exclusively. The work file is removed
// on every failure and whenever the object goes without a commit.
//
// The new file gets the permission bits (07777) of the file it replaces, and its owner when the
// process may give it away, unless the caller sets a mode; a new target gets 0666 less the umask.
// A target whose owner-write bit is clear is refused at the rename, whoever runs, and so is a
// folder; a folder whose owner-write bit is clear takes no work file. Failures are reported through the result with errno set, and FailedStep() names the step.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Os {

class SaveFile {
public:
    enum class Step { None, Create, Write, Flush, Rename };

    // A fresh work file beside the target.
    explicit SaveFile(std::string target);
    // The work file the caller must use; it lies in the target's folder.
    SaveFile(std::string target, std::string work_path);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Instead of the replaced file's permission bits.
    void SetMode(unsigned mode) { mode_ = mode; }
    // Access and modification times for the new file (a copy keeps its source's).
    void SetTimes(const timespec& accessed, const timespec& modified);
    // The rename fails with EEXIST when something already lies at the target's name.
    void SetNoReplace() { no_replace_ = true; }

    bool Open();
    bool Write(std::string_view bytes);
    bool Write(std::span<const std::uint8_t> bytes);
    // Sets the mode, flushes the file to the disk and closes it; the work file stays in place.
    bool Flush();
    // Flushes when that was not done yet, renames the work file over the target and flushes the folder.
    bool Commit();
    // Removes the work file; nothing is committed.
    void Discard();

    // Open, write, commit: the whole save in one call.
    static bool Save(const std::string& target, std::string_view bytes);

    const std::string& Target() const { return target_; }
    // The work file's name; before a fresh name is created, its pattern.
    const std::string& WorkPath() const { return work_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Committed() const { return committed_; }
    Step FailedStep() const { return failed_; }
    int Error() const { return error_; }

private:
    bool Fail(Step step, int error);

    std::string target_;
    std::string work_;
    bool fixed_name_ = false;
    bool created_ = false;
    bool flushed_ = false;
    bool committed_ = false;
    bool no_replace_ = false;
    int fd_ = -1;
    std::optional<unsigned> mode_;
    std::optional<timespec> accessed_, modified_;
    Step failed_ = Step::None;
    int error_ = 0;
};

namespace testing {
// Replaces the write(2) every SaveFile uses; null restores it. For tests that inject a short
// write or a full disk.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetSaveFileWrite(WriteFunction function);
// Every save fails at that step with that error until reset with Step::None.
void FailSaveFileAt(SaveFile::Step step, int error);
} // namespace testing

} // namespace Os
