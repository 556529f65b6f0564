#pragma once
// Lets a dialog edit a file through a working copy: the caller's path text is pointed at a copy
// in the private temporary folder; Save publishes the copy to the file; the destructor deletes the
// copy and points the caller's text back at the file, dropping changes not saved.
#include <string>

namespace Paths {

class FilePathRestorer {
public:
    explicit FilePathRestorer(std::string& caller_path);
    ~FilePathRestorer();
    FilePathRestorer(const FilePathRestorer&) = delete;
    FilePathRestorer& operator=(const FilePathRestorer&) = delete;

    bool Save();

private:
    std::string& caller_path_;
    std::string file_path_;
    // The working copy's own path: Save copies from it and the destructor deletes it, whatever the
    // caller's text says by then.
    std::string working_copy_;
};

} // namespace Paths
