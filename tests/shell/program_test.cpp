// Starts the built program offscreen with a program folder of its own.
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/ProcessRunner.h"
#include "platform/os/ProjectLock.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing output file shows
// up as failed text checks. Binary mode keeps "\r\n" as it is, which the comparison of the
// settings file with its original text needs.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ProgramRun {
    Os::ProcessResult result;
    std::string out;
};

// Both variables are set in the test's own environment before RunProcess starts the program. The
// folder variable is removed again after the run, while QT_QPA_PLATFORM stays set. A second call
// with the same folder names the same stdout.txt, so the text is copied into the result before
// returning.
ProgramRun Start(const std::string& folder, const std::vector<std::string>& args)
{
    // The program takes its folder, and so its settings file, from this variable.
    ::setenv("TOLVANE_PROGRAM_PATH", Paths::Combine({folder, "tolvane"}).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Os::ProcessRequest request;
    request.program = TOLVANE_BINARY_DIR "/bin/tolvane";
    request.args = args;
    request.stdout_path = Paths::Combine({folder, "stdout.txt"});
    request.timeout_ms = 60000;
    ProgramRun run;
    run.result = Os::RunProcess(request);
    ::unsetenv("TOLVANE_PROGRAM_PATH");
    run.out = ReadFile(request.stdout_path);
    return run;
}

// The welcome dialog, closed at once in a run that nobody can answer.
const char* kWelcomeLine = "Unattended: no driver for the modal run of dialog 115, closed as cancelled\n";

} // namespace

TEST(Program, StartsOffscreenReadsItsSettingsAndRunsTheLoopToItsEnd)
{
    const std::string folder = Os::TempFolder::CreateFolder("program");
    const std::string settings = Paths::Combine({folder, "tolvane.appsettings"});
    const std::string text = "[PromptOnClose]\r\nvalue=yes\r\n";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the program starts.
    std::ofstream(settings, std::ios::binary) << text;

    const ProgramRun run = Start(folder, {});
    ASSERT_TRUE(run.result.started);
    EXPECT_FALSE(run.result.timed_out);
    EXPECT_EQ(run.result.exit_code, 0);
    // rfind with position 0 can match only at the very start, so 0 means that the output begins
    // with this line.
    EXPECT_EQ(run.out.rfind("Starting Tolvane\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Message box: Unable to read app settings:\n"), std::string::npos)
        << "its own settings file was read: " << run.out;
    EXPECT_NE(run.out.find(kWelcomeLine), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(settings), text) << "nothing is written without a choice in the welcome dialog";
}

TEST(Program, AProjectOnTheCommandLineOpensInTheMainDialog)
{
    const std::string folder = Os::TempFolder::CreateFolder("program");
    const std::string project = Paths::Combine({folder, "Demo.do1rom"});
    std::ofstream(project) << "[PROJECT]\r\n";
    const std::string settings = Paths::Combine({folder, "tolvane.appsettings"});
    // Unlike the settings of the test above, these must not lead to an "Unable to read" box, which
    // is checked below.
    std::ofstream(settings, std::ios::binary) << "[MruMaxCount]\r\nvalue=7\r\n";

    const ProgramRun run = Start(folder, {project});
    ASSERT_TRUE(run.result.started);
    EXPECT_EQ(run.result.exit_code, 0);
    // The project file is too old to open as it is: the main dialog's load reports why, declined.
    const std::string loadLine = "Message box: Unable to load the project " + project + " while upgrading the project:";
    const std::size_t g = run.out.find(loadLine);
    const std::size_t w = run.out.find(kWelcomeLine);
    // Both positions must be found before they are compared: npos is the largest value, so a
    // missing welcome line would otherwise pass the order check.
    ASSERT_NE(g, std::string::npos) << run.out;
    ASSERT_NE(w, std::string::npos) << run.out;
    EXPECT_LT(g, w) << "a failed load goes back to the welcome dialog";
    EXPECT_EQ(run.out.find("Unable to read"), std::string::npos) << run.out;

    // Gone.do1rom is not created here, so this run covers a path without a file; the welcome
    // dialog must still follow.
    const ProgramRun missing = Start(folder, {Paths::Combine({folder, "Gone.do1rom"})});
    EXPECT_NE(missing.out.find("    the file cannot be launched in the editor.\n"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find(kWelcomeLine), std::string::npos) << missing.out;
}

TEST(Program, AProjectHeldByAnotherInstanceIsNotOpenedTwice)
{
    const std::string folder = Os::TempFolder::CreateFolder("program");
    const std::string project = Paths::Combine({folder, "Held.do1rom"});
    std::ofstream(project) << "[PROJECT]\r\n";
    // The test itself holds the lock, under another spelling of the path: "/./Held.do1rom" here
    // and "/Held.do1rom" on the command line. The program must see both as one file. The lock has
    // to outlive the first run.
    std::unique_ptr<Os::ProjectLock> held = Os::ProjectLock::Acquire(folder + "/./Held.do1rom", 0);
    ASSERT_TRUE(held);

    const ProgramRun run = Start(folder, {"openquit", project});
    ASSERT_TRUE(run.result.started);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_NE(run.out.find("Message box: Ensure that another instance of the application doesn't already have this "
                           "file open.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(kWelcomeLine), std::string::npos) << "openquit ends with the dialog: " << run.out;

    // Destroying the lock object releases the project. The same command must now get past the lock
    // check and reach the load, which fails on the bare [PROJECT] file.
    held.reset();
    const ProgramRun free = Start(folder, {"openquit", project});
    EXPECT_EQ(free.out.find("Ensure that another instance"), std::string::npos) << free.out;
    EXPECT_NE(free.out.find("Message box: Unable to load the project " + project), std::string::npos) << free.out;
}
