/*
 * Keeps one private folder per process, made on first demand, and hands out new files and folders
 * inside it under random numbered names. Path() finds or makes the folder under g_mutex. Both
 * creators go through CreateNamed, which asks Path() first and then draws names until one can be
 * made exclusively. An empty string means failure.
 */
#include "platform/os/TempFolder.h"

#include "platform/os/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace Os::TempFolder {
namespace {

std::mutex g_mutex;
std::string g_path;
pid_t g_owner = 0;

void RemoveAtExit()
{
    // A forked child that exits must not take its parent's folder with it.
    if (!g_path.empty() && ::getpid() == g_owner)
        RemoveTree(g_path);
}

std::string MakeFolder()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = (env && *env == '/') ? env : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // mkdtemp overwrites the six X characters in place, so pattern holds the real path once it
    // succeeds.
    std::string pattern = base + "/tolvane-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

unsigned NextNumber()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator() % 1000000u;
}

// Draws "<n>.<suffix>" names in the folder until `create` makes one exclusively; a taken name
// means another draw, any other failure gives up. Empty when nothing was made.
std::string CreateNamed(const std::string& suffix, bool (*create)(const std::string& path))
{
    // Path() takes g_mutex itself and the mutex is not recursive, so the lock below must come
    // after this call.
    const std::string folder = Path();
    if (folder.empty())
        return {};
    std::lock_guard lock(g_mutex);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = folder + "/" + std::to_string(NextNumber()) + "." + suffix;
        if (create(path))
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

std::string Path()
{
    std::lock_guard lock(g_mutex);
    // A forked child inherits g_path, so the pid test gives it a folder of its own; a folder
    // deleted meanwhile is replaced too. The child also inherits the exit handler, so replacing a
    // folder does not register it again.
    if (g_path.empty() || g_owner != ::getpid() || Kind(g_path) != FileKind::Folder) {
        const bool first = g_path.empty();
        g_path = MakeFolder();
        g_owner = ::getpid();
        if (first && !g_path.empty())
            std::atexit(RemoveAtExit);
    }
    return g_path;
}

std::string CreateFile(const std::string& suffix)
{
    return CreateNamed(suffix, [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    });
}

std::string CreateFolder(const std::string& suffix)
{
    return CreateNamed(suffix, [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; });
}

} // namespace Os::TempFolder
