#include "asmio/work_file.h"

#include "core/path_functions.h"

#include <sys/stat.h>

namespace Io {

bool replace_with_work_file(const std::string& work_path, const std::string& source_path)
{
  struct stat st {};
  if (::stat(source_path.c_str(), &st) == 0)
    ::chmod(work_path.c_str(), st.st_mode & 07777);
  // The work file lies beside the source, so the move is one rename.
  return Paths::FileMove(work_path, source_path);
}

} // namespace Io

WorkFileGuard::~WorkFileGuard()
{
  Paths::FileDeleteIfExists(path_);
}
