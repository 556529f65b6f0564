// The project generator on the generated demos: its dispatch and the texts of what it does not
// recognise, the open, recent and Edit ROM steps, unzipping with the real 7za (and what it refuses),
// the reload loop and edit runs; and the program's command-line actions run in-process through the
// application object, with the main dialog driven offscreen.
#include "shell/Varnhold.h"
#include "shell/VarnholdDlg.h"
#include "shell/VarnholdGenerator.h"

#include "tests/shell/demo_fixture.h"
#include "tests/shell/module_fixture.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "platform/os/ProcessRunner.h"
#include "platform/os/RegularFile.h"
#include "platform/ui/prompts.h"
#include "project/LibraryTrust.h"
#include "shell/UnattendedPrompts.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using DemoFixture::World;

// Member order matters here. The generator holds a pointer to the settings inside world, and
// prompts is a reference into ui, so both owners have to be declared, and thus constructed, before
// them.
struct Generator : ::testing::Test {
    World world;
    // Whatever the scripted interface reports through this callback becomes a test failure rather
    // than being lost.
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Gui::QueuedPrompts& prompts = ui.Prompts();
    CVarnholdGenerator generator{&world.Settings()};
    std::vector<std::string> opened; // the project file of each main dialog shown

    // The next main dialog records its project and closes (or runs the driver).
    void ExpectMainDialog(std::function<void(CVarnholdDlg&)> driver = nullptr)
    {
        // The handler runs later, inside ProcessAction, so driver is captured by value. Each call
        // covers one dialog; a test that expects two has to call this twice. The path is recorded
        // before the driver runs, so it is kept whatever the driver does.
        ui.Drive(IDD_VARNHOLD_DIALOG, [this, driver](Gui::Dialog& d) {
            auto& dlg = static_cast<CVarnholdDlg&>(d);
            opened.push_back(dlg.m_projectPath);
            if (driver)
                driver(dlg);
            else
                Gui::UserInput::Click(d, IDCANCEL);
        });
    }

    // A zipped copy of the ROM demo whose project file is old.do1rom; `edit` changes the folder first.
    std::string ZippedProject(const std::string& name, std::function<void(const std::string&)> edit = nullptr)
    {
        const std::string folder = world.Folder(name + "-src");
        fs::copy(Paths::GetDirectory(world.RomProject()), folder, fs::copy_options::recursive);
        // The rename comes before the edit callback, so callbacks must address the project file as
        // old.do1rom. The name old also differs from every destination folder, which lets the
        // tests see that unzipping renames it.
        EXPECT_TRUE(CVarnholdProject::RenameProjectFiles(folder, folder + "/Demo.do1rom", "Demo", "old"));
        if (edit)
            edit(folder);
        const std::string archive = world.Folder("zips") + "/" + name + ".do1zip";
        EXPECT_TRUE(Io::Zip(archive, folder));
        return archive;
    }

    // Writes an archive through Python's zipfile, which stores entry names such as ../evil.txt as
    // given. Entry names and texts are pasted into single-quoted Python literals without escaping,
    // so they must hold no quotes, backslashes or line breaks.
    std::string CraftedZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // A text "->target" makes the entry a symbolic link to the target.
        std::string script = "import sys, zipfile, stat\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        for (const auto& [entry, text] : entries) {
            if (text.rfind("->", 0) == 0) {
                // Create system 3 marks the entry as made on Unix, which is what gives the upper
                // 16 bits of the external attributes their meaning as a file mode. The entry's
                // content is then the link target, here the text after the two-character arrow.
                script += "i = zipfile.ZipInfo('" + entry + "'); i.create_system = 3\n";
                script += "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n";
                script += "z.writestr(i, '" + text.substr(2) + "')\n";
            } else {
                script += "z.writestr('" + entry + "', '" + text + "')\n";
            }
        }
        // Closing writes the archive's central directory, without which the file could not be read
        // as a zip.
        script += "z.close()\n";
        const std::string folder = world.Folder("zips");
        // The script is overwritten on each call, but the archives share this folder, so each one
        // needs a name of its own.
        TestSupport::WriteText(folder + "/make.py", script);
        Os::ProcessRequest r;
        r.program = "/usr/bin/python3";
        r.args = {folder + "/make.py", folder + "/" + name + ".do1zip"};
        EXPECT_EQ(Os::RunProcess(r).exit_code, 0);
        return folder + "/" + name + ".do1zip";
    }
};

} // namespace

// An unknown action shows one box and answers prompt, so the program carries on instead of ending.
// The inner message is quoted whole inside the outer sentence, which is why two pairs of quotes
// meet around the action.
TEST_F(Generator, ActionsItDoesNotKnowAreShownInsideOneSentence)
{
    struct Row {
        std::string action;
        std::string box;
    };
    // Three ways to miss: a word that is no action, a known action in the wrong letter case, and a
    // known prefix that does not stand at the start of the text.
    const Row rows[] = {
        {"foo", "Unexpected command ''foo' is not recognized: no action was taken.' will be ignored, and a prompt will "
                "occur instead."},
        {"Open", "Unexpected command ''Open' is not recognized: no action was taken.' will be ignored, and a prompt "
                 "will occur instead."},
        {"xopen|a", "Unexpected command ''xopen|a' is not recognized: no action was taken.' will be ignored, and a "
                    "prompt will occur instead."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        prompts.AnswerMessageBox(IDOK);
        EXPECT_EQ(generator.ProcessAction(row.action, ""), "prompt");
        EXPECT_EQ(prompts.MessageTexts().back(), row.box);
        EXPECT_EQ(prompts.Log().back().flags, static_cast<unsigned>(MB_OK));
    }
}

// Both forms carry the project path after the bar and differ in what they answer once the dialog
// closes: open goes back to the prompt, openquit ends the program.
TEST_F(Generator, CommandLineFormsOpenTheProjectEachPrefixWhole)
{
    const std::string project = world.RomProject();
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("open|" + project, ""), "prompt");
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("openquit|" + project, ""), "quit") << "openquit| is not taken for open|";
    EXPECT_EQ(opened, (std::vector<std::string>{project, project}));
    // "open|" alone: a main dialog with no project file ends at once, without a word.
    EXPECT_EQ(generator.ProcessAction("open|", ""), "prompt");
    // The log holds file and folder prompts as well as boxes, so an empty log also proves that no
    // form fell back to asking for a file.
    EXPECT_TRUE(prompts.Log().empty());
}

// The log keeps growing over both calls: its front is the prompt of open and its back the prompt
// of unzip. Both are file prompts, so the list of message texts stays empty although the log does
// not.
TEST_F(Generator, CancelledPromptsGoBackWithoutAWord)
{
    prompts.CancelFile();
    EXPECT_EQ(generator.ProcessAction("open", ""), "prompt");
    prompts.CancelFile();
    EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(prompts.Log().front().filter,
              "DO1 Projects (*.do1rom;*.do1asm)|*.do1rom;*.do1asm|DO1 ROM Projects (*.do1rom)|*.do1rom|DO1 Assembly "
              "Projects (*.do1asm)|*.do1asm||");
    EXPECT_EQ(prompts.Log().back().filter, "DO1 Zipped Projects (*.do1zip)|*.do1zip||");
    EXPECT_EQ(prompts.Log().front().flags, 0x200100Cu);

    // The same action with an answer instead of a cancel opens the chosen file, which shows that
    // only the cancel ended the earlier run.
    prompts.AnswerFile(world.AsmProject());
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("open", ""), "prompt");
    EXPECT_EQ(opened, std::vector<std::string>{world.AsmProject()});
}

// In an ordinary run a reload request closes the dialog and shows a new one within the same
// ProcessAction call. In an edit run the request is ignored, because the dialog is there only to
// carry out one edit.
TEST_F(Generator, AReloadShowsTheDialogAgainButNotInAnEditRun)
{
    const std::string module = world.ProgramFolder() + "/mod.so";
    // The reply EC0x1 to edit is the one that asks for a reload. The module must also answer
    // geteditor, or the project's editor section would not resolve and there would be no button to
    // press.
    world.InstallModule("mod.so",
                        {{"geteditor", "EC0x0:" + ModuleFixture::Record("t", "ed", module)}, {"edit", "EC0x1:"}});
    const std::string project = world.RomProject();
    World::WriteEditors(project, {World::Section("ed", module)});
    // Both dialogs are set up before the call, since the reload loop runs inside it. The first
    // presses the only editor's button; the second is the reloaded one and just cancels.
    ExpectMainDialog([](CVarnholdDlg& d) { Gui::UserInput::Click(d, CVarnholdDlg::kFirstEditorId); });
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("open|" + project, ""), "prompt");
    EXPECT_EQ(opened.size(), 2u);
    // Counts requests that begin with the command and a bar. Matching at the start keeps geteditor
    // from being counted as edit.
    auto count = [&](const std::string& command) {
        const auto requests = ModuleFixture::Requests(module);
        return std::count_if(requests.begin(), requests.end(),
                             [&](const std::string& l) { return l.rfind(command + "|", 0) == 0; });
    };
    EXPECT_EQ(count("init"), 2) << "the reloaded dialog starts its modules again";
    EXPECT_EQ(count("edit"), 1);

    // Edit mode: the editor asks for a reload, but the dialog runs once and builds nothing.
    EXPECT_EQ(generator.ProcessAction("edit|ed|" + project, ""), "prompt");
    // The text after the line break is not part of the path. The edit count of 3 below proves it:
    // one from the button and one from each of these two actions, so this project was found as
    // well.
    EXPECT_EQ(generator.ProcessAction("editquit|ed|" + project + "\r\nrest", ""), "quit");
    EXPECT_EQ(count("edit"), 3);
    EXPECT_EQ(count("init"), 2);
}

TEST_F(Generator, ARecentProjectThatIsGoneMayBeRemovedFromTheList)
{
    // The folder is created but the file never is, so the list entry points at nothing.
    const std::string gone = world.Folder("x") + "/Gone.do1rom";
    world.Settings().MRU = {gone, world.RomProject()};
    const std::string question = "The following file does not exist:\n" + gone +
                                 "\n\nDo you want to remove the reference from the Recent Files list?";
    // No leaves both entries in the list, and so the same question comes again on the next call.
    // Only Yes removes the entry, and it removes just that one.
    prompts.AnswerMessageBox(IDNO);
    EXPECT_EQ(generator.ProcessAction("recent", gone), "prompt");
    EXPECT_EQ(world.Settings().MRU.size(), 2u);
    prompts.AnswerMessageBox(IDYES);
    EXPECT_EQ(generator.ProcessAction("recent", gone), "prompt");
    EXPECT_EQ(world.Settings().MRU, std::vector<std::string>{world.RomProject()});
    EXPECT_EQ(prompts.MessageTexts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(prompts.Log().back().flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));

    // A recent project that still exists goes straight to the main dialog, with no question asked.
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("recent", world.RomProject()), "prompt");
    EXPECT_EQ(opened, std::vector<std::string>{world.RomProject()});
}

TEST_F(Generator, EditRomOpensTheProjectBesideTheRomOrAsksForANewOne)
{
    // demos/Demo/Demo.do1rom belongs to the ROM demos/Demo.nes.
    const std::string demos = Paths::GetParentDirectory(Paths::GetDirectory(world.RomProject()));
    // The project is looked for in a folder named after the ROM: Demo.nes gives Demo/Demo.do1rom
    // beside it.
    EXPECT_EQ(CVarnholdGenerator::GetRomProjectPath(demos + "/Demo.nes"), world.RomProject());
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("immediaterom", demos + "/Demo.nes"), "prompt");
    EXPECT_EQ(opened, std::vector<std::string>{world.RomProject()});
    EXPECT_TRUE(prompts.Log().empty()) << "no dialog before the main dialog";

    // Otherwise the new-project dialog; cancelled, the step ends without a word.
    for (const char* action : {"immediaterom", "newrom", "newasm"}) {
        SCOPED_TRACE(action);
        // No project belongs to Other.nes, so all three actions lead to the same dialog template,
        // and a cancel there must not open a main dialog.
        ui.Drive(IDD_DLG_NEWASM, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDCANCEL); });
        EXPECT_EQ(generator.ProcessAction(action, demos + "/Other.nes"), "prompt");
    }
    EXPECT_TRUE(prompts.Log().empty());
}

TEST_F(Generator, UnzippingOpensTheProjectRenamedAfterItsNewFolder)
{
    const std::string archive = ZippedProject("old");
    const std::string target = world.Folder("new");
    prompts.AnswerFile(archive);
    prompts.AnswerFolder(target + "/"); // the folder's name is taken without its separator
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
    EXPECT_EQ(opened, std::vector<std::string>{target + "/new.do1rom"});
    EXPECT_TRUE(Paths::FileExists(target + "/new.work.nes"));
    EXPECT_FALSE(Paths::FileExists(target + "/old.do1rom"));
    EXPECT_EQ(Ini::ReadString(target + "/new.do1rom", "PROJECT", "fromarchive", ""), "1")
        << "its build script is asked about before it runs";
    // Position 0 is the file prompt for the archive and position 1 the folder prompt, which starts
    // in the archive's own folder.
    EXPECT_EQ(prompts.Log().at(1).text, "Browse for an empty destination folder.");
    EXPECT_EQ(prompts.Log().at(1).initial, Paths::GetDirectory(archive));
}

// The refusals come at different stages. An archive without a project is turned down before a
// folder is asked for, a filled folder before anything is extracted, and the other two only after
// extraction has been tried, so those must also clean up what was made.
TEST_F(Generator, UnzippingRefusesWhatItMustNotOpen)
{
    struct Row {
        const char* name;
        std::function<std::string()> archive;
        bool emptyTarget;
        std::vector<std::string> boxes;
        bool folderAsked;
        bool targetKept;
    };
    // The archives are built by callbacks, so each one is made only when its row runs.
    const Row rows[] = {
        {"no project in the archive",
         [&] {
             // Here x.do1rom.bak contains the extension but does not end in it, so it must not
             // count as a project.
             return CraftedZip("none", {{"readme.txt", "hello"}, {"x.do1rom.bak", "old"}});
         },
         true,
         {"No project file (.do1rom or .do1asm) was found in the archive\n" + world.Folder("zips") + "/none.do1zip"},
         false,
         true},
        {"a project file only in a subfolder",
         [&] {
             // The entry ends in the extension, so the archive passes the first check and the
             // folder is asked for. The search after extraction looks only at the top level and
             // finds nothing.
             return CraftedZip("deep", {{"sub/old.do1rom", "[PROJECT]"}});
         },
         true,
         {"Failed to find a project in the unzipped directory."},
         true,
         true},
        {"a folder that is not empty",
         [&] { return ZippedProject("full"); },
         false,
         {"Please select an empty folder."},
         true,
         true},
        {"an entry leaving the folder",
         [&] {
             return CraftedZip("parent", {{"old.do1rom", "[PROJECT]"}, {"../evil.txt", "evil"}});
         },
         true,
         {"Failed to extract the zipped project. Ensure that 7za is in the program folder."},
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string archive = row.archive();
        // The row names contain spaces, so the extraction is also run with a destination path that
        // has them.
        const std::string target = world.Folder(std::string("t-") + row.name);
        if (!row.emptyTarget)
            TestSupport::WriteText(target + "/mine.txt", "mine");
        // The log covers all rows so far. Remembering its size lets the loop below pick out the
        // boxes of this row alone.
        const std::size_t before = prompts.Log().size();
        prompts.AnswerFile(archive);
        if (row.folderAsked)
            prompts.AnswerFolder(target);
        for (std::size_t i = 0; i < row.boxes.size(); ++i)
            prompts.AnswerMessageBox(IDOK);
        testing::internal::CaptureStderr();
        EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
        testing::internal::GetCapturedStderr();
        std::vector<std::string> boxes;
        for (std::size_t i = before; i < prompts.Log().size(); ++i)
            if (prompts.Log()[i].kind == Gui::QueuedPrompts::Kind::MessageBox)
                boxes.push_back(prompts.Log()[i].text);
        EXPECT_EQ(boxes, row.boxes);
        EXPECT_EQ(fs::exists(target), row.targetKept) << "the folder the user picked stays";
        // A folder with the user's file must keep that file unchanged; a folder that was empty
        // must be empty again.
        if (!row.emptyTarget) {
            EXPECT_EQ(TestSupport::ReadText(target + "/mine.txt"), "mine");
        } else if (fs::exists(target)) {
            EXPECT_TRUE(fs::is_empty(target)) << "what the unzip made is gone";
        }
        // The entry ../evil.txt would land in the parent of the chosen folder, so that is where
        // the test looks.
        EXPECT_FALSE(fs::exists(Paths::GetDirectory(target) + "/evil.txt"));
    }
    EXPECT_TRUE(opened.empty());
}

// The project file is the entry whose own name ends in the extension: neither a stale copy
// beside it nor a destination whose path holds the extension is taken for it.
TEST_F(Generator, UnzippingTakesTheFileNamedAsAProjectWhereverItIsUnzipped)
{
    // The name a.do1rom.bak sorts ahead of old.do1rom, so a search in name order that only asked
    // whether a name contains the extension would meet the stale copy first.
    const std::string archive = ZippedProject(
        "bak", [](const std::string& folder) { TestSupport::WriteText(folder + "/a.do1rom.bak", "a stale copy"); });
    // The folder's whole name becomes the project's name, inner extension included, which gives
    // dest.do1rom.d.do1rom.
    const std::string target = world.Folder("dest.do1rom.d");
    prompts.AnswerFile(archive);
    prompts.AnswerFolder(target);
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
    EXPECT_EQ(opened, std::vector<std::string>{target + "/dest.do1rom.d.do1rom"});
    EXPECT_EQ(TestSupport::ReadText(target + "/a.do1rom.bak"), "a stale copy");
}

// A publish path that leads out of the unzipped folder would let a build write elsewhere. It is
// replaced by a path inside the folder, and one box tells the user; the project still opens.
TEST_F(Generator, AnUnzippedProjectPublishingOutsideItsFolderIsBroughtBack)
{
    const std::string outside = world.Folder("elsewhere") + "/stolen.nes";
    const std::string archive = ZippedProject(
        "pub", [&](const std::string& folder) { Ini::WriteString(folder + "/old.do1rom", "REF", "publish", outside); });
    const std::string target = world.Folder("pubnew");
    prompts.AnswerFile(archive);
    prompts.AnswerFolder(target);
    prompts.AnswerMessageBox(IDOK);
    ExpectMainDialog();
    EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"The unzipped project published to '" + outside +
                                       "', outside its folder; it now publishes to '" + target + "/pubnew.nes'."});
    // The file stores the path relative to the project with the *PRJ* marker, while the box showed
    // it in full.
    EXPECT_EQ(Ini::ReadString(target + "/pubnew.do1rom", "REF", "publish", ""), "*PRJ*/pubnew.nes");
}

TEST_F(Generator, AnUnzippedProjectsOwnLibraryIsAskedAboutAndNoStopsTheLoad)
{
    // The assembly demo zipped with a library of its own folder as its assembly library.
    const std::string source = world.Folder("asm-src");
    fs::copy(Paths::GetDirectory(world.AsmProject()), source, fs::copy_options::recursive);
    fs::copy_file(TIDEWELL_SO, source + "/tidewell.so");
    // The *PRJ* form makes the reference move with the folder, so after unzipping it means the
    // copy in the destination, which is the path the question has to name.
    Ini::WriteString(source + "/DemoAsm.do1asm", "REF", "asmdll", "*PRJ*/tidewell.so");
    const std::string archive = world.Folder("zips") + "/lib.do1zip";
    ASSERT_TRUE(Io::Zip(archive, source));
    const std::string target = world.Folder("libnew");
    // The answers are used up in the order of the questions, so they have to be queued in the
    // order the load asks them. No main dialog is expected, because the refused library ends the
    // load.
    prompts.AnswerFile(archive);
    prompts.AnswerFolder(target);
    prompts.AnswerMessageBox(IDNO); // the library question
    prompts.AnswerMessageBox(IDOK); // it was not loaded
    prompts.AnswerMessageBox(IDNO); // choose another library now?
    prompts.AnswerMessageBox(IDOK); // the failed load
    testing::internal::CaptureStderr();
    EXPECT_EQ(generator.ProcessAction("unzip", ""), "prompt");
    testing::internal::GetCapturedStderr();
    const auto texts = prompts.MessageTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find(target + "/tidewell.so"), std::string::npos) << texts[0];
    EXPECT_TRUE(opened.empty());
    // A second settings object reads the file afresh; the one in world could hold the answer in
    // memory without its ever having been saved.
    AppSettings file(world.SettingsFile());
    file.Read();
    // An explicit No is kept as false under the full library path, unlike the unattended decline
    // in the next test, which leaves no entry.
    EXPECT_EQ(file.TrustedLibraries, (std::map<std::string, bool>{{target + "/tidewell.so", false}}))
        << "the answer went to the settings file when it was given";
    EXPECT_EQ(texts[3].rfind("Unable to load the project " + target + "/libnew.do1asm", 0), 0u) << texts[3];
}

// Check answers an empty text when the library may be loaded and a reason when it may not. Only an
// answer that somebody gave is remembered, otherwise one unattended run would block the library
// for later runs with a user.
TEST_F(Generator, ALibraryAnswerIsWrittenWhenGivenAndADeclineNobodyGaveIsNotKept)
{
    const std::string library = world.Folder("libs") + "/tidewell.so";
    fs::copy_file(TIDEWELL_SO, library);
    const Os::RegularFile file = Os::RegularFile::Open(library);
    ASSERT_TRUE(file.IsOpen());
    {
        UnattendedPrompts nobody;
        // The previous backend must be put back before nobody goes out of scope. Otherwise the
        // prompts would keep a pointer to a destroyed object, and the answer queued below would
        // never be asked for.
        Gui::PromptBackend* previous = Gui::Prompts::SetBackend(&nobody);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_NE(LibraryTrust::Check(library, file), "");
        testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        Gui::Prompts::SetBackend(previous);
        EXPECT_NE(out.find("Message box: The project asks to load the library"), std::string::npos) << out;
    }
    EXPECT_TRUE(world.Settings().TrustedLibraries.empty()) << "not remembered";
    EXPECT_FALSE(Ini::SectionExists(world.SettingsFile(), "TrustedLibraries")) << "nor written";

    prompts.AnswerMessageBox(IDYES);
    EXPECT_EQ(LibraryTrust::Check(library, file), "");
    EXPECT_EQ(world.Settings().TrustedLibraries.at(library), true);
    // Reading replaces the values in memory with those of the file, so the entry survives only if
    // Check had already saved it.
    world.Settings().Read(); // what the main dialog does at each start
    EXPECT_EQ(world.Settings().TrustedLibraries.at(library), true) << "the file holds the answer";
    // No answer is queued for this call; the result has to come from the stored entry.
    EXPECT_EQ(LibraryTrust::Check(library, file), "") << "and it is not asked again";
}
