/*
 * Decides whether a publish path may be written, from what lies there now. Refusal looks at the
 * kind of entry first and has IsRomImage read the content only for a regular file.
 */
#include "project/publish_target.h"

#include "platform/os/FileSystem.h"
#include "platform/os/RegularFile.h"

#include <cstring>

namespace PublishTarget {

bool IsRomImage(const std::string& path)
{
    Os::RegularFile file = Os::RegularFile::Open(path, false);
    char magic[4] = {};
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it repeats until four have arrived. A file
    // that is shorter or can't be opened is no ROM image.
    while (file.IsOpen() && got < sizeof magic) {
        const ssize_t n = file.Read(magic + got, sizeof magic - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got == sizeof magic && std::memcmp(magic, "NES\x1A", 4) == 0;
}

std::string Refusal(const std::string& path)
{
    switch (Os::KindNoFollow(path)) {
    case Os::FileKind::Missing: return {};
    case Os::FileKind::File:
        if (IsRomImage(path))
            return {};
        return "The publish path '" + path + "' is a file that is not a ROM image; nothing was written.";
    default: return "The publish path '" + path + "' is a folder, a link or a special file; nothing was written.";
    }
}

} // namespace PublishTarget
