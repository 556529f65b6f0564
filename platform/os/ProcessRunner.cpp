/*
 * Starts child programs through posix_spawn, either waiting for them with a time limit and a
 * question to the caller, or leaving them to a detached thread that reaps them. Both ways queue
 * the child's file actions, then its group and signal attributes, carry the first error code along
 * in rc, and spawn only while rc is 0. The waiting way then polls the child, and to end it early
 * kills its process group before reaping it. Errors up to and including the spawn come back in the
 * result's error, with started left false.
 */
#include "platform/os/ProcessRunner.h"

#include "platform/os/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Os {
namespace {

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// A child in its own process group, with no signal blocked and the usual ones at their default action
// (whatever this program ignores or handles). Answers posix_spawn's error code, 0 on success.
int OwnGroupWithDefaultSignals(SpawnAttributes& attributes)
{
    sigset_t no_signals, default_signals;
    sigemptyset(&no_signals);
    sigemptyset(&default_signals);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGHUP})
        sigaddset(&default_signals, sig);
    int rc = posix_spawnattr_setflags(&attributes.attributes,
                                      POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 asks for a new group whose id is the child's own pid, which is why kill(-pid) in
    // RunProcess reaches the child and the descendants that stayed in its group.
    if (rc == 0)
        rc = posix_spawnattr_setpgroup(&attributes.attributes, 0);
    if (rc == 0)
        rc = posix_spawnattr_setsigmask(&attributes.attributes, &no_signals);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(&attributes.attributes, &default_signals);
    return rc;
}

// Maps a wait status to one number: exit(3) gives 3, a child killed by SIGKILL (9) gives 128 + 9 =
// 137. A program that itself exits with 137 looks the same.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int WaitBlocking(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return ExitCodeOf(status);
}

// The pointers lead into texts, which must therefore outlive the spawn and stay unchanged until
// then. The closing nullptr marks the end for exec.
std::vector<char*> ArgvOf(std::vector<std::string>& texts)
{
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    return argv;
}

} // namespace

StartResult StartProcess(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    StartResult result;
    // Resolved before the spawn, because the child changes its folder before the exec and would
    // look up a relative path in the new one.
    const std::string file = program.find('/') == std::string::npos ? FindInSearchPath(program) : AbsolutePath(program);
    if (file.empty()) {
        result.error = ENOENT;
        return result;
    }
    FileActions files;
    int rc = posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&files.actions, 3);
    if (rc == 0 && !folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&files.actions, folder.c_str());
    // Its own group: a Ctrl+C in the program's terminal does not close the browser it started.
    SpawnAttributes attributes;
    if (rc == 0)
        rc = OwnGroupWithDefaultSignals(attributes);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    std::vector<std::string> texts;
    texts.reserve(args.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgvOf(texts);
    pid_t pid = 0;
    rc = posix_spawn(&pid, file.c_str(), &files.actions, &attributes.attributes, argv.data(), environ);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.started = true;
    result.pid = static_cast<int>(pid);
    // The thread has its own copy of pid, as it outlives this call. Once it has reaped the child,
    // the number in result.pid may belong to another process.
    std::thread([pid] { WaitBlocking(pid); }).detach();
    return result;
}

ProcessResult RunProcess(const ProcessRequest& request)
{
    ProcessResult result;
    if (request.program.empty()) {
        result.error = ENOENT;
        return result;
    }

    // The child carries out these actions in the order they are added, so a relative stdout_path
    // is opened from the caller's folder, before the chdir below.
    FileActions files;
    int rc = posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && !request.inherit_stdout) {
        if (request.stdout_path.empty())
            rc = posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        else
            rc = posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, request.stdout_path.c_str(),
                                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    }
    // Only the three standard streams reach the child, not files the program happens to have open.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&files.actions, 3);
    if (rc == 0 && !request.working_folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&files.actions, request.working_folder.c_str());

    SpawnAttributes attributes;
    if (rc == 0)
        rc = OwnGroupWithDefaultSignals(attributes);
    if (rc != 0) {
        result.error = rc;
        return result;
    }

    std::vector<std::string> argv_texts;
    argv_texts.reserve(request.args.size() + 1);
    argv_texts.push_back(request.program);
    argv_texts.insert(argv_texts.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv = ArgvOf(argv_texts);

    pid_t pid = 0;
    // The program path is passed on as it is: a relative one is looked up after the chdir, thus in
    // the working folder.
    rc = posix_spawn(&pid, request.program.c_str(), &files.actions, &attributes.attributes, argv.data(), environ);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.started = true;
    // The child may not have joined its group yet when the parent wants to kill it; setting it
    // from this side too closes that window.
    ::setpgid(pid, pid);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(request.timeout_ms);
    auto pause = std::chrono::milliseconds(1);
    auto nextAsk = Clock::now() + std::chrono::milliseconds(10);
    for (;;) {
        int status = 0;
        // Asked first in each pass, so a child that ended during the last sleep reports its own
        // exit code even when the deadline has passed meanwhile.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.exit_code = ExitCodeOf(status);
            return result;
        }
        if (done < 0 && errno != EINTR) {
            result.exit_code = -1;
            return result;
        }
        // The child is not reaped yet, so its pid cannot have gone to another process. The second
        // kill reaches the child itself should the group not exist.
        if (request.timeout_ms > 0 && Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            result.timed_out = true;
            result.exit_code = WaitBlocking(pid);
            return result;
        }
        if (request.keep_going && Clock::now() >= nextAsk) {
            if (!request.keep_going()) {
                ::kill(-pid, SIGKILL);
                ::kill(pid, SIGKILL);
                result.stopped = true;
                result.exit_code = WaitBlocking(pid);
                return result;
            }
            nextAsk = Clock::now() + std::chrono::milliseconds(10);
        }
        std::this_thread::sleep_for(pause);
        // The sleeps last 1, 2, 4, 8, 16 and then 32 ms, where they stay, as only a pause under 20
        // is doubled: short programs are noticed soon, long ones cost few wake-ups.
        if (pause < std::chrono::milliseconds(20))
            pause *= 2;
    }
}

} // namespace Os
