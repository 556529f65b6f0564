/*
 * Opens a path, keeps the descriptor only when it leads to a regular file, and hands out the
 * bytes. The type is checked on the open descriptor, so the file checked is the file read,
 * whatever happens to the path in between. One object owns the descriptor, with -1 for none, and
 * closes it when it goes or takes over another.
 */
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Os {

RegularFile RegularFile::Open(const std::string& path, bool follow_links)
{
    RegularFile file;
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ::close(fd);
        errno = S_ISREG(st.st_mode) ? error : EINVAL;
        return file;
    }
    (void)::fcntl(fd, F_SETFL, O_RDONLY);
    file.fd_ = fd;
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    file.device_ = st.st_dev;
    file.inode_ = st.st_ino;
    return file;
}

// The source is left at -1, so that its destructor does not close the descriptor now held here.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), device_(other.device_), inode_(other.inode_)
{}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ssize_t RegularFile::Read(void* data, std::size_t size)
{
    // Also the answer for an object that was moved from or never opened.
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace Os
