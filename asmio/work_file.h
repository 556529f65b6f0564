#pragma once
// Work files beside a source: the new text is written there in full, then moved over the source
// in one rename, so a failure at any point leaves the source as it was.
#include <string>

namespace Io {

// Gives the work file the source's permissions and renames it over the source; false when the
// rename failed (the source is then unchanged).
bool replace_with_work_file(const std::string& work_path, const std::string& source_path);

} // namespace Io

// Deletes the work file, if one is left, when the operation ends in any way.
class WorkFileGuard
{
public:
  explicit WorkFileGuard(std::string path) : path_(std::move(path)) {}
  ~WorkFileGuard();
  WorkFileGuard(const WorkFileGuard&) = delete;
  WorkFileGuard& operator=(const WorkFileGuard&) = delete;

private:
  std::string path_;
};
