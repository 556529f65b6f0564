/*
 * Starts a private Xvfb and ends it with the object. The constructor writes a random cookie into a
 * new folder, spawns the server with that file and a pipe, and waits for the display number to
 * come back through the pipe. The cookie must be on disk before the spawn, because the server is
 * told to use it. Stop ends the process first and removes the files after.
 */
#include "tests/support/qt/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace TestSupport {

namespace {

// Puts a 16-bit length, high byte first, before the bytes: the 18 letters of MIT-MAGIC-COOKIE-1
// are preceded by 0x00 0x12.
void PutCounted(std::string& out, const std::string& bytes)
{
    out.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(bytes.size() & 0xFF));
    out += bytes;
}

// One entry of the X authority format: family Wild (any address) and no display number, so it
// serves whichever display the server takes.
std::string CookieEntry(const std::string& cookie)
{
    std::string entry;
    entry.push_back(static_cast<char>(0xFF));
    entry.push_back(static_cast<char>(0xFF));
    PutCounted(entry, "");
    PutCounted(entry, "");
    PutCounted(entry, "MIT-MAGIC-COOKIE-1");
    PutCounted(entry, cookie);
    return entry;
}

std::string RandomCookie()
{
    std::string cookie(16, '\0');
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(cookie.data(), static_cast<std::streamsize>(cookie.size())))
        throw std::runtime_error("XServer: cannot read /dev/urandom");
    return cookie;
}

} // namespace

XServer::XServer(int width, int height)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvane-x-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("XServer: cannot make a folder: " + std::string(std::strerror(errno)));
    folder_ = name.data();
    authFile_ = folder_ + "/cookie";
    {
        std::ofstream auth(authFile_, std::ios::binary);
        auth << CookieEntry(RandomCookie());
        // Flushing here brings a write error to light, which the stream's destructor would
        // swallow.
        if (!auth.flush())
            throw std::runtime_error("XServer: cannot write " + authFile_);
    }

    int fds[2];
    // Neither pipe end passes to the server by itself; the copy made on descriptor 3 does, as dup2
    // leaves the close-on-exec flag off.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("XServer: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ + "/xvfb.log").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb",      "-displayfd", "3",     "-screen", "0",       screen,
                                     "-nolisten", "tcp",        "-auth", authFile_, "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns its error number and need not set errno.
    if (spawned != 0) {
        ::close(fds[0]);
        pid_ = -1;
        throw std::runtime_error("XServer: cannot start Xvfb (package xvfb): " + std::string(std::strerror(spawned)));
    }

    // The server writes its display number and a line end once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // A read may bring only part of the line, so pieces are collected; the ten seconds count anew
    // for each wait.
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // Zero is end of file: the server has gone. It can be seen only because the parent closed
        // its own write end.
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    const std::size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        const std::string log = folder_ + "/xvfb.log";
        Stop();
        throw std::runtime_error("XServer: Xvfb gave no display (its log was " + log + ")");
    }
    display_ = ":" + number.substr(0, end);
}

XServer::~XServer()
{
    Stop();
}

// The constructor calls this when no display number came, since no destructor runs for an object
// that was never completed.
void XServer::Stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // Waiting reaps the child and holds back the deletion until the server has ended.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (!authFile_.empty())
        ::unlink(authFile_.c_str());
    // rmdir takes only an empty folder, so the files go first.
    if (!folder_.empty()) {
        ::unlink((folder_ + "/xvfb.log").c_str());
        ::rmdir(folder_.c_str());
        folder_.clear();
    }
}

} // namespace TestSupport
