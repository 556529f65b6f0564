// The program's command-line actions end to end, in-process: the application object's start-up
// and action loop with the real generator and main dialog, the main dialog driven offscreen and
// every box answered from the queue; what each command line writes to standard output and error.
#include "shell/Varnhold.h"
#include "shell/VarnholdDlg.h"

#include "tests/shell/demo_fixture.h"

#include "core/path_functions.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kWelcome =
    "The welcome dialog is not part of this build yet, so there is nothing to choose; Tolvane ends here.";

} // namespace

TEST(ProgramFlow, CommandLineActionsRunThroughTheApplicationObject)
{
    DemoFixture::World world(false);
    const std::string project = world.RomProject();
    const std::string missing = world.Folder("none") + "/missing";
    const std::string enemies = "The Enemies editor is not part of this build yet.";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int mainDialogs; // closed by the user
        std::vector<std::string> boxes;
        std::string out; // a line standard output holds besides "Starting Tolvane"
        std::string err;
    };
    const Row rows[] = {
        {"no arguments", {}, 0, {kWelcome}, "", ""},
        {"-ignore", {"-ignore", "anything", "more"}, 0, {kWelcome}, "", ""},
        {"a project file", {project}, 1, {kWelcome}, "", ""},
        {"a missing file",
         {missing},
         0,
         {kWelcome},
         "    the file cannot be launched in the editor.\n",
         "Cannot find the file " + missing},
        {"openquit", {"openquit", project}, 1, {}, "", ""},
        {"open", {"open", project}, 1, {kWelcome}, "", ""},
        {"edit|enemies", {"edit|enemies", project}, 0, {enemies, kWelcome}, "", ""},
        {"editquit|enemies", {"editquit|enemies", project}, 0, {enemies}, "", ""},
        {"three arguments", {"anything", "enemies", project}, 0, {enemies, kWelcome}, "", ""},
        {"newrom with a file",
         {"newrom", project},
         0,
         {"Unexpected command ''newrom|" + project +
              "' is not recognized: no action was taken.' will be ignored, and a prompt will occur instead.",
          kWelcome},
         "",
         ""},
        {"open of a missing file",
         {"open", missing},
         0,
         {kWelcome},
         "    the command open  cannot be executed.\n",
         "Cannot find the file " + missing},
        {"four arguments", {"a", "b", "c", "d"}, 0, {kWelcome}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
        for (std::size_t i = 0; i < row.boxes.size(); ++i)
            ui.Prompts().AnswerMessageBox(IDOK);
        int shown = 0;
        for (int i = 0; i < row.mainDialogs; ++i)
            ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
                ++shown;
                EXPECT_EQ(static_cast<CVarnholdDlg&>(d).m_projectPath, project);
                Gui::UserInput::Click(d, IDCANCEL);
            });
        std::vector<const char*> argv = {"tolvane"};
        for (const std::string& a : row.args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        {
            CVarnholdApp app(static_cast<int>(argv.size()), argv.data());
            EXPECT_FALSE(app.InitInstance());
            app.ExitInstance();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, row.mainDialogs);
        EXPECT_EQ(ui.Prompts().MessageTexts(), row.boxes);
        EXPECT_EQ(out.rfind("Starting Tolvane\n", 0), 0u) << out;
        if (!row.out.empty()) {
            EXPECT_NE(out.find(row.out), std::string::npos) << out;
        }
        if (row.err.empty()) {
            EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(row.err), std::string::npos) << err;
        }
    }
}

TEST(ProgramFlow, EditRomOpensAnExistingProjectAtOnceAndOtherwiseSaysCreationIsNotBuilt)
{
    DemoFixture::World world;
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    const std::unique_ptr<IActionStep> generator = MakeActionStep(&world.Settings());
    const std::string demos = Paths::GetParentDirectory(Paths::GetDirectory(world.RomProject()));
    ui.Drive(IDD_VARNHOLD_DIALOG, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
    EXPECT_EQ(generator->ProcessAction("immediaterom", demos + "/Demo.nes"), "prompt");
    EXPECT_TRUE(ui.Prompts().Log().empty());

    ui.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    EXPECT_EQ(generator->ProcessAction("immediaterom", demos + "/Fresh.nes"), "prompt");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ui.Prompts().MessageTexts(),
              std::vector<std::string>{"Creating a new project is not part of this build yet."});
}
