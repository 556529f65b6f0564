#pragma once
// A file's state kept aside while a command replaces it: Restore puts back the same bytes, mode
// and modification time, or removes the file when there was none. The kept copy lives in the
// private temporary folder and goes with the object.
#include <string>

class FileBackup {
public:
    explicit FileBackup(std::string path);
    ~FileBackup();
    FileBackup(const FileBackup&) = delete;
    FileBackup& operator=(const FileBackup&) = delete;

    // False when the file existed but could not be kept aside.
    bool Kept() const { return !m_existed || !m_copy.empty(); }
    bool Restore() const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_copy;
    bool m_existed = false;
};
