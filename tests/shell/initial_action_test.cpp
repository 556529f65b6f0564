/*
 * Checks how command line arguments become the action string the application starts with. One
 * helper builds an argument vector, captures both output streams around the call and returns all
 * three results together. A table of cases then compares the action and standard output exactly
 * and looks for a fragment in standard error. The table uses one file that is created and one path
 * that is not.
 */
#include "shell/Varnhold.h"

#include "core/path_functions.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

struct Outcome {
    std::string action;
    std::string out;
    std::string err;
};

// The fixed first element fills the program's own slot, so `args` holds only what follows it. The
// pointers borrow from `args`, which outlives the call.
Outcome Decide(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"/opt/tolvane/tolvane"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome o;
    o.action = CVarnholdApp::GetIniitalAction(static_cast<int>(argv.size()), argv.data());
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

} // namespace

TEST(InitialAction, TheCommandLineBecomesTheFirstAction)
{
    const std::string folder = Os::TempFolder::CreateFolder("cmdline");
    const std::string project = Paths::Combine({folder, "Demo.do1rom"});
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // first case runs.
    std::ofstream(project) << "[PROJECT]\n";
    const std::string missing = Paths::Combine({folder, "Gone.do1rom"});
    const std::string errorLine = "CVarnholdApp::GetIniitalAction - ERROR! Cannot find the file ";

    struct Case {
        std::vector<std::string> args;
        std::string action;
        std::string out; // standard output, exactly
        std::string err; // a part of standard error; empty: nothing at all
    };
    // A missing file does not always lead to the prompt: {"openquit", missing} does, but three
    // arguments {"anything", "enemies", missing} give "edit|enemies|" plus the path.
    const std::vector<Case> cases = {
        {{}, "prompt", "", ""},
        {{"-ignore"}, "prompt", "", ""},
        {{"-ignore", missing, "x", "y"}, "prompt", "", ""},
        {{project}, "open|" + project, "", ""},
        {{missing}, "prompt", "    the file cannot be launched in the editor.\n", errorLine + missing},
        {{folder}, "prompt", "    the file cannot be launched in the editor.\n", errorLine + folder},
        {{"openquit", project}, "openquit|" + project, "", ""},
        {{"open", project}, "open|" + project, "", ""},
        {{"edit|enemies", project}, "edit|enemies|" + project, "", ""},
        {{"editquit|text", project}, "editquit|text|" + project, "", ""},
        {{"newrom", project}, "newrom|" + project, "", ""},
        {{"openquit", missing}, "prompt", "    the command openquit  cannot be executed.\n", errorLine + missing},
        {{"anything", "enemies", missing}, "edit|enemies|" + missing, "", ""},
        {{"a", "b", "c", "d"}, "prompt", "", ""},
        {{project, project, project, project, project}, "prompt", "", ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Decide(c.args);
        // front() must not be called on an empty list, so the case without arguments gets its own
        // label.
        const std::string label =
            c.args.empty() ? "(none)" : c.args.front() + " ... (" + std::to_string(c.args.size()) + ")";
        EXPECT_EQ(o.action, c.action) << label;
        EXPECT_EQ(o.out, c.out) << label;
        // Searching for an empty string succeeds in any text, so silence has to be tested by
        // equality.
        if (c.err.empty()) {
            EXPECT_EQ(o.err, "") << label;
        } else {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << label << ": " << o.err;
            EXPECT_EQ(o.err.rfind("Varnhold(", 0), 0u) << "the common log format: " << o.err;
        }
    }
}
