#pragma once
// A file opened for reading only when it is a regular file. A path from a project, an archive or
// a settings file may name a FIFO (whose open blocks until a writer comes), a device such as
// /dev/zero (which never ends) or a folder: each is refused before anything is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace Os {

class RegularFile {
public:
    // A final symbolic link is followed unless follow_links is false. Check IsOpen(); errno tells
    // why it is not (EINVAL: not a regular file).
    static RegularFile Open(const std::string& path, bool follow_links = true);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // As the file was when it was opened.
    std::uint64_t Size() const { return size_; }
    dev_t Device() const { return device_; }
    ino_t Inode() const { return inode_; }
    // Up to size bytes: 0 at the end, -1 on an error (an interrupted read is retried).
    ssize_t Read(void* data, std::size_t size);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace Os
