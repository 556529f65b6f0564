#include "project/LibraryHandle.h"

#include "core/error_lines.h"
#include "platform/os/RegularFile.h"
#include "project/LibraryTrust.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>

LibraryHandle::LibraryHandle(const std::string& path) : path_(path)
{
    // dlopen("") would hand back the program itself.
    if (path.empty())
        return;
    const std::string resolved = LibraryTrust::ResolveLibraryPath(path);
    // Opened once: the file the trust check judges is the file that is loaded, whatever the path
    // names by then. A FIFO or a device is refused before anything could block on it.
    const Os::RegularFile file = Os::RegularFile::Open(resolved);
    if (!file.IsOpen()) {
        if (errno == EINVAL) {
            refusal_ = "The library '" + resolved + "' is not a regular file; it was not loaded.";
            TV_ERROR("LibraryHandle::LibraryHandle", refusal_);
        } else {
            TV_ERROR("LibraryHandle::LibraryHandle",
                     "can't load the library '" + resolved + "': " + std::strerror(errno));
        }
        return;
    }
    const std::string canonical = LibraryTrust::CanonicalPath(file);
    refusal_ = LibraryTrust::Check(canonical, file);
    if (!refusal_.empty())
        return;
    const std::string opened = "/proc/self/fd/" + std::to_string(file.Descriptor());
    handle_ = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = ::dlerror();
        TV_ERROR("LibraryHandle::LibraryHandle",
                 "can't load the library '" + resolved + "': " + (reason ? reason : "unknown reason"));
        return;
    }
    path_ = canonical;
}

LibraryHandle::~LibraryHandle()
{
    if (handle_)
        ::dlclose(handle_);
}

void* LibraryHandle::Symbol(const char* name) const
{
    // dlsym(NULL, ...) would search the program's global scope.
    if (!handle_)
        return nullptr;
    return ::dlsym(handle_, name);
}
