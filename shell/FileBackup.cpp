/*
 * Copies a file aside on construction so that Restore can undo its replacement, and deletes the
 * copy on destruction.
 */
#include "shell/FileBackup.h"

#include "core/path_functions.h"
#include "platform/os/FileSystem.h"

#include <utility>

FileBackup::FileBackup(std::string path) : m_path(std::move(path))
{
    m_existed = Os::KindNoFollow(m_path) != Os::FileKind::Missing;
    if (!m_existed)
        return;
    try {
        m_copy = Paths::CopyToTempFile(m_path, "bak");
    } catch (const std::exception&) {
        // An empty m_copy with m_existed true marks the failed copy; Kept and Restore then return
        // false.
        m_copy.clear();
    }
}

FileBackup::~FileBackup()
{
    if (!m_copy.empty())
        Os::DeleteFile(m_copy);
}

bool FileBackup::Restore() const
{
    if (!m_existed)
        return Os::KindNoFollow(m_path) == Os::FileKind::Missing || Os::DeleteFile(m_path);
    return !m_copy.empty() && Os::CopyFile(m_copy, m_path);
}
