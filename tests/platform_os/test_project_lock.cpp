// The project file's lock between instances: one lock per file whatever its spelling, held until
// its holder lets go or dies, and never inherited by a child process.
#include "platform/os/ProjectLock.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// TwoSpellingsOfOneFileMeetOneLock calls this twice with one name and needs two different folders
// back. The stream is a temporary, so the text is written and the file closed before the path is
// returned.
std::string NewProject(const std::string& name)
{
    const std::string folder = Os::TempFolder::CreateFolder("lock");
    const std::string file = folder + "/" + name;
    std::ofstream(file) << "[PROJECT]\n";
    return file;
}

// A child process that takes the lock and then waits to be killed; returns its pid once it holds it.
pid_t HolderProcess(const std::string& project)
{
    // The pipe makes the parent wait until the child has tried for the lock; without it a test
    // could ask for the lock first.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        auto lock = Os::ProjectLock::Acquire(project, 0);
        const char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // The child never leaves this loop, so the lock's destructor does not run and only the
        // death of the process can release it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // If the child dies before it writes, read reaches end of file, c stays 0 and the caller gets
    // -1. That needs the parent's own write end closed first, or read would block forever.
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    return c == 'y' ? pid : -1;
}

} // namespace

TEST(ProjectLock, TwoSpellingsOfOneFileMeetOneLock)
{
    const std::string project = NewProject("Quest.do1rom");
    const std::string folder = project.substr(0, project.rfind('/'));
    const std::string link = folder + "/alias";
    ASSERT_EQ(::symlink(folder.c_str(), link.c_str()), 0);
    // For a folder /t/a these are /t/a/./Quest.do1rom, /t/a/../a/Quest.do1rom and
    // /t/a/alias/Quest.do1rom, where alias is a link back to /t/a.
    const std::string spellings[] = {folder + "/./Quest.do1rom",
                                     folder + "/../" + folder.substr(folder.rfind('/') + 1) + "/Quest.do1rom",
                                     link + "/Quest.do1rom"};

    auto held = Os::ProjectLock::Acquire(project, 0);
    ASSERT_TRUE(held);
    for (const std::string& other : spellings) {
        EXPECT_EQ(Os::ProjectLock::LockFileFor(other), held->LockFile()) << other;
        // Both attempts come from one process, so the lock must also conflict within a process;
        // classic fcntl record locks would not.
        EXPECT_FALSE(Os::ProjectLock::Acquire(other, 0)) << other;
    }
    // The file name is the same and only the folder differs, so the lock has to depend on the
    // whole path.
    const std::string elsewhere = NewProject("Quest.do1rom");
    EXPECT_TRUE(Os::ProjectLock::Acquire(elsewhere, 0)) << "another project opens meanwhile";
    held.reset();
    EXPECT_TRUE(Os::ProjectLock::Acquire(spellings[2], 0)) << "released with its holder";
}

TEST(ProjectLock, TheWaitIsGivenUpAfterItsTime)
{
    const std::string project = NewProject("Wait.do1rom");
    auto held = Os::ProjectLock::Acquire(project, 0);
    ASSERT_TRUE(held);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Os::ProjectLock::Acquire(project, 300));
    // Only the lower bound is checked, so a loaded machine that wakes late still passes.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST(ProjectLock, AHolderKilledHardBlocksNobody)
{
    const std::string project = NewProject("Killed.do1rom");
    const pid_t holder = HolderProcess(project);
    ASSERT_GT(holder, 0);
    EXPECT_FALSE(Os::ProjectLock::Acquire(project, 0)) << "held by the other process";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned by now, so the holder has ended and its descriptors are closed.
    EXPECT_TRUE(Os::ProjectLock::Acquire(project, 500));
}

TEST(ProjectLock, TheLockFileIsPrivateAndNotInherited)
{
    const std::string project = NewProject("Private.do1rom");
    auto held = Os::ProjectLock::Acquire(project, 0);
    ASSERT_TRUE(held);
    struct stat st {};
    ASSERT_EQ(::stat(held->LockFile().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A child that runs another program must not keep the lock: it is close-on-exec.
    const pid_t child = ::fork();
    // fork copies the lock's descriptor into the child, and the exec is what drops it. Should exec
    // fail, _exit ends the child without running the test program's exit handlers a second time.
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    held.reset();
    EXPECT_TRUE(Os::ProjectLock::Acquire(project, 0)) << "the running child holds nothing";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(ProjectLock, WithoutARuntimeFolderTheLocksLieInAPrivateFolderUnderTmp)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the pointer from getenv may not stay valid once the environment is changed.
    const std::string keep = saved ? saved : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string file = Os::ProjectLock::LockFileFor(NewProject("Tmp.do1rom"));
    if (!keep.empty())
        ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
    const std::string folder = "/tmp/tolvane-" + std::to_string(::geteuid());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(file.rfind(folder + "/", 0), 0u) << file;
    struct stat st {};
    // lstat does not follow links, so a link under this name would fail the folder check. No lock
    // is taken in this test, so the folder must exist after LockFileFor alone.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
