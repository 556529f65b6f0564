/*
 * Swaps the caller's path for a working copy on construction and undoes that on destruction, with
 * an empty working_copy_ marking a failed copy that makes Save refuse.
 */
#include "core/FilePathRestorer.h"

#include "core/error_lines.h"
#include "core/path_functions.h"

namespace Paths {

// The caller's string is held by reference and written again at destruction, so it must outlive
// this object.
FilePathRestorer::FilePathRestorer(std::string& caller_path) : caller_path_(caller_path), file_path_(caller_path)
{
    try {
        working_copy_ = CopyToTempFile(file_path_, "vrh");
    } catch (const std::exception&) {
        working_copy_.clear();
    }
    if (!working_copy_.empty() && FileExists(working_copy_)) {
        caller_path_ = working_copy_;
    } else {
        working_copy_.clear();
        TV_ERROR("Paths::FilePathRestorer::FilePathRestorer",
                 "A temp file couldn't be created to back the changes, won't be able to save to " + file_path_);
    }
}

FilePathRestorer::~FilePathRestorer()
{
    try {
        if (!working_copy_.empty() && FileExists(working_copy_))
            FileDelete(working_copy_);
    } catch (...) {
    }
    // Has its own try block, so a failed delete above cannot prevent the path from being restored.
    try {
        caller_path_ = file_path_;
    } catch (...) {
    }
}

bool FilePathRestorer::Save()
{
    if (working_copy_.empty()) {
        TV_ERROR("Paths::FilePathRestorer::Save", "Can't save, a temp file wasn't created to back the changes.");
        return false;
    }
    // A real file deleted in the meantime is not created again.
    if (!FileExists(file_path_)) {
        TV_ERROR("Paths::FilePathRestorer::Save", "Can't save, the original file doesn't exist.");
        return false;
    }
    return FileCopy(working_copy_, file_path_);
}

} // namespace Paths
