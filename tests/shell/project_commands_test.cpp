// The project commands of the main dialog on generated projects, with the real 7za and ca65/ld65
// and a small recording script as the emulator: the files each command should change compared
// afterwards, the others unchanged, and every failure box.
#include "shell/ProjectCommands.h"

#include "core/ini_functions.h"
#include "core/io_archive.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/control.h"
#include "platform/ui/list_view.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "shell/EditorSettingsStore.h"
#include "ui/DlgEditStrings.h"
#include "ui/StrikeCheck.h"
#include "tests/project/generated_project.h"
#include "tests/shell/shell_dialogs_support.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using Gui::UserInput::Click;

namespace {

class Commands : public ShellTest::DialogTest {
protected:
    std::string Folder() const { return project.ProjectFolder; }
    std::string Title() const { return fs::path(project.ProjectPath).stem().string(); }

    // The emulator stand-in: writes its working folder and each argument on a line of its log.
    std::string MakeEmulator()
    {
        // The script gets a folder of its own, so the working folder it logs can be told apart
        // from the project folder and the test's own.
        const std::string folder = dir / "emu";
        fs::create_directories(folder);
        const std::string script = folder + "/fake-emu.sh";
        // The script writes to emu.log.tmp and renames it at the end. EmulatorLog waits for
        // emu.log to exist, so it cannot pick up a half-written log.
        Generated::WriteFile(script, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                                         dir / "emu.log.tmp" + "\"\nmv \"" + dir / "emu.log.tmp" + "\" \"" +
                                         dir / "emu.log" + "\"\n");
        // owner_all includes the execute bit, without which the script could not be started as a
        // program.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    // The log's lines once the emulator wrote it (it is not waited for); empty after 10 s.
    std::vector<std::string> EmulatorLog()
    {
        const std::string log = dir / "emu.log";
        // Up to 1000 waits of 10 ms; the loop ends as soon as the file is there. If it never
        // comes, the stream below fails to open and the list stays empty.
        for (int i = 0; i < 1000 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(Commands, RevertPutsBackTheCleanRomAndTheRevertValues)
{
    Make(project, "Quest", false);
    // The ROM and the values file are both changed first, so that finding them equal to their
    // revert files afterwards proves that both were put back.
    Generated::WriteFile(project.WorkRomPath, std::string(100, 'x'));
    Ini::WriteString(project.ValuesPath, "ROM_SIZE", "desc", "changed");
    // Answers are queued before the command runs, because its boxes come up inside the call.
    // Several answers are used up in the order in which they were queued.
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Revert(nullptr, project);
    EXPECT_EQ(Generated::ReadFile(project.WorkRomPath), Generated::ReadFile(project.RevertPath));
    EXPECT_EQ(Generated::ReadFile(project.ValuesPath), Generated::ReadFile(project.RevertValuesPath));
    EXPECT_EQ(Prompts().Log().at(0).flags, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
}

TEST_F(Commands, RevertAsksAndStopsOnCancelOrWithoutARevertFile)
{
    Make(project, "Quest", false);
    Generated::WriteFile(project.WorkRomPath, std::string(100, 'x'));
    // The snapshot is taken after the ROM was overwritten, so an unchanged folder means that the
    // changed ROM is still there and was not reverted.
    const auto before = TestFolder::snapshot(Folder());
    Prompts().AnswerMessageBox(IDCANCEL);
    ProjectCommands::Revert(nullptr, project);
    EXPECT_EQ(TestFolder::snapshot(Folder()), before);
    // The second half removes the revert file; even with OK as the answer, the command must end
    // with the message that there is nothing to revert to.
    fs::remove(project.RevertPath);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Revert(nullptr, project);
    EXPECT_EQ(Boxes().back(), "This project does not have a reversion file and cannot revert to its initial state.");
}

TEST_F(Commands, ArchiveZipsTheProjectFolderWithTheProjectFileAtTheTop)
{
    Make(project, "Quest", false);
    const std::string archive = dir / "Quest.do1zip";
    Prompts().AnswerFile(archive);
    ProjectCommands::Archive(nullptr, project);
    EXPECT_TRUE(Boxes().empty());
    const auto& prompt = Prompts().Log().at(0);
    EXPECT_EQ(prompt.filter, "DO1 ROM zipped Projects (*.do1zip)|*.do1zip||");
    // The name offered in the prompt is the project file's name with the archive's extension.
    EXPECT_EQ(fs::path(prompt.initial).filename().string(), "Quest.do1zip");
    const auto entries = Io::ListingEntryPaths(Io::ListArchive(archive));
    // The entry paths are compared whole, so "Quest.do1rom" matches only if no folder stands
    // before it in the archive.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Quest.do1rom"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Quest.work.nes"), entries.end());
}

TEST_F(Commands, AFailedArchiveIsReported)
{
    Make(project, "Quest", false);
    // The folder "missing" is not created, so the archive cannot be written there.
    const std::string archive = dir / "missing/Quest.do1zip";
    Prompts().AnswerFile(archive);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Archive(nullptr, project);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Failed to archive the project to '" + archive + "'."});
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(Commands, ArchiveAfterAFailedSaveAsksAndCancelStopsBeforeThePrompt)
{
    Make(project, "Quest", false);
    // The read-only project file makes the save that comes before archiving fail. No file answer
    // is queued, since Cancel has to end the command before a file is asked for.
    ASSERT_TRUE(Os::SetReadOnly(project.ProjectPath));
    Prompts().AnswerMessageBox(IDOK);     // the save's own failure box
    Prompts().AnswerMessageBox(IDCANCEL); // archive anyway? no
    ProjectCommands::Archive(nullptr, project);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], "Failed to save the project.\nDo you want to archive it now anyway?");
    // MB_DEFBUTTON2 makes Cancel the default button, so pressing Enter does not archive a project
    // that was not saved.
    EXPECT_EQ(Prompts().Log()[1].flags, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    Os::ClearReadOnly(project.ProjectPath);
}

TEST_F(Commands, CloneCopiesUnderTheNewNameAndLeavesTheOriginal)
{
    Make(project, "Quest", false);
    // Cloning must not write to the source folder; the snapshot is compared after the command.
    const auto before = TestFolder::snapshot(Folder());
    const std::string target = dir / "Copy/Copy.do1rom";
    Prompts().AnswerFile(target);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Clone(nullptr, project);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cloned the project to " + (dir / "Copy") + "."});
    EXPECT_TRUE(fs::exists(dir / "Copy/Copy.work.nes"));
    // The copied project file must name the renamed ROM. With the old entry, Quest.work.nes, the
    // clone would refer to a file name that belongs to the original.
    EXPECT_EQ(Ini::ReadString(target, "PROJECT", "workrom", ""), "Copy.work.nes");
    EXPECT_EQ(TestFolder::snapshot(Folder()), before);
    EXPECT_EQ(project.ProjectPath, Folder() + "/Quest.do1rom") << "the dialog goes on with the open project";
}

// The two refusals are separate checks. The first answer is a project file that exists; the second
// is a new file name, but in a folder that already holds a project. The boxes are compared
// together at the end, in the order they came up.
TEST_F(Commands, CloneRefusesAnExistingProjectAndAFolderInUse)
{
    Make(project, "Quest", false);
    Prompts().AnswerFile(project.ProjectPath);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Clone(nullptr, project);
    Prompts().AnswerFile(Folder() + "/New.do1rom");
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Clone(nullptr, project);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Please select a new project: cloning is not allowed to overwrite existing projects.",
                           "Please select an empty folder: cloning is not allowed to overwrite existing folders."}));
    EXPECT_FALSE(fs::exists(Folder() + "/New.do1rom"));
}

TEST_F(Commands, PublishCopiesTheWorkingRomAndReportsAFailure)
{
    Make(project, "Quest", false);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Publish(nullptr, project);
    EXPECT_EQ(Generated::ReadFile(project.PublishPath), Generated::ReadFile(project.WorkRomPath));
    EXPECT_EQ(Boxes().back(), "Successfully published working ROM to\n'" + project.PublishPath + "'.");
    // A read-only target from the first, successful publish makes the second one fail, and the box
    // must then name both the source and the target.
    ASSERT_TRUE(Os::SetReadOnly(project.PublishPath));
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Publish(nullptr, project);
    EXPECT_EQ(Boxes().back(),
              "Unable to publish working ROM\n'" + project.WorkRomPath + "'\nto\n'" + project.PublishPath + "'.");
    Os::ClearReadOnly(project.PublishPath);
}

// E5: the real ca65 and ld65 build the working ROM of an assembly project.
TEST_F(Commands, CompileBuildsTheWorkingRom)
{
    Make(project, "Quest", true);
    // With the old ROM gone, the file found afterwards can only come from this compile.
    fs::remove(project.WorkRomPath);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Compile(nullptr, project);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Compilation successful."});
    EXPECT_EQ(fs::file_size(project.WorkRomPath), 262160u);
    // The build's output is asm/do1.nes, and the working ROM must be an exact copy of it.
    EXPECT_EQ(Generated::ReadFile(project.WorkRomPath), Generated::ReadFile(Folder() + "/asm/do1.nes"));
}

TEST_F(Commands, ACompilerRomOfTheWrongSizeFails)
{
    Make(project, "Quest", true);
    const std::string before = Generated::ReadFile(project.WorkRomPath);
    // The replaced build script writes 1000 zero bytes to its third argument, the path where the
    // output is expected. The script itself succeeds, so it is the size check that has to stop the
    // compile.
    Generated::WriteFile(Folder() + "/asm/build.sh", "head -c 1000 /dev/zero > \"$3\"\n");
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Compile(nullptr, project);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Compilation failed:\nexpected the compiler ROM to be 262160 bytes, but "
                                       "it's 1000 instead.."});
    // A ROM of the wrong size must not replace the last working ROM.
    EXPECT_EQ(Generated::ReadFile(project.WorkRomPath), before);
}

// E6: compile first, then the emulator in its own folder with the parameters as arguments.
TEST_F(Commands, RunCompilesFirstAndStartsTheEmulatorInItsFolder)
{
    Make(project, "Quest", true);
    // Removing the ROM shows that Run compiles before it looks for the ROM; in the other order it
    // would end with the box for a missing working ROM.
    fs::remove(project.WorkRomPath);
    settings.RunExe = MakeEmulator();
    settings.RunParams = "--rom %1 --x";
    settings.CompileBeforeRun = true;
    ProjectCommands::Run(nullptr, project, settings);
    // A successful compile inside Run shows no box, unlike the Compile command, which reports
    // success.
    EXPECT_TRUE(Boxes().empty());
    // The first line of the log is the working folder, and the arguments follow. "--rom %1 --x"
    // splits into three arguments, and the middle one becomes the ROM's path.
    EXPECT_EQ(EmulatorLog(), (std::vector<std::string>{dir / "emu", "--rom", project.WorkRomPath, "--x"}));
    EXPECT_EQ(fs::file_size(project.WorkRomPath), 262160u);
}

// One case for RunParameters. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The args are the expected result, in order.
struct RunRow {
    std::string name;
    std::string params;
    std::string romName;           // the working ROM's file name
    std::vector<std::string> args; // "$ROM" is the working ROM's path
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in failure
// messages instead of the object's bytes.
void PrintTo(const RunRow& r, std::ostream* os)
{
    *os << r.name;
}

// TEST_P needs a fixture that has both the test base and the parameter interface; Commands
// supplies the first along with the emulator helpers.
class RunParameters : public Commands, public ::testing::WithParamInterface<RunRow> {};

// The working ROM's path is one argument whatever it holds; no shell ever sees it.
TEST_P(RunParameters, BecomeTheEmulatorsArguments)
{
    const RunRow& row = GetParam();
    Make(project, "Quest", false);
    const std::string rom = Folder() + "/" + row.romName;
    // Rows that keep the generated name skip the copy, because copy_file throws when the target
    // already exists.
    if (rom != project.WorkRomPath)
        fs::copy_file(project.WorkRomPath, rom);
    project.WorkRomPath = rom;
    settings.RunExe = MakeEmulator();
    settings.RunParams = row.params;
    settings.CompileBeforeRun = true; // a ROM project never compiles
    ProjectCommands::Run(nullptr, project, settings);
    EXPECT_TRUE(Boxes().empty());
    std::vector<std::string> expected{dir / "emu"};
    for (std::string arg : row.args) {
        // Puts the real path in place of the four characters "$ROM". In "-rom=$ROM" they are found
        // at 5, which gives "-rom=" followed by the path. An argument without them stays as it is.
        if (const auto at = arg.find("$ROM"); at != std::string::npos)
            arg.replace(at, 4, rom);
        expected.push_back(arg);
    }
    EXPECT_EQ(EmulatorLog(), expected);
    // If a shell evaluated the name in the CommandText row, its "touch x" would leave a file x in
    // the folder where that shell ran. The three checks cover the emulator's folder, the project
    // folder and the test's own working folder.
    EXPECT_FALSE(fs::exists(dir / "emu/x"));
    EXPECT_FALSE(fs::exists(Folder() + "/x"));
    EXPECT_FALSE(fs::exists("x"));
}

// Empty parameters pass the ROM alone, while parameters without %1 pass no ROM at all. In the
// Quotes row the quotes in the parameters only group text and disappear, but those in the file
// name survive because the name is put in after splitting. The function at the end turns each
// row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, RunParameters,
    ::testing::Values(RunRow{"Empty", "", "Quest.work.nes", {"$ROM"}},
                      RunRow{"Twice", "%1 --x %1", "Quest.work.nes", {"$ROM", "--x", "$ROM"}},
                      RunRow{"WithoutTheRom", "--fullscreen -v", "Quest.work.nes", {"--fullscreen", "-v"}},
                      RunRow{"InsideAnArgument", "-rom=%1", "Quest.work.nes", {"-rom=$ROM"}},
                      RunRow{"Blanks", "%1", "my hack.nes", {"$ROM"}},
                      RunRow{"Quotes", "\"%1\" --x", "a \"b\" 'c'.nes", {"$ROM", "--x"}},
                      RunRow{"CommandText", "%1", "$(touch x);`touch x`.nes", {"$ROM"}}),
    [](const ::testing::TestParamInfo<RunRow>& p) { return p.param.name; });

TEST_F(Commands, RunFailureBoxes)
{
    Make(project, "Quest", false);
    const std::string emulator = MakeEmulator();
    // Three causes in turn: no file at the emulator's path, a file without the execute bit, and a
    // good emulator with the working ROM gone. Each call gets one answer, so each must show one
    // box.
    settings.RunExe = dir / "none";
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Run(nullptr, project, settings);
    // A file that exists but cannot be run.
    const std::string plain = dir / "plain";
    Generated::WriteFile(plain, "#!/bin/sh\n");
    // Read and write without execute: the file passes the check that it exists, and the failure
    // comes only from the attempt to start it.
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    settings.RunExe = plain;
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Run(nullptr, project, settings);
    settings.RunExe = emulator;
    // The emulator is valid again at this point, so the missing ROM is the only cause left for the
    // third box.
    fs::remove(project.WorkRomPath);
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Run(nullptr, project, settings);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "The specified executable can't be found.\r\nPlease ensure that a valid file path is "
                           "specified in the Application Settings.",
                           "Unable to start the emulator '" + plain + "': Permission denied.",
                           "Project working ROM not found - did you compile the project first?"}));
    EXPECT_FALSE(fs::exists(dir / "emu.log"));
}

TEST_F(Commands, RunStopsWhenTheCompileFails)
{
    Make(project, "Quest", true);
    // The build script ends with code 3 and writes no ROM, so the compile fails and the emulator
    // must not start.
    Generated::WriteFile(Folder() + "/asm/build.sh", "exit 3\n");
    settings.RunExe = MakeEmulator();
    settings.CompileBeforeRun = true;
    Prompts().AnswerMessageBox(IDOK);
    ProjectCommands::Run(nullptr, project, settings);
    ASSERT_EQ(Boxes().size(), 1u);
    // Only the beginning is compared, since the rest of the text is the compile's own error.
    EXPECT_EQ(Boxes()[0].rfind("Cannot run the project: ", 0), 0u) << Boxes()[0];
    EXPECT_FALSE(fs::exists(dir / "emu.log"));
}

// The working-copy editors: one key changed through the dialog, and Cancel leaves the file alone;
// no working copy is left either way.
class WorkingCopies : public Commands {
protected:
    // The base SetUp runs first because Make relies on the fixture it prepares. RAM_PARTY_GOLD is
    // put in the RAM group so that the tests can tell which values an editor shows. The label list
    // gets one string, and STRINGCOUNTS links the list to AAALABEL_COUNT, the value that holds its
    // length of 2.
    void SetUp() override
    {
        Commands::SetUp();
        Make(project, "Quest", false);
        Ini::WriteString(project.ValuesPath, "RAM_PARTY_GOLD", "value", "0x601C");
        Ini::WriteString(project.ValuesPath, "RAM_PARTY_GOLD", "type", "hex16");
        Ini::WriteString(project.ValuesPath, "RAM_PARTY_GOLD", "group", ProjectCommands::kRamGroup);
        Ini::WriteString(project.ValuesPath, "RAM_PARTY_GOLD", "label", "Gold");
        Ini::WriteString(project.StringsPath, "AAALABELS", "0", "Sword");
        Ini::WriteString(project.ProjectPath, "STRINGCOUNTS", "AAALABELS", "AAALABEL_COUNT");
        Ini::WriteString(project.ValuesPath, "AAALABEL_COUNT", "value", "2");
        Ini::WriteString(project.ValuesPath, "AAALABEL_COUNT", "type", "uint8");
    }
    // Queues the editor's driver: the first row's cell gets the text, then the button. The driver
    // notes the working copy's path and the row's name.
    void Drive(int templateId, int column, std::string text, int button)
    {
        // The driver runs later, when the command opens its dialog, so the arguments are captured
        // by value; Drive's own parameters are gone by then. The results go into the members copy
        // and name.
        ui.Drive(templateId, [this, templateId, column, text, button](Gui::Dialog& d) {
            // While the dialog is open, the project's path points to the working copy, so it has
            // to be read here. After the command it names the real file again.
            copy = templateId == IDD_STRINGS ? project.StringsPath : project.ValuesPath;
            Gui::ListView list =
                d.Get<Gui::ListView>(templateId == IDD_STRINGS ? IDC_LISTELEMENTS : IDC_SCALARS_LISTELEMENTS);
            EXPECT_GT(list.GetItemCount(), 0);
            // The row's identifying text is in the first column of the strings list and in the
            // second column of the values list.
            name = list.GetItemText(0, templateId == IDD_STRINGS ? 0 : 1);
            if (templateId == IDD_STRINGS) {
                // through the cell's editor: the labels editor stores only the rows edited there
                auto& labels = static_cast<CDlgEditStrings&>(d);
                labels.BeginTextEdit(0, column);
                labels.TextPopup().EditBox().SetText(text);
                labels.TextPopup().OnOK();
            } else {
                list.SetItemText(0, column, text);
            }
            Click(d, button);
        });
    }
    // Both are empty until the queued driver has run, and each further driver overwrites them.
    std::string copy;
    std::string name;
};

TEST_F(WorkingCopies, ValuesSaveOneKeyAndLeaveNoCopy)
{
    // The real path is kept before the command, so that it can be compared with the path seen
    // inside the dialog and with the one restored afterwards.
    const std::string real = project.ValuesPath;
    Drive(IDD_SCALARS, 3, "0x1234", IDOK);
    ProjectCommands::Values(nullptr, project, settings);
    EXPECT_NE(copy, real);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(project.ValuesPath, real);
    EXPECT_NE(name, "RAM_PARTY_GOLD") << "the RAM values are left out";
    // The test does not fix which value comes first in the list; the name noted by the driver
    // tells which key to read back.
    EXPECT_EQ(Ini::ReadString(real, name, "value", ""), "0x1234");
}

TEST_F(WorkingCopies, RamValuesShowOnlyTheirGroup)
{
    const std::string real = project.ValuesPath;
    Drive(IDD_SCALARS, 3, "0x6020", IDOK);
    ProjectCommands::RamValues(nullptr, project, settings);
    // The first row must be the seeded RAM value. In the Values editor the same value must not be
    // the first row.
    EXPECT_EQ(name, "RAM_PARTY_GOLD");
    EXPECT_EQ(Ini::ReadString(real, "RAM_PARTY_GOLD", "value", ""), "0x6020");
}

TEST_F(WorkingCopies, LabelsSaveOneKey)
{
    const std::string real = project.StringsPath;
    Drive(IDD_STRINGS, 1, "Renamed", IDOK);
    ProjectCommands::Labels(nullptr, project);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(project.StringsPath, real);
    // The list numbers its rows from 1, while the keys in the file start at 0: row "1" is saved
    // under key "0".
    EXPECT_EQ(name, "1");
    EXPECT_EQ(Ini::ReadString(real, "AAALABELS", "0", ""), "Renamed");
}

TEST_F(WorkingCopies, CancelLeavesEveryFileByteIdentical)
{
    const auto before = TestFolder::snapshot(Folder());
    Drive(IDD_SCALARS, 3, "0x1", IDCANCEL);
    ProjectCommands::Values(nullptr, project, settings);
    // Kept at once, because the second driver overwrites copy with the path of the strings file's
    // working copy.
    const std::string values = copy;
    Drive(IDD_STRINGS, 1, "x", IDCANCEL);
    ProjectCommands::Labels(nullptr, project);
    const std::string strings = copy;
    EXPECT_EQ(TestFolder::snapshot(Folder()), before);
    EXPECT_FALSE(fs::exists(values));
    EXPECT_FALSE(fs::exists(strings));
}

TEST_F(Commands, ProjectSettingsHandTheModulesFolderToTheStore)
{
    Make(project, "Quest", false);
    const std::string modules = dir / "modules";
    fs::create_directories(modules);
    EditorSettingsStore store;
    // Capturing by reference works here because the dialog runs inside the ProjectSettings call
    // below, while modules still exists.
    ui.Drive(IDD_PROJECTSETTINGS, [&](Gui::Dialog& d) {
        Gui::UserInput::Type(d, IDC_APPSETTINGS_EDIT_ADDLMODFOLDER, modules);
        Click(d, IDOK);
    });
    EXPECT_EQ(ProjectCommands::ProjectSettings(nullptr, project, &store), IDOK);
    // The folder typed in this dialog belongs to the editor's settings and not to the project, so
    // it must arrive in the store.
    EXPECT_EQ(store.AdditionalModulesFolder, modules);
    // After OK, the publish entry in the project file must still lead to the same path as the open
    // project.
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(project.ProjectPath, "publish"), project.PublishPath);
}

// Splitting comes before the ROM is placed, so "/a b.nes" stays one argument in spite of its
// blank. Quotes hold "--rom %1" together as one argument, "--rom /r.nes". Text that was put in is
// not searched again: with a ROM named "%1", "%1%1" becomes "%1%1", where a repeated search would
// find a new match each time.
TEST(EmulatorArguments, SplitFirstThenPlaceTheRom)
{
    EXPECT_EQ(ProjectCommands::EmulatorArguments("", "/a b.nes"), std::vector<std::string>{"/a b.nes"});
    EXPECT_EQ(ProjectCommands::EmulatorArguments("\"--rom %1\" -v", "/r.nes"),
              (std::vector<std::string>{"--rom /r.nes", "-v"}));
    EXPECT_EQ(ProjectCommands::EmulatorArguments("%1%1", "%1"), std::vector<std::string>{"%1%1"});
}

} // namespace

namespace {

TEST_F(Commands, AppSettingsCancelledAfterClearingTheRecentListWritesTheEmptyList)
{
    settings.MRU = {dir / "a.do1rom", dir / "b.do1rom"};
    // The list has to be in the file beforehand; otherwise the empty list read at the end would
    // prove nothing.
    settings.WriteMru();
    settings.SaveHexAsUppercase = true;
    // This answers the question that comes up when the recent list is cleared. Clearing takes
    // effect at once, so the later Cancel does not bring the list back.
    Prompts().AnswerMessageBox(IDYES);
    ui.Drive(IDD_APPSETTINGS, [](Gui::Dialog& d) {
        Click(d, IDC_CHECK1);
        Click(d, IDC_BUTTON1);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(ProjectCommands::AppSettingsDialog(nullptr, settings, nullptr), IDCANCEL);
    // A second object reads the same file, so the checks see what was saved and not what the first
    // object holds in memory.
    AppSettings reread(settings.Path());
    reread.Read();
    EXPECT_TRUE(reread.MRU.empty());
    EXPECT_TRUE(reread.SaveHexAsUppercase) << "nothing else is written";
}

TEST_F(Commands, AppSettingsOkWritesTheFileAndPublishesTheStrikeLook)
{
    settings.DisplayStrikeChecksAsNormalCheckboxes = true;
    ui.Drive(IDD_APPSETTINGS, [](Gui::Dialog& d) {
        // The option starts as true and this click turns it off. OK must then carry false both to
        // the file and to the static member that the check controls use.
        Click(d, IDC_CHECK4);
        Click(d, IDOK);
    });
    EXPECT_EQ(ProjectCommands::AppSettingsDialog(nullptr, settings, nullptr), IDOK);
    AppSettings reread(settings.Path());
    reread.Read();
    EXPECT_FALSE(reread.DisplayStrikeChecksAsNormalCheckboxes);
    EXPECT_FALSE(CStrikeCheck::DisplayAsNormalCheckboxes);
    // The static member is shared by the tests in this process, so it is set to true for those
    // that follow.
    CStrikeCheck::DisplayAsNormalCheckboxes = true;
}

} // namespace

namespace {

// A values save whose variables cannot be read keeps the dialog open with its edits, and neither
// the file nor the project's variables change.
TEST_F(WorkingCopies, AValuesSaveThatCannotReadTheVariablesKeepsTheDialogOpen)
{
    // Two seeded values form a chain: the first lists TEST_NAMES as a section of variable names,
    // and TEST_NAMES lists ship_vis. The driver later breaks the last link.
    Ini::WriteString(project.ValuesPath, "ROMINIT_VARNAMES_SECTIONS", "value", "str[]{ MAPOBJ_NAMES TEST_NAMES }");
    Ini::WriteString(project.ValuesPath, "TEST_NAMES", "value", "str[]{ ship_vis }");
    Ini::WriteString(project.ValuesPath, "TEST_NAMES", "group", "ZZZ test");
    // This is a copy, so it shows whether the failed save replaced the variables held in memory.
    const auto variables = project.VariablesAndConstants;
    const auto before = TestFolder::snapshot(Folder());
    Prompts().AnswerMessageBox(IDOK); // the variables' failure
    Prompts().AnswerMessageBox(IDOK); // the editor's own "Unable to save"
    ui.Drive(IDD_SCALARS, [this](Gui::Dialog& d) {
        // Inside the driver ValuesPath is the working copy, so the unknown name goes there and the
        // real file stays unchanged. Saving then has to read the variables from that copy and
        // fails.
        Ini::WriteString(project.ValuesPath, "TEST_NAMES", "value", "str[]{ nosuchvar }");
        Click(d, IDC_SCALARS_BUTTON_SAVE);
        // A failed save must not end the dialog. The Cancel after it ends the modal run, without
        // which the command would not return.
        EXPECT_FALSE(d.IsEnded());
        Click(d, IDCANCEL);
    });
    ProjectCommands::Values(nullptr, project, settings);
    // Both boxes belong to the save, so Cancel must add none.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[0].find("'nosuchvar' is either missing"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(TestFolder::snapshot(Folder()), before);
    EXPECT_EQ(project.VariablesAndConstants, variables);
}

} // namespace

namespace {

TEST_F(Commands, EditorsHandTheChosenListToTheRebuildAndReportItsFailure)
{
    Make(project, "Quest", false);
    std::vector<Editors2::sEditorInfo> rebuilt;
    // The callback stands in for the main dialog's rebuilding of its buttons and notes the list it
    // receives.
    const auto rebuild = [&rebuilt](const std::vector<Editors2::sEditorInfo>& editors) { rebuilt = editors; };
    // The dialog asks first about the editors it would leave out.
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Click(d, IDOK); });
    Prompts().AnswerMessageBox(IDOK);
    const std::vector<Editors2::sEditorInfo> current{{true, "armor", "Armor", "*builtin", ""}};
    EXPECT_EQ(ProjectCommands::Editors(nullptr, project, current, rebuild), IDOK);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt.front().name, "armor");

    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Click(d, IDOK); });
    Prompts().AnswerMessageBox(IDOK);
    // This call needs two answers: the first for the question about editors left out, the second
    // for the failure box.
    Prompts().AnswerMessageBox(IDOK);
    // The exception must not leave the command. The choice in the dialog was already confirmed, so
    // the result is still IDOK.
    EXPECT_EQ(ProjectCommands::Editors(
                  nullptr, project, current,
                  [](const std::vector<Editors2::sEditorInfo>&) { throw std::runtime_error("no buttons"); }),
              IDOK);
    EXPECT_EQ(Boxes().back(), "An error occurred while recreating the editor buttons.");

    // Emptied first, so that the list being empty after Cancel shows that the rebuild was not
    // given any editors.
    rebuilt.clear();
    ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Click(d, IDCANCEL); });
    EXPECT_EQ(ProjectCommands::Editors(nullptr, project, {}, rebuild), IDCANCEL);
    EXPECT_TRUE(rebuilt.empty());
}

} // namespace
