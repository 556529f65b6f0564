// The program's command-line actions end to end, in-process: the application object's start-up
// and action loop with the real generator and main dialog, the main dialog driven offscreen and
// every box answered from the queue; what each command line writes to standard output and error.
#include "shell/Varnhold.h"
#include "shell/DlgCreateNewProject.h"
#include "shell/VarnholdDlg.h"

#include "tests/shell/demo_fixture.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_editors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stands in a row's boxes for the welcome dialog, which the user closes without a choice.
const std::string kWelcome = "<the welcome dialog>";
// Like kWelcome, a marker for the test alone: the loop below compares it by text and queues a
// driver in its place, so it must not equal the text of a real box.
const std::string kArmor = "<the armor editor, cancelled>";

} // namespace

TEST(ProgramFlow, CommandLineActionsRunThroughTheApplicationObject)
{
    DemoFixture::World world(false);
    const std::string project = world.RomProject();
    // The folder is made but the file in it is not, so the path fails for the missing file alone.
    const std::string missing = world.Folder("none") + "/missing";
    // One command line and what it must cause. The boxes mix markers for dialogs with the texts of
    // real message boxes.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        // How many times the main dialog opens; the driver closes it each time.
        int mainDialogs; // closed by the user
        std::vector<std::string> boxes;
        std::string out; // a line standard output holds besides "Starting Tolvane"
        std::string err;
    };
    // The rows show what follows an action: "open" and "edit|armor" come back to the welcome
    // dialog, while "openquit" and "editquit|armor" end the program without it. The three-argument
    // form with "armor" in the middle behaves like "edit|armor", and four arguments go straight to
    // the welcome dialog.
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
        {"edit|armor", {"edit|armor", project}, 0, {kArmor, kWelcome}, "", ""},
        {"editquit|armor", {"editquit|armor", project}, 0, {kArmor}, "", ""},
        {"three arguments", {"anything", "armor", project}, 0, {kArmor, kWelcome}, "", ""},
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
        // New for each row, so answers and drivers left from one command line cannot serve the
        // next.
        Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
        std::vector<std::string> boxes;
        // Splits the row's boxes: a marker becomes a driver for its dialog, a text becomes an
        // expected message with OK as its answer. The texts are compared in order after the run.
        for (const std::string& box : row.boxes) {
            if (box == kWelcome) {
                ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
            } else if (box == kArmor) {
                ui.Drive(IDD_ARMOR, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
            } else {
                boxes.push_back(box);
                ui.Prompts().AnswerMessageBox(IDOK);
            }
        }
        int shown = 0;
        for (int i = 0; i < row.mainDialogs; ++i)
            ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
                ++shown;
                // The cast is unchecked and relies on this template belonging to CVarnholdDlg.
                EXPECT_EQ(static_cast<CVarnholdDlg&>(d).m_projectPath, project);
                Gui::UserInput::Click(d, IDCANCEL);
            });
        // The program name comes first, as in a real argument list, so the row "open" with its
        // file gives a count of 3. The pointers refer to strings in the row, which outlive the
        // application object.
        std::vector<const char*> argv = {"tolvane"};
        for (const std::string& a : row.args)
            argv.push_back(a.c_str());
        // Capturing starts before the application object exists, so whatever its constructor
        // prints is included.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        {
            // The object gets a block of its own so that it is destroyed before the captured
            // output is read.
            CVarnholdApp app(static_cast<int>(argv.size()), argv.data());
            // InitInstance carries out the whole command line, dialogs included. False is the
            // expected result even when all went well: there is no message loop left to run.
            EXPECT_FALSE(app.InitInstance());
            app.ExitInstance();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // Counted in the driver, so a main dialog that failed to open shows up here.
        EXPECT_EQ(shown, row.mainDialogs);
        EXPECT_EQ(ui.Prompts().MessageTexts(), boxes);
        EXPECT_EQ(out.rfind("Starting Tolvane\n", 0), 0u) << out;
        // An empty text in the row means that nothing is asked of the output beyond its first
        // line.
        if (!row.out.empty()) {
            EXPECT_NE(out.find(row.out), std::string::npos) << out;
        }
        // A row without an error text must also be free of "ERROR"; other output on standard error
        // is allowed.
        if (row.err.empty()) {
            EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(row.err), std::string::npos) << err;
        }
    }
}

namespace {

// The templates of the build in the test's program folder.
void InstallTemplates(const DemoFixture::World& world, const std::set<std::string>& without = {})
{
    for (const char* kind : {"values", "std.tbl", "dte.tbl", "dialogue", "editorsettings", "pal", "strings"}) {
        if (without.count(kind))
            continue;
        const std::string name = std::string("Tolvane.") + kind + ".template";
        // Without overwrite_existing copy_file fails on a target that is already there. The macro
        // has to be a string literal, since it is joined to "/bin/" at compile time.
        fs::copy_file(TOLVANE_BINARY_DIR "/bin/" + name, world.ProgramFolder() + "/" + name,
                      fs::copy_options::overwrite_existing);
    }
}

// Runs the program's application object without arguments, as a start from the desktop.
void StartWithoutArguments()
{
    const char* argv[] = {"tolvane"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        CVarnholdApp app(1, argv);
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
    }
    // The output is dropped, but both captures still have to be ended: Google Test allows one
    // capture of each stream at a time, and the next one would abort the test program.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

// The names directly in the folder, subfolders included but not their contents. A set makes the
// result independent of the order in which the file system lists them.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

} // namespace

TEST(ProgramFlow, EditRomOpensAnExistingProjectAtOnceAndOtherwiseMakesOne)
{
    DemoFixture::World world;
    InstallTemplates(world);
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    // The generator is driven directly here, without the application object, so the test sees the
    // follow-up action that each call returns.
    const std::unique_ptr<IActionStep> generator = MakeActionStep(&world.Settings());
    // Up two levels, from the project file to the folder that holds the Demo folder. A ROM placed
    // there has its project in a subfolder of its own name.
    const std::string demos = Paths::GetParentDirectory(Paths::GetDirectory(world.RomProject()));
    ui.Drive(IDD_VARNHOLD_DIALOG, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
    // Demo.nes belongs to the existing project in Demo, so the main dialog opens with no
    // new-project dialog between. The result "prompt" is the next action for the loop.
    EXPECT_EQ(generator->ProcessAction("immediaterom", demos + "/Demo.nes"), "prompt");
    EXPECT_TRUE(ui.Prompts().Log().empty());

    // A ROM without its project: the dialog in its Edit ROM form, filled in and locked.
    const std::string rom = demos + "/Fresh.nes";
    // The same ROM under a name for which no project folder exists yet.
    fs::copy_file(demos + "/Demo/Demo.work.nes", rom);
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) {
        auto& dlg = static_cast<CDlgCreateNewProject&>(d);
        EXPECT_EQ(dlg.m_title.text, "Edit ROM");
        EXPECT_EQ(d.Get<Gui::Edit>(IDC_NEWASM_EDIT_PROJECTNAME).GetText(), "Fresh");
        // The name comes from the ROM file, Fresh.nes giving "Fresh", and cannot be changed,
        // because the next Edit ROM has to find the project under that name.
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_NEWASM_EDIT_PROJECTNAME).IsEnabled());
        Gui::UserInput::Click(d, IDOK);
    });
    // Creating a project shows this dialog before the main dialog opens, so it needs a driver of
    // its own.
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
    int shown = 0;
    ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
        ++shown;
        EXPECT_EQ(static_cast<CVarnholdDlg&>(d).m_projectPath, demos + "/Fresh/Fresh.do1rom");
        Gui::UserInput::Click(d, IDCANCEL);
    });
    EXPECT_EQ(generator->ProcessAction("immediaterom", rom), "prompt");
    EXPECT_EQ(shown, 1);
    // The path is stored with the *PRJ* token in place of the folder's full path.
    EXPECT_EQ(Ini::ReadString(demos + "/Fresh/Fresh.do1rom", "REF", "publish", ""), "*PRJ*/Fresh.nes");
    EXPECT_TRUE(ui.Prompts().Log().empty());

    // Again: the project is there now, so it opens at once.
    ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
        ++shown;
        Gui::UserInput::Click(d, IDCANCEL);
    });
    EXPECT_EQ(generator->ProcessAction("immediaterom", rom), "prompt");
    // One opening from the creation above and one from this call. No driver was queued for the
    // new-project dialog, as it must not appear again.
    EXPECT_EQ(shown, 2);
}

// From the welcome dialog of a start without arguments to a new ROM project open in the main
// dialog, and back; without the palette template the same way ends in one box and no folder.
TEST(ProgramFlow, ANewRomProjectFromTheWelcomeDialog)
{
    DemoFixture::World world(false);
    InstallTemplates(world);
    const std::string parent = world.Folder("hacks");
    const std::string rom = Paths::GetDirectory(world.RomProject()) + "/Demo.work.nes";
    // Used for both rounds, so the second differs from the first only by the missing template.
    const auto fill = [&](Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New ROM Project");
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, parent);
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PROJECTNAME, "MyHack");
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, rom);
        Gui::UserInput::Click(d, IDOK);
    };
    {
        Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
        ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDC_PROJECTS_BTN_NEWROM); });
        ui.Drive(IDD_DLG_NEWASM, fill);
        ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
        int buttons = 0;
        ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
            buttons = static_cast<int>(static_cast<CVarnholdDlg&>(d).EditorButtons().size());
            Gui::UserInput::Click(d, IDCANCEL);
        });
        // The second driver for this template: when the main dialog closes, the loop returns to
        // the welcome dialog, and cancelling there ends the program.
        ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
        StartWithoutArguments();
        // Pins the number of editor buttons for a new ROM project; adding or removing an editor
        // changes it.
        EXPECT_EQ(buttons, 14);
        EXPECT_TRUE(ui.Prompts().Log().empty());
    }
    const std::string folder = parent + "/MyHack";
    // Counts the entries of a fresh project folder, so a change in what creation writes shows up
    // here.
    EXPECT_EQ(Names(folder).size(), 12u);
    EXPECT_EQ(Ini::ReadString(folder + "/MyHack.do1rom", "PROJECT", "type", ""), "rom");
    EXPECT_EQ(Ini::ReadString(folder + "/MyHack.editorsettings", "EDITOR-partysetup", "modulepath", ""), "*builtin");
    // The new project stands first in the recent list, and it is read from the settings file, so
    // the list was saved.
    EXPECT_EQ(Ini::ReadString(world.SettingsFile(), "MRU", "mru0", ""), folder + "/MyHack.do1rom");

    // An existing project folder would be refused in the new-project dialog itself, and the second
    // round would not reach the missing template.
    fs::remove_all(folder);
    fs::remove(world.ProgramFolder() + "/Tolvane.pal.template");
    {
        Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
        ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDC_PROJECTS_BTN_NEWROM); });
        ui.Drive(IDD_DLG_NEWASM, fill);
        ui.Prompts().AnswerMessageBox(IDOK);
        ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
        StartWithoutArguments();
        // The failure comes back as if it were the next action, and the loop does not know it as a
        // command. That is why the error text sits inside the "Unexpected command" message, and
        // why the welcome dialog follows.
        EXPECT_EQ(ui.Prompts().MessageTexts(),
                  std::vector<std::string>{"Unexpected command 'Failed to copy '" + world.ProgramFolder() +
                                           "/Tolvane.pal.template' into the project as 'MyHack.pal' will be ignored, "
                                           "and a prompt will occur instead."});
    }
    // A creation that fails part of the way must leave no folder behind; it would also block a
    // second try under the same name.
    EXPECT_FALSE(fs::exists(folder));
}

TEST(ProgramFlow, ANewAssemblyProjectFromTheWelcomeDialog)
{
    DemoFixture::World world(false);
    InstallTemplates(world);
    const std::string parent = world.Folder("hacks");
    // The archive of the demo assembly project serves as the prototype, in the field that takes a
    // ROM for a ROM project.
    const std::string zip = Paths::GetDirectory(world.AsmProject()) + "/DemoAsm.revert.zip";
    Gui::ScriptedUi ui([](const std::string& m) { ADD_FAILURE() << m; });
    ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDC_PROJECTS_BTN_NEWASM); });
    ui.Drive(IDD_DLG_NEWASM, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New Assembly Project");
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, parent);
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_PROJECTNAME, "AsmHack");
        Gui::UserInput::Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, zip);
        Gui::UserInput::Click(d, IDOK);
    });
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
    // Starts as false, so the check after the run also fails if the main dialog never opens.
    bool compileShown = false;
    ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
        compileShown = d.Get<Gui::Control>(IDC_VRH_BTN_COMPILE).IsVisible();
        Gui::UserInput::Click(d, IDCANCEL);
    });
    ui.Drive(IDD_WELCOME, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
    StartWithoutArguments();
    EXPECT_TRUE(ui.Prompts().Log().empty());
    EXPECT_TRUE(compileShown);
    const std::string project = parent + "/AsmHack/AsmHack.do1asm";
    EXPECT_EQ(Ini::ReadString(project, "PROJECT", "revert", ""), "AsmHack.revert.zip");
    // The library option was left alone in the dialog, so the project refers to the library in the
    // program folder, by the *APP* token instead of a full path.
    EXPECT_EQ(Ini::ReadString(project, "REF", "asmdll", ""), "*APP*/tidewell.so");
    // A new assembly project has its source folder but no ROM yet: neither the working file nor
    // the published one may exist.
    EXPECT_FALSE(fs::exists(parent + "/AsmHack/AsmHack.work.nes"));
    EXPECT_FALSE(fs::exists(parent + "/AsmHack/AsmHack.nes"));
    EXPECT_TRUE(fs::exists(parent + "/AsmHack/asm"));
}
