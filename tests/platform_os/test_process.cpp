/*
 * Starts real child processes and checks what the caller sees of them. The RunProcess tests fill a
 * request, often through Shell, block until the child has ended, then read its result and the
 * output file in a scratch folder. StartProcess hands back a pid while the child may still be
 * running, so those tests poll with GoneWithin before they look at what the child did. Several
 * tests depend on real time, with limits set well apart from the sleeps they are compared with.
 */
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TestSupport::ReadText;

// The script travels as one argument after -c, so only the shell takes it apart. The default limit
// is a ceiling that ends a hung script, not a delay.
Os::ProcessRequest Shell(const std::string& script, int timeout_ms = 20000)
{
    Os::ProcessRequest r;
    r.program = "/bin/sh";
    r.args = {"-c", script};
    r.timeout_ms = timeout_ms;
    return r;
}

TEST(ProcessRunner, ExitCodesAndSignals)
{
    // In the last row the shell kills itself, and death by a signal is expected as 128 plus its
    // number: 128 + 9 = 137. 255 is the highest status a process can exit with.
    struct Case {
        const char* script;
        int code;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -9 $$", 128 + SIGKILL}};
    for (const auto& c : cases) {
        auto result = Os::RunProcess(Shell(c.script));
        EXPECT_TRUE(result.started) << c.script;
        EXPECT_FALSE(result.timed_out) << c.script;
        EXPECT_EQ(result.exit_code, c.code) << c.script;
    }
}

TEST(ProcessRunner, ArgumentsArriveUnchangedAndNothingIsInterpreted)
{
    const TestSupport::ScratchFolder scratch{"proc"};
    const std::string& dir = scratch.path();
    Os::ProcessRequest r;
    r.program = "/usr/bin/printf";
    const std::vector<std::string> hostile = {"a b", "\"q\"", "$(touch pwned)", "`touch pwned`", "x;touch pwned",
                                              "-n",  ""};
    // The doubled backslash leaves the newline escape for printf to interpret. printf reuses its
    // format until the arguments run out, so seven strings give seven lines; the empty one must
    // still arrive and print as [].
    r.args = {"[%s]\\n"};
    r.args.insert(r.args.end(), hostile.begin(), hostile.end());
    r.working_folder = dir;
    r.stdout_path = dir + "/out";
    auto result = Os::RunProcess(r);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(ReadText(dir + "/out"), "[a b]\n[\"q\"]\n[$(touch pwned)]\n[`touch pwned`]\n[x;touch pwned]\n[-n]\n[]\n");
    // Had a shell seen the arguments, one of the three touch strings would have created this file
    // in the working folder.
    EXPECT_EQ(Os::Kind(dir + "/pwned"), Os::FileKind::Missing);
}

TEST(ProcessRunner, WorkingFolderAndStdinFromDevNull)
{
    const TestSupport::ScratchFolder scratch{"proc"};
    const std::string& dir = scratch.path();
    // cat ends at once only if its input is empty; on an inherited terminal it would wait until
    // the time limit.
    auto r = Shell("pwd; cat; echo end");
    r.working_folder = dir;
    r.stdout_path = dir + "/out";
    auto result = Os::RunProcess(r);
    EXPECT_EQ(result.exit_code, 0);
    // The shell reports its folder with links resolved, so the raw scratch path could differ from
    // it.
    EXPECT_EQ(ReadText(dir + "/out"), Os::CanonicalPath(dir) + "\nend\n");
}

TEST(ProcessRunner, TimeLimitKillsTheWholeGroup)
{
    const TestSupport::ScratchFolder scratch{"proc"};
    const std::string& dir = scratch.path();
    // The grandchild would write its file after two seconds if it survived the kill.
    auto r = Shell("(sleep 2; touch late) & sleep 30", 300);
    r.working_folder = dir;
    const auto start = std::chrono::steady_clock::now();
    auto result = Os::RunProcess(r);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timed_out);
    EXPECT_EQ(result.exit_code, 128 + SIGKILL);
    // Ten seconds lies far above the 300 ms limit and far below the 30 second sleep, so a slow
    // machine passes and a missed kill does not.
    EXPECT_LT(took, std::chrono::seconds(10));
    ::sleep(3);
    EXPECT_EQ(Os::Kind(dir + "/late"), Os::FileKind::Missing);
    // -1 means this process has no children at all; 0 would be one still running, a pid one that
    // had ended unreaped. The test must therefore have no other child of its own.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
}

TEST(ProcessRunner, OnlyTheStandardStreamsAreInherited)
{
    const TestSupport::ScratchFolder scratch{"proc"};
    const std::string& dir = scratch.path();
    const int fd = ::open((dir + "/open").c_str(), O_WRONLY | O_CREAT, 0600); // no close-on-exec
    ASSERT_GE(fd, 0);
    auto r = Shell("ls /proc/self/fd");
    r.stdout_path = dir + "/out";
    EXPECT_EQ(Os::RunProcess(r).exit_code, 0);
    ::close(fd);
    // 0, 1, 2 and the folder that ls itself opens.
    const std::string listing = ReadText(dir + "/out");
    // One leaked descriptor would make a fifth line.
    EXPECT_LE(std::count(listing.begin(), listing.end(), '\n'), 4) << listing;
}

TEST(ProcessRunner, StartFailures)
{
    Os::ProcessRequest missing;
    missing.program = "/no/such/program";
    auto result = Os::RunProcess(missing);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error, 0);

    // The program exists here, so only the folder can prevent the start.
    auto bad_folder = Shell("exit 0");
    bad_folder.working_folder = "/no/such/folder";
    EXPECT_FALSE(Os::RunProcess(bad_folder).started);
}

} // namespace

namespace {

// True once the process is gone from the table: ended and reaped (a zombie still has its entry).
bool GoneWithin(int pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // Signal 0 delivers nothing and only looks the pid up. ESRCH is required because other
        // errors, such as EPERM, mean that the process exists.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        ::usleep(5000);
    }
    return false;
}

} // namespace

TEST(ProcessStart, StartsFromPathWithTheArgumentsAsGivenAndReapsTheChild)
{
    const TestSupport::ScratchFolder scratch{"proc"};
    const std::string target = scratch / "a b;$(touch pwned)";
    // "touch" is found on PATH; its one argument is a file name that a shell would have split.
    const auto started = Os::StartProcess("touch", {target});
    ASSERT_TRUE(started.started) << started.error;
    // This wait also ensures that touch has finished before its file is looked for.
    EXPECT_TRUE(GoneWithin(started.pid, std::chrono::seconds(10))) << "the child was not reaped";
    EXPECT_EQ(Os::Kind(target), Os::FileKind::File);
    EXPECT_EQ(Os::Kind(scratch / "pwned"), Os::FileKind::Missing);
}

TEST(ProcessStart, DoesNotWaitForTheChild)
{
    const auto start = std::chrono::steady_clock::now();
    const auto started = Os::StartProcess("/bin/sleep", {"3"});
    ASSERT_TRUE(started.started);
    // The bound is shorter than the child's three seconds, so a call that waited for the child
    // would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::kill(started.pid, SIGKILL);
    // No waitpid is called in this test, so the reaping has to come from StartProcess.
    EXPECT_TRUE(GoneWithin(started.pid, std::chrono::seconds(10)));
}

TEST(ProcessStart, AMissingProgramIsNotStarted)
{
    // Covers a bare name to look up on PATH, an absolute path and an empty name.
    for (const char* program : {"tolvane-no-such-program", "/nonexistent/prog", ""}) {
        const auto started = Os::StartProcess(program, {});
        EXPECT_FALSE(started.started) << program;
        EXPECT_NE(started.error, 0) << program;
    }
}
