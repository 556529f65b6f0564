// The welcome dialog and the new-project dialog built from their templates offscreen, driven
// through their controls, with every prompt answered from the queue. Each leaves a screenshot.
#include "tests/platform_ui/ui_test_support.h"
#include "shell/DlgCreateNewProject.h"
#include "shell/DlgWelcome.h"
#include "shell/ProjectCreator.h"

#include "platform/os/FileSystem.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Gui::Dialog;
using Gui::UserInput::Click;
using Gui::UserInput::Type;

namespace {

void Shoot(Dialog& d, const std::string& name)
{
    // The qualifier is needed: an unqualified call here would find this function again and recurse
    // without end.
    UiTest::Shoot(d, name);
}

bool Checked(Dialog& d, int id)
{
    // Compared with BST_CHECKED itself, so a third, undetermined state would count as not checked.
    return d.Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}
bool Enabled(Dialog& d, int id)
{
    return d.Get<Gui::Control>(id).IsEnabled();
}
// The value is useful for comparison: RomModeHidesTheLibraryRowAndCloses sets a position from one
// dialog against one from a later dialog, which holds as long as both are measured from the same
// origin.
int Top(Dialog& d, int id)
{
    return d.Get<Gui::Control>(id).WindowRect().top();
}
bool Focused(Dialog& d, int id)
{
    // Asks the window which child holds its focus. QWidget::hasFocus would also need the window to
    // be the active one, which an offscreen window need not be.
    return d.Window()->focusWidget() == d.Item(id);
}

// Base of both dialog fixtures. The order of the members matters: ui's callback writes to
// failures, and program and settings are built from dir, so failures and dir must come before
// their users. Destruction runs backwards, so ui is gone before the vector it writes to.
class DialogTest : public ::testing::Test {
protected:
    // Messages from the scripted prompts are gathered here while a dialog runs and turned into
    // test failures in TearDown.
    std::vector<std::string> failures;
    Gui::ScriptedUi ui{[this](const std::string& m) { failures.push_back(m); }};
    TestSupport::ScratchFolder dir{"newdlg"};
    std::string program = dir / "prog";
    AppSettings settings{dir / "prog/Tolvane.appsettings"};

    void SetUp() override
    {
        fs::create_directories(program);
        // The last part of the path stands for the executable and is not created; its folder is
        // what counts. With program "/x/prog" the dialog looks for its default library at
        // "/x/prog/tidewell.so".
        Os::SetProgramPath(program + "/tolvane");
    }
    void TearDown() override
    {
        // The program path is set through a free function and outlives the fixture, so it is
        // cleared here; otherwise a later test would inherit a path into this test's scratch
        // folder.
        Os::SetProgramPath({});
        for (const auto& f : failures)
            ADD_FAILURE() << f;
    }
    // Texts of the message boxes so far, oldest first. The list grows over several runs in one
    // test, so a test that loops compares with an earlier count or looks at the last entry.
    std::vector<std::string> Boxes() { return ui.Prompts().MessageTexts(); }
};

// ---- the new-project dialog

class NewProjectDialog : public DialogTest {
protected:
    // Builds a new dialog for each call, applies setup before it opens, queues driver for its
    // template and returns the DoModal result. The driver runs inside DoModal, so the message box
    // answers it needs must be queued before the click that raises the box.
    int Run(const std::string& type, std::function<void(Dialog&)> driver,
            std::function<void(CDlgCreateNewProject&)> setup = nullptr)
    {
        // Assigning destroys the dialog of the previous run; a test has to copy what it wants to
        // compare before it calls Run again.
        dlg = std::make_unique<CDlgCreateNewProject>();
        dlg->m_pSettings = &settings;
        dlg->m_projectType = type;
        if (setup)
            setup(*dlg);
        // A null driver is for a dialog that ends by itself, as with the unknown project type;
        // nothing is queued for the template then.
        if (driver)
            ui.Drive(IDD_DLG_NEWASM, std::move(driver));
        // The dialog stays in dlg after it closes, so tests can read its output members and help
        // id.
        return dlg->DoModal();
    }
    // Fills the three required fields.
    void Fill(Dialog& d, const std::string& name, const std::string& prototype)
    {
        // The prototype may be a bare name such as p.nes, which the tests do not create; a ROM
        // project is still accepted with it.
        Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, dir.path());
        Type(d, IDC_NEWASM_EDIT_PROJECTNAME, name);
        Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, prototype);
    }
    std::unique_ptr<CDlgCreateNewProject> dlg;
};

TEST_F(NewProjectDialog, EditRomIsARomProjectWithItsPresetsLocked)
{
    const std::string rom = dir / "roms/do1.nes";
    TestSupport::WriteText(rom, "rom");
    EXPECT_EQ(Run(
                  "editrom",
                  [&](Dialog& d) {
                      // The caption is that of any ROM project; the Edit ROM form shows in
                      // m_title.
                      EXPECT_EQ(d.GetWindowText(), "New ROM Project");
                      EXPECT_EQ(dlg->m_title.text, "Edit ROM");
                      EXPECT_EQ(d.Get<Gui::Edit>(IDC_NEWASM_EDIT_ZIPARCHIVE).GetText(), rom);
                      // The lock covers whole rows, with their labels and browse buttons as well
                      // as the edit fields.
                      for (int id : {IDC_NEWASM_EDIT_PARENTFOLDER, IDC_STATIC5, IDC_NEWASM_BUTTON_PARENTFOLDER,
                                     IDC_NEWASM_EDIT_PROJECTNAME, IDC_STATIC4, IDC_NEWASM_EDIT_ZIPARCHIVE,
                                     IDC_NEWASM_BUTTON_ZIPARCHIVE, IDC_NEWASM_EDIT_PUBLISH, IDC_STATIC2,
                                     IDC_NEWASM_BUTTON_PUBLISH})
                          EXPECT_FALSE(Enabled(d, id)) << id;
                      // The additional modules folder is no preset, so it stays open to the user
                      // even with the rest locked.
                      EXPECT_TRUE(Enabled(d, IDC_EDIT1));
                      Shoot(d, "IDD_DLG_NEWASM_editrom");
                      Click(d, IDOK);
                  },
                  [&](CDlgCreateNewProject& p) {
                      // The presets are set before DoModal, and the driver above finds them in the
                      // controls.
                      p.m_lockPresets = true;
                      p.m_parentFolder = dir / "roms";
                      p.m_projectName = "do1";
                      p.m_prototypePath = rom;
                      p.m_publishPath = dir / "roms/do1/do1.nes";
                  }),
              IDOK);
    // The type is rewritten on the way: "editrom" goes in and "rom" comes out, so code that reads
    // the type afterwards sees a plain ROM project.
    EXPECT_EQ(dlg->m_projectType, "rom");
    EXPECT_EQ(dlg->m_mode, 1);
    EXPECT_EQ(dlg->m_publishPath, dir / "roms/do1/do1.nes");
    // ROM and assembly projects share the template IDD_DLG_NEWASM, so the help id has to tell them
    // apart.
    EXPECT_EQ(dlg->GetHelpId(), IDD_DLG_NEWROM);
}

TEST_F(NewProjectDialog, RomModeHidesTheLibraryRowAndCloses)
{
    // Measured in the assembly form and kept outside the driver, because that dialog is destroyed
    // when the second run starts.
    int asmStatic = 0, asmCheck1 = 0, asmHeight = 0;
    Run("asm", [&](Dialog& d) {
        asmStatic = Top(d, IDC_STATIC1);
        asmCheck1 = Top(d, IDC_CHECK1);
        asmHeight = d.Window()->height();
        EXPECT_EQ(d.GetWindowText(), "New Assembly Project");
        // The check box starts ticked, which means the default library: its path field and browse
        // button are disabled until it is unticked.
        EXPECT_TRUE(Checked(d, IDC_CHECK2));
        EXPECT_FALSE(Enabled(d, IDC_BUTTON1));
        Click(d, IDC_CHECK2);
        EXPECT_TRUE(Enabled(d, IDC_BUTTON1));
        EXPECT_TRUE(Enabled(d, IDC_NEWASM_EDIT_ASMDLL));
        Shoot(d, "IDD_DLG_NEWASM_asm");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg->GetHelpId(), IDD_DLG_NEWASM);
    Run("rom", [&](Dialog& d) {
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_STATIC1).IsVisible());
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_NEWASM_EDIT_ASMDLL).IsVisible());
        EXPECT_EQ(Top(d, IDC_CHECK1), asmStatic);
        // The window loses exactly the height of the hidden row. If IDC_STATIC1 stood at 100 and
        // IDC_CHECK1 at 130 in the assembly form, IDC_CHECK1 moves up to 100 here and the window
        // is 30 lower.
        EXPECT_EQ(d.Window()->height(), asmHeight - (asmCheck1 - asmStatic));
        Shoot(d, "IDD_DLG_NEWASM_rom");
        Click(d, IDCANCEL);
    });
}

// One refused input: the three texts to type, the box they must raise and the control that must
// have the focus afterwards.
struct RefusalRow {
    const char* what;
    std::string parent, name, prototype;
    std::string message; // the start of the box's text
    int focus;
};

TEST_F(NewProjectDialog, RequiredFieldsAndTheNameRuleKeepItOpenOnTheField)
{
    // An empty folder of the project's name is enough for a refusal; it need not hold a project.
    fs::create_directories(dir / "Taken");
    // Each row breaks one rule and keeps the others, so the box can be traced to that rule. A name
    // of blanks alone counts as having a blank at its edge, not as missing. In the folder row the
    // slash operator binds tighter than plus, so the path is joined before the quotes go round it.
    const RefusalRow rows[] = {
        {"no parent", "", "A", "p.nes", "A parent folder is required.", IDC_NEWASM_EDIT_PARENTFOLDER},
        {"no name", dir.path(), "", "p.nes", "A project must have a name.", IDC_NEWASM_EDIT_PROJECTNAME},
        {"slash", dir.path(), "../x", "p.nes", ProjectCreator::kBadNameMessage, IDC_NEWASM_EDIT_PROJECTNAME},
        {"dot dot", dir.path(), "..", "p.nes", ProjectCreator::kBadNameMessage, IDC_NEWASM_EDIT_PROJECTNAME},
        {"leading blank", dir.path(), " Lead", "p.nes", ProjectCreator::kBlankEdgeMessage, IDC_NEWASM_EDIT_PROJECTNAME},
        {"trailing tab", dir.path(), "Lead\t", "p.nes", ProjectCreator::kBlankEdgeMessage, IDC_NEWASM_EDIT_PROJECTNAME},
        {"blanks only", dir.path(), "   ", "p.nes", ProjectCreator::kBlankEdgeMessage, IDC_NEWASM_EDIT_PROJECTNAME},
        {"existing empty folder", dir.path(), "Taken", "p.nes",
         "To avoid accidental overwrites,\nyou cannot create a project in an existing project folder\n'" +
             dir / "Taken" + "'",
         IDC_NEWASM_EDIT_PROJECTNAME},
        {"no prototype", dir.path(), "A", "", "A project must specify a prototype file.", IDC_NEWASM_EDIT_ZIPARCHIVE},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Queued before the run, since the box opens inside the click on OK.
        ui.Prompts().AnswerMessageBox(IDOK);
        // The prompts live as long as the test, so earlier rows have already left their boxes in
        // the list.
        const std::size_t before = Boxes().size();
        Run("rom", [&](Dialog& d) {
            Type(d, IDC_NEWASM_EDIT_PARENTFOLDER, row.parent);
            Type(d, IDC_NEWASM_EDIT_PROJECTNAME, row.name);
            Type(d, IDC_NEWASM_EDIT_ZIPARCHIVE, row.prototype);
            Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_TRUE(Focused(d, row.focus));
            const auto* edit = qobject_cast<const QLineEdit*>(d.Item(row.focus));
            // Leaves the driver before a null pointer could be used below; ASSERT_NE returns from
            // the lambda, not from the test.
            ASSERT_NE(edit, nullptr);
            // With the text selected the user can type over it. In the rows with an empty field
            // both sides are empty, so the check holds there without a selection.
            EXPECT_EQ(edit->selectedText(), edit->text()) << "the whole text selected";
            // The refused OK left the dialog open, so the driver must end it for DoModal to
            // return.
            Click(d, IDCANCEL);
        });
        // Exactly one more box than before: a second complaint about the same input would fail
        // here. It also guards the calls to back() below.
        ASSERT_EQ(Boxes().size(), before + 1);
        // The whole text is compared, not just how it begins.
        EXPECT_EQ(Boxes().back(), row.message);
        EXPECT_EQ(ui.Prompts().Log().back().flags, unsigned(MB_OK | MB_ICONERROR));
    }
}

TEST_F(NewProjectDialog, TheLibraryChecksOfAnAssemblyProject)
{
    const std::string notLib = dir / "notlib.so";
    TestSupport::WriteText(notLib, "text");
    // No tidewell.so in the program folder.
    ui.Prompts().AnswerMessageBox(IDOK);
    Run("asm", [&](Dialog& d) {
        // The archive p.zip is not created, yet neither box below speaks of it: the checks reach
        // the library first.
        Fill(d, "A", "p.zip");
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // The default library is in use, so the focus goes to the check box that selects it; its
        // path field is disabled in this state.
        EXPECT_TRUE(Focused(d, IDC_CHECK2));
        // A file that is not a library.
        Click(d, IDC_CHECK2);
        // Unticking the box on the line before enables this field; the path typed here then takes
        // the place of the default library.
        Type(d, IDC_NEWASM_EDIT_ASMDLL, notLib);
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        Click(d, IDCANCEL);
    });
    // Stops the test before the list is indexed if a box is missing.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], "Cannot find the assembly DLL file " + program + "/tidewell.so");
    EXPECT_EQ(Boxes()[1], "The specified file\n(" + notLib + ")\nis not recognized as an DO1 assembly DLL.");
}

TEST_F(NewProjectDialog, AnIncompatibleArchiveIsRefusedWhenEnforcedAndOnlyWarnedOtherwise)
{
    // The default library has to exist, or the check for a missing file would end the attempt
    // before the archive is looked at.
    fs::copy_file(TIDEWELL_SO, program + "/tidewell.so");
    const std::string zip = dir / "empty.zip";
    TestSupport::WriteText(zip, "not a zip");
    for (const bool enforce : {true, false}) {
        SCOPED_TRACE(enforce ? "enforced" : "warned");
        // Warning stays on in both rounds, so the first round also shows that enforcing outranks
        // it.
        settings.EnforceAssemblyDllCompatibility = enforce;
        settings.WarnAssemblyDllCompatibility = true;
        ui.Prompts().AnswerMessageBox(IDOK);
        const int result = Run(
            "asm",
            [&](Dialog& d) {
                Fill(d, "A", zip);
                Click(d, IDOK);
                // In the enforced round OK is refused and the dialog must be cancelled; in the
                // other the warning is answered and OK has already closed it.
                if (!d.IsEnded())
                    Click(d, IDCANCEL);
            },
            [](CDlgCreateNewProject& p) { p.isAsmDll = [](const std::string&) { return true; }; });
        // The isAsmDll replacement above accepts any file, so the result depends on the archive
        // and the two settings, not on how the library is recognized.
        EXPECT_EQ(result, enforce ? IDCANCEL : IDOK);
        const std::string box = Boxes().back();
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // a prefix; the details that follow it in the box are left open.
        EXPECT_EQ(box.rfind(enforce ? "The specified assembly DLL and clean disassembly ZIP are not compatible:\n"
                                    : "Warning:\n",
                            0),
                  0u)
            << box;
        if (!enforce) {
            EXPECT_EQ(dlg->m_asmDllPath, program + "/tidewell.so");
        }
    }
}

TEST_F(NewProjectDialog, OutputsOfOkAndTheOptionalFields)
{
    // Exists from the start, while "nowhere" below is not created; the two give the accepted and
    // the refused modules folder.
    fs::create_directories(dir / "mods");
    EXPECT_EQ(Run("rom",
                  [&](Dialog& d) {
                      Fill(d, "A", "p.nes");
                      Type(d, IDC_NEWASM_EDIT_PUBLISH, dir / "out.nes");
                      EXPECT_FALSE(Enabled(d, IDC_NEWASM_EDIT_DATFILE));
                      // The tick enables the path field. It is taken away again below with the
                      // path still typed in, and m_datFilePath must then come back empty.
                      Click(d, IDC_NEWASM_CHECK_IMPORTDAT);
                      EXPECT_TRUE(Enabled(d, IDC_NEWASM_EDIT_DATFILE));
                      Type(d, IDC_NEWASM_EDIT_DATFILE, "Varnhold.dat");
                      Click(d, IDC_NEWASM_CHECK_IMPORTDAT); // unticked again: the path is not handed back
                      // A cancelled prompt changes nothing.
                      ui.Prompts().CancelFolder();
                      Click(d, IDC_NEWASM_BUTTON_PARENTFOLDER);
                      EXPECT_EQ(d.Get<Gui::Edit>(IDC_NEWASM_EDIT_PARENTFOLDER).GetText(), dir.path());
                      Type(d, IDC_EDIT1, dir / "nowhere");
                      ui.Prompts().AnswerMessageBox(IDOK);
                      Click(d, IDOK);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_TRUE(Focused(d, IDC_EDIT1));
                      // The same dialog goes on after the refusal: with the folder corrected, the
                      // second OK succeeds and the other fields keep their contents.
                      Type(d, IDC_EDIT1, dir / "mods");
                      Click(d, IDC_CHECK1);
                      Click(d, IDOK);
                  }),
              IDOK);
    // The list is compared as a whole, so the corrected OK and the cancelled folder prompt must
    // not have raised a box.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"If specified, the addtional modules folder must exist."});
    EXPECT_EQ(dlg->m_parentFolder, dir.path());
    EXPECT_EQ(dlg->m_projectName, "A");
    EXPECT_EQ(dlg->m_prototypePath, "p.nes");
    EXPECT_EQ(dlg->m_publishPath, dir / "out.nes");
    EXPECT_EQ(dlg->m_datFilePath, "");
    EXPECT_EQ(dlg->m_additionalModulesFolder, dir / "mods");
    EXPECT_TRUE(dlg->m_defaultLabels);
}

TEST_F(NewProjectDialog, AnUnknownTypeAbortsAtStart)
{
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run("foo", nullptr), IDABORT);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unrecognized project type 'foo' cannot be created."});
    // The mode keeps 0, where a ROM project gives 1: the dialog gives up before it settles on a
    // kind of project.
    EXPECT_EQ(dlg->m_mode, 0);
}

// ---- the welcome dialog

class WelcomeDialog : public DialogTest {
protected:
    // Runs the same welcome object each time, unlike the new-project fixture. A test that calls
    // this twice therefore also shows whether the choice of the first run is dropped.
    int Run(std::function<void(Dialog&)> driver)
    {
        welcome.m_pSettings = &settings;
        ui.Drive(IDD_WELCOME, std::move(driver));
        return welcome.DoModal();
    }
    std::string OpenText(Dialog& d) { return d.Get<Gui::Control>(IDC_STATIC6).GetText(); }
    void RightClickText(Dialog& d)
    {
        QWidget* text = d.Item(IDC_STATIC6);
        // The label's geometry is relative to its parent, the same system in which the window
        // below receives the position of the event.
        const QPoint at = text->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.Window()->mapToGlobal(at));
        // The event goes to the window, with the label known by position alone. sendEvent returns
        // after it has been handled, so the event can live on the stack and the menu has been
        // answered by then.
        QApplication::sendEvent(d.Window(), &event);
    }
    CDlgWelcome welcome;
};

TEST_F(WelcomeDialog, RecentProjectsFromTheMenuOfTheOpenText)
{
    settings.MRU = {"/p/One.do1rom", "/p/Two.do1asm", "/p/Three.do1rom"};
    // Menu answers count from 1 and 0 dismisses the menu: 2 picks menu[1], "/p/Two.do1asm".
    ui.Prompts().AnswerMenu(2);
    EXPECT_EQ(Run([&](Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Tolvane");
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_STATIC2).GetText().rfind("Welcome to Tolvane!\n", 0), 0u);
                  EXPECT_EQ(
                      OpenText(d),
                      "OPEN PROJECT\nOpen a project of any supported type, or right-click here for recent projects.");
                  Shoot(d, "IDD_WELCOME_recent");
                  // Choosing an entry closes the dialog with IDOK, so no further click follows.
                  RightClickText(d);
              }),
              IDOK);
    const auto& log = ui.Prompts().Log();
    ASSERT_EQ(log.size(), 1u);
    // Both size checks stop the test before log[0] and menu[1] are read.
    ASSERT_EQ(log[0].menu.size(), 3u);
    EXPECT_EQ(log[0].menu[1].text, "/p/Two.do1asm");
    EXPECT_EQ(welcome.ChosenAction(), "recent");
    EXPECT_EQ(welcome.ChosenPath(), "/p/Two.do1asm");

    // The Open button's right click gives the same menu; a dismissed menu chooses nothing.
    ui.Prompts().AnswerMenu(0);
    EXPECT_EQ(Run([&](Dialog& d) {
                  Gui::UserInput::MouseClick(d, d.Get<Gui::Control>(IDC_PROJECTS_BTN_OPENROM).WindowRect().center(),
                                             Gui::UserInput::Button::Right);
                  EXPECT_FALSE(d.IsEnded());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The second entry in the log proves that the button's menu did open, although nothing was
    // chosen from it.
    EXPECT_EQ(ui.Prompts().Log().size(), 2u);
    // The "recent" of the first run must be gone, as the same dialog object is used again.
    EXPECT_EQ(welcome.ChosenAction(), "");
}

TEST_F(WelcomeDialog, WithoutRecentProjectsTheTextEndsAndRightClickDoesNothing)
{
    EXPECT_EQ(Run([&](Dialog& d) {
                  EXPECT_EQ(OpenText(d), "OPEN PROJECT\nOpen a project of any supported type.");
                  RightClickText(d);
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // No menu may be logged, and not just none chosen: an empty list must not open an empty menu.
    EXPECT_TRUE(ui.Prompts().Log().empty());
}

TEST_F(WelcomeDialog, AShortenedEntryStillGivesItsFullPath)
{
    // 821 characters, far more than the menu shows, with a long folder name on both sides of the
    // middle.
    const std::string longPath = "/" + std::string(400, 'a') + "/middle/" + std::string(400, 'b') + "/Long.do1rom";
    settings.MRU = {longPath};
    ui.Prompts().AnswerMenu(1);
    Run([&](Dialog& d) { RightClickText(d); });
    ASSERT_EQ(welcome.RecentMenuTexts().size(), 1u);
    EXPECT_NE(welcome.RecentMenuTexts()[0], longPath);
    // The bytes are the single ellipsis character in UTF-8, not three dots.
    EXPECT_NE(welcome.RecentMenuTexts()[0].find("\xE2\x80\xA6"), std::string::npos) << "an ellipsis in the middle";
    // The choice must lead back to the stored path; taking the menu's text would give the
    // shortened one.
    EXPECT_EQ(welcome.ChosenPath(), longPath);
}

// One way out of the dialog: the button, whether it is clicked or focused and entered, and the
// action it must leave behind.
struct ActionRow {
    const char* name;
    int button;
    std::string action;
    bool byEnter;
};

TEST_F(WelcomeDialog, EachActionClosesWithItsChoiceAndCopiesTheRecentListBack)
{
    const std::string rom = dir / "do1.nes";
    const ActionRow rows[] = {
        {"new rom", IDC_PROJECTS_BTN_NEWROM, "newrom", false},
        {"new asm", IDC_PROJECTS_BTN_NEWASM, "newasm", false},
        {"open", IDC_PROJECTS_BTN_OPENROM, "open", false},
        {"unzip", IDC_PROJECTS_BTN_UNZIP, "unzip", false},
        {"edit rom", IDC_PROJECTS_BTN_EDITROM, "immediaterom", false},
        {"enter on unzip", IDC_PROJECTS_BTN_UNZIP, "unzip", true},
        {"enter on new asm", IDC_PROJECTS_BTN_NEWASM, "newasm", true},
    };
    for (const ActionRow& row : rows) {
        SCOPED_TRACE(row.name);
        settings.MRU = {"/p/A.do1rom"};
        // This action alone asks for a file before the dialog closes, so it alone needs an answer
        // in the queue.
        if (row.action == "immediaterom")
            ui.Prompts().AnswerFile(rom);
        EXPECT_EQ(Run([&](Dialog& d) {
                      // Emptying the settings while the dialog is open tells the two lists apart:
                      // the entry checked after the run can only have come from the dialog.
                      settings.MRU.clear(); // the dialog's own copy goes back
                      if (row.byEnter) {
                          // Enter must press the button that has the focus, not one fixed default
                          // button; the two rows with byEnter use different buttons to show it.
                          d.Get<Gui::Control>(row.button).SetFocus();
                          Gui::UserInput::PressEnter(d);
                      } else {
                          Click(d, row.button);
                      }
                  }),
                  IDOK);
        EXPECT_EQ(welcome.ChosenAction(), row.action);
        // The path belongs to the ROM prompt here; the other actions must leave it empty.
        EXPECT_EQ(welcome.ChosenPath(), row.action == "immediaterom" ? rom : "");
        EXPECT_EQ(settings.MRU, std::vector<std::string>{"/p/A.do1rom"});
    }
}

TEST_F(WelcomeDialog, EnterOnHelpAndACancelledRomPromptLeaveItOpen)
{
    ui.Prompts().CancelFile();
    // The settings and About dialogs open over the welcome dialog, which stays.
    ui.Drive(IDD_APPSETTINGS, [](Dialog& s) { Click(s, IDCANCEL); });
    // Drivers go by template id, so these two wait until the welcome dialog opens the matching
    // one.
    ui.Drive(IDD_ABOUT, [](Dialog& a) { Click(a, IDOK); });
    EXPECT_EQ(Run([&](Dialog& d) {
                  Click(d, IDC_PROJECTS_BTN_EDITROM);
                  // A cancelled file prompt counts as no choice: the dialog stays, and the action
                  // is still empty at the end.
                  EXPECT_FALSE(d.IsEnded());
                  d.Get<Gui::Control>(IDHELPBOOK).SetFocus();
                  Gui::UserInput::PressEnter(d);
                  EXPECT_FALSE(d.IsEnded());
                  Click(d, IDC_VRH_BTN_APPSETTINGS);
                  Click(d, IDABOUT);
                  EXPECT_FALSE(d.IsEnded());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(welcome.ChosenAction(), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WelcomeDialog, WithoutSettingsItAbortsNamingItsClass)
{
    ui.Prompts().AnswerMessageBox(IDOK);
    // A dialog of its own, because the fixture's Run would hand the settings to the member. No
    // driver is queued, as it ends before there is anything to drive.
    CDlgWelcome bare;
    EXPECT_EQ(bare.DoModal(), IDABORT);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"CDlgWelcome cannot launch without access to app settings."});
}

} // namespace

namespace {

// The settings dialog over the welcome dialog: clearing the recent list there empties the menu at
// once, even when the settings dialog is cancelled; OK writes the settings file.
TEST_F(WelcomeDialog, TheSettingsDialogsRecentListReachesTheMenu)
{
    settings.MRU = {"/p/One.do1rom"};
    // Puts the list in the settings file too, so that file and memory agree when the settings
    // dialog opens.
    settings.WriteMru();
    ui.Prompts().AnswerMessageBox(IDYES);
    // Two drivers for one template are used in the order they were queued: the first visit clears
    // the list and cancels, the second changes an option and confirms.
    ui.Drive(IDD_APPSETTINGS, [](Dialog& s) {
        Click(s, IDC_BUTTON1);
        Click(s, IDCANCEL);
    });
    ui.Drive(IDD_APPSETTINGS, [](Dialog& s) {
        Click(s, IDC_CHECK1); // hexadecimal in lower case
        Click(s, IDOK);
    });
    EXPECT_EQ(Run([&](Dialog& d) {
                  EXPECT_EQ(welcome.RecentMenuTexts().size(), 1u);
                  Click(d, IDC_VRH_BTN_APPSETTINGS);
                  // Checked while the welcome dialog is still open: its own copy of the list has
                  // to follow the settings dialog, not just the list in the settings.
                  EXPECT_TRUE(welcome.RecentMenuTexts().empty());
                  Click(d, IDC_VRH_BTN_APPSETTINGS);
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // A second settings object on the same path, so the value below comes from the file and not
    // from memory.
    AppSettings reread(settings.Path());
    reread.Read();
    EXPECT_FALSE(reread.SaveHexAsUppercase);
}

} // namespace
