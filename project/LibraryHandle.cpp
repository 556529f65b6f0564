#include "project/LibraryHandle.h"

#include "core/error_lines.h"
#include "core/io_functions.h"
#include "project/LibraryTrust.h"

#include <dlfcn.h>

LibraryHandle::LibraryHandle(const std::string& path) : path_(path)
{
  // dlopen("") would hand back the program itself.
  if (path.empty())
    return;
  const std::string resolved = LibraryTrust::ResolveLibraryPath(path);
  refusal_ = LibraryTrust::Check(resolved);
  if (!refusal_.empty())
    return;
  handle_ = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = ::dlerror();
    TV_ERROR("LibraryHandle::LibraryHandle",
             "can't load the library '" + resolved + "': " + (reason ? reason : "unknown reason"));
    return;
  }
  const std::string full = Io::GetModulePath(handle_);
  path_ = full.empty() ? resolved : full;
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
