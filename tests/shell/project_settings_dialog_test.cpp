// The project settings and About dialogs from their templates, driven through their controls on
// generated projects of both kinds: the layout of each kind, what OK writes into the project file,
// every check that keeps the dialog open with the project file untouched, and the reversion copy.
#include "shell/About.h"
#include "shell/DlgProjectSettings.h"

#include "core/ini_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "tests/platform_ui/active_window.h"
#include "tests/platform_ui/button_pixels.h"
#include "tests/project/generated_project.h"
#include "tests/shell/shell_dialogs_support.h"

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using Gui::UserInput::Click;
using Gui::UserInput::Type;

namespace {

// Drives CDlgProjectSettings on the fixture's own `project`, so a test fills that object with Make
// before it calls Run or Folder.
class ProjectSettings : public ShellTest::DialogTest {
protected:
    // The driver is registered before DoModal, because DoModal does not return until the dialog
    // has ended. A driver therefore has to finish with a click that ends the dialog; the id it
    // ended with is the result.
    int Run(std::function<void(Gui::Dialog&)> driver)
    {
        CDlgProjectSettings dlg;
        dlg.m_proj = &project;
        ui.Drive(IDD_PROJECTSETTINGS, std::move(driver));
        return dlg.DoModal();
    }
    // Snapshots of this folder cover the project file and the reversion copy beside it. It depends
    // on ProjectPath, which is filled when Make loads the project.
    std::string Folder() const { return fs::path(project.ProjectPath).parent_path().string(); }
};

TEST_F(ProjectSettings, ARomProjectHidesTheAssemblyRowsAndWritesThePublishPath)
{
    const std::string file = Make(project, "Quest", false);
    const std::string publish = dir / "out/Hack.nes";
    // Only the folder is created, not Hack.nes: OK refuses a publish path whose folder is missing,
    // but the file itself need not exist.
    fs::create_directories(dir / "out");
    const std::string modules = dir / "modules";
    fs::create_directories(modules);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "Project Settings: Quest");
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_PROJSET_STATIC_PROJTYPE).GetText(), "ROM Project");
                  // isVisibleTo tells whether the control would show if the window did, so the
                  // result does not depend on the window being on screen.
                  for (int id : {IDC_STATIC4, IDC_BUTTON1, IDC_EDIT1, IDC_PROJSTGS_CHECK_SUPPRESSASMWARNING,
                                 IDC_PROJSTGS_BUTTON_COERCEASM})
                      EXPECT_FALSE(d.Item(id)->isVisibleTo(d.Window())) << id;
                  // The expected places are given in dialog units and converted by the dialog
                  // itself, so no pixel values are fixed here.
                  const auto units = d.Units();
                  EXPECT_EQ(d.Item(IDOK)->y(), units.ToPixels(0, 180, 0, 0).y()) << "OK moved up to the DLL row";
                  EXPECT_LT(d.Window()->height(), units.ToPixels(0, 0, 402, 271).height());
                  EXPECT_EQ(d.Item(IDCANCEL2)->y(), units.ToPixels(0, 5, 0, 0).y()) << "the close button stays";
                  ShellTest::Shoot(d, "IDD_PROJECTSETTINGS_rom");
                  Type(d, IDC_EDIT2, publish);
                  Type(d, IDC_APPSETTINGS_EDIT_ADDLMODFOLDER, modules);
                  Click(d, IDOK);
              }),
              IDOK);
    // These two read the project file back, which proves the write; the two after them check that
    // the object in memory agrees with it.
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(file, "publish"), publish);
    EXPECT_EQ(CVarnholdProject::GetIniRefDir(file, "addlmodpath"), modules);
    EXPECT_EQ(project.PublishPath, publish);
    EXPECT_EQ(project.AsmDllPath, "");
}

TEST_F(ProjectSettings, AnAssemblyProjectShowsItsLibraryAndCoerceIsOffWhenItFits)
{
    Make(project, "Quest", true);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_PROJSET_STATIC_PROJTYPE).GetText(), "ASM Project");
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_EDIT1).GetText(), project.AsmDllPath);
                  EXPECT_TRUE(d.Item(IDC_EDIT1)->isVisibleTo(d.Window()));
                  // The generated library already fits the project, so there is nothing to coerce
                  // and the button must be disabled.
                  EXPECT_FALSE(d.Item(IDC_PROJSTGS_BUTTON_COERCEASM)->isEnabled());
                  ShellTest::Shoot(d, "IDD_PROJECTSETTINGS_asm");
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
}

// The flat push buttons of both kinds of project draw their frame and their text inside it.
TEST_F(ProjectSettings, EveryPushButtonShowsItsFrameWithItsTextInside)
{
    for (bool assembly : {false, true}) {
        SCOPED_TRACE(assembly);
        // Each pass loads its own project object, so Run, which is tied to the fixture's
        // `project`, cannot be used. The titles differ too, because Make derives the project
        // folder from the title.
        CVarnholdProject kind;
        Make(kind, assembly ? "Forge" : "Quest", assembly);
        CDlgProjectSettings dlg;
        dlg.m_proj = &kind;
        // The driver captures by reference; that holds because `kind`, `dlg` and `assembly` all
        // live until DoModal has returned below.
        ui.Drive(IDD_PROJECTSETTINGS, [&](Gui::Dialog& d) {
            UiTest::ShowActive(d);
            // The vectors are compared in order, so the ids are appended in the order the helper
            // reports them: six for a ROM project, and eight for an assembly project, with
            // IDC_BUTTON1 before OK and the coerce button last.
            std::vector<int> expected{IDC_PROJSET_BUTTON_REVERTPATH, IDC_PROJSET_BUTTON_REVERTCLEAR,
                                      IDC_PROJSET_BUTTON_PUBLISHPATH, IDC_APPSETTINGS_BTN_ADDLMODFOLDER};
            if (assembly)
                expected.push_back(IDC_BUTTON1);
            expected.insert(expected.end(), {IDOK, IDCANCEL});
            if (assembly)
                expected.push_back(IDC_PROJSTGS_BUTTON_COERCEASM);
            EXPECT_EQ(UiTest::OwnerDrawnTextButtons(d), expected);
            for (int id : UiTest::OwnerDrawnTextButtons(d))
                EXPECT_TRUE(UiTest::FramedWithItsTextInside(d, id));
            ShellTest::Shoot(d, assembly ? "IDD_PROJECTSETTINGS_asm_buttons" : "IDD_PROJECTSETTINGS_rom_buttons");
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// Source and target of the reversion copy are the same file here. A copy that emptied its target
// first would destroy the contents, which the comparison of the two snapshots would show.
TEST_F(ProjectSettings, ChoosingTheProjectsOwnReversionFileLeavesItByteIdentical)
{
    Make(project, "Quest", false);
    const auto before = TestFolder::snapshot(Folder());
    // The answer is queued before the driver runs, since the click on the path button opens the
    // file prompt at once.
    Prompts().AnswerFile(project.RevertPath);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  Click(d, IDC_PROJSET_BUTTON_REVERTPATH);
                  EXPECT_EQ(d.Get<Gui::Control>(IDC_PROJSET_EDIT_REVERTPATH).GetText(), project.RevertPath);
                  Click(d, IDOK);
              }),
              IDOK);
    const auto after = TestFolder::snapshot(Folder());
    const std::string revert = fs::path(project.RevertPath).filename().string();
    // Stops here if the file is gone, because at() in the next line would throw.
    ASSERT_TRUE(after.count(revert));
    EXPECT_EQ(after.at(revert), before.at(revert));
    EXPECT_EQ(Prompts().Log().at(0).filter, "DO1 ROM (*.nes)|*.nes|All files (*.*)|*.*||");
}

TEST_F(ProjectSettings, ANewReversionFileIsCopiedOverTheOldOne)
{
    Make(project, "Quest", false);
    const std::string clean = dir / "clean.nes";
    Generated::WriteFile(clean, std::string(262160, '\x5A'));
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  // The path is typed instead of picked through the button, so no file prompt
                  // needs an answer.
                  Type(d, IDC_PROJSET_EDIT_REVERTPATH, clean);
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Generated::ReadFile(project.RevertPath), Generated::ReadFile(clean));
}

// One row of the table: a bad text for one control, and the message that OK must answer it with.
struct Check {
    std::string name;
    bool assembly;
    // The control that receives the text and is also expected to hold the focus after the refusal.
    int field;
    std::string text; // "$DIR" is the test's scratch folder
    // The exact text of the last message box shown, not of every box.
    std::string box;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of the bytes of the struct.
void PrintTo(const Check& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectSettingsChecks : public ProjectSettings, public ::testing::WithParamInterface<Check> {};

// Each failed check names its field, keeps the dialog open and leaves the project folder as it was.
TEST_P(ProjectSettingsChecks, KeepTheDialogOpenOnTheField)
{
    const Check& c = GetParam();
    Make(project, "Quest", c.assembly);
    std::string text = c.text;
    // Puts the scratch path in place of the four characters, so "$DIR/none.nes" becomes a path in
    // the test's own folder. Texts without the mark, such as "" and "/bin/sh", stay as they are.
    if (const auto at = text.find("$DIR"); at != std::string::npos)
        text.replace(at, 4, dir.path());
    const auto before = TestFolder::snapshot(Folder());
    if (c.name == "NotALibrary")
        Prompts().AnswerMessageBox(IDNO); // the library lies outside the program folder: not loaded
    // Answers are used in the order queued. NotALibrary meets two boxes, the question answered
    // IDNO and then the error; the other rows meet just the error.
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  d.Get<Gui::Control>(c.field).SetText(text);
                  Click(d, IDOK);
                  // OK must have been refused. The Cancel below then ends the dialog, without
                  // which DoModal would not return.
                  EXPECT_FALSE(d.IsEnded());
                  // A widget has the keyboard focus only in an active window, so the focus is not
                  // demanded when the window system has not activated the dialog.
                  EXPECT_TRUE(d.Item(c.field)->hasFocus() || !d.Window()->isActiveWindow());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The last box is the one compared, because NotALibrary raises a question before its error.
    EXPECT_EQ(Boxes().back(), c.box);
    EXPECT_EQ(Prompts().Log().back().flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(TestFolder::snapshot(Folder()), before);
}

// The row names become test names, so they must be unique and free of spaces and punctuation. The
// test body also compares against "NotALibrary", so renaming that row would lose its extra queued
// answer.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProjectSettingsChecks,
    ::testing::Values(Check{"MissingReversionFile", false, IDC_PROJSET_EDIT_REVERTPATH, "$DIR/none.nes",
                            "If the reversion file is specified, then it must exist."},
                      Check{"MissingModulesFolder", false, IDC_APPSETTINGS_EDIT_ADDLMODFOLDER, "$DIR/none",
                            "If the additional modules folder is specified, then the folder must exist."},
                      Check{"PublishIntoAMissingFolder", false, IDC_EDIT2, "$DIR/none/Hack.nes",
                            "If the publish path folder is specified, then the folder must exist."},
                      Check{"MissingLibrary", true, IDC_EDIT1, "$DIR/none.so", "The assembly DLL must exist."},
                      Check{"EmptyLibrary", true, IDC_EDIT1, "",
                            "The specified DLL is not recognized as an DO1 assembly DLL."},
                      Check{"NotALibrary", true, IDC_EDIT1, "/bin/sh",
                            "The specified DLL is not recognized as an DO1 assembly DLL."}),
    [](const ::testing::TestParamInfo<Check>& p) { return p.param.name; });

// A bare file name has no folder part, so the folder check that refuses "$DIR/none/Hack.nes"
// accepts it, and the text is stored as entered.
TEST_F(ProjectSettings, APublishPathWithoutAFolderPasses)
{
    const std::string file = Make(project, "Quest", false);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  d.Get<Gui::Control>(IDC_EDIT2).SetText("Hack.nes");
                  Click(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(project.PublishPath, "Hack.nes");
}

// No driver is registered and m_proj is not set: the dialog has to end by itself with IDABORT
// instead of waiting for a user.
TEST_F(ProjectSettings, WithoutAProjectTheDialogEndsAtOnce)
{
    CDlgProjectSettings dlg;
    EXPECT_EQ(dlg.DoModal(), IDABORT);
}

// -- About ------------------------------------------------------------------------------------------------------

class AboutBox : public ShellTest::DialogTest {};

TEST_F(AboutBox, ShowsTheNameAndReleaseAndOpensLocalPages)
{
    // The settings file's path lies in this scratch folder too, so a dialog that saved settings
    // would be caught by the comparison at the end.
    const auto before = TestFolder::snapshot(dir.path());
    CAbout about;
    about.m_pSettings = &settings;
    std::vector<std::string> opened;
    // Replaces the opening of links: each target is recorded and no browser is started. The order
    // of the three clicks below is the order expected in `opened`.
    about.m_openLink = [&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    };
    ui.Drive(IDD_ABOUT, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.Get<Gui::Control>(IDC_ABOUT_STATIC_PROGNAME).GetText(), "Tolvane");
        EXPECT_EQ(d.Get<Gui::Control>(IDC_ABOUT_STATIC_RELEASE).GetText(), "0.9.7.1 (development build)");
        EXPECT_TRUE(d.Item(IDOK)->hasFocus() || !d.Window()->isActiveWindow());
        Click(d, IDC_MFCLINK_7ZIP);
        Click(d, IDC_MFCLINK_VRH);
        Click(d, IDC_MFCLINK_ICONS);
        ShellTest::Shoot(d, "IDD_ABOUT");
        Click(d, IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    // Checked with ASSERT because the next line dereferences the icon; an alpha of 255 there shows
    // that a picture was drawn and not left transparent.
    ASSERT_NE(about.Icon(), nullptr) << "the program's own icon";
    EXPECT_EQ(about.Icon()->pixelColor(12, 12).alpha(), 255);
    EXPECT_EQ(opened, (std::vector<std::string>{"file:///usr/share/doc/p7zip-full/copyright",
                                                CAbout::DatImportArticle(), CAbout::IconsArticle()}));
    // rfind with position 0 can match only at the start, so it gives 0 for a local page and npos
    // for any other target.
    for (const std::string& page : opened)
        EXPECT_EQ(page.rfind("file://", 0), 0u) << page;
    EXPECT_EQ(TestFolder::snapshot(dir.path()), before) << "nothing written";
}

// The OK button has the focus: its text sits inside its frame and inside the focus rectangle.
TEST_F(AboutBox, TheOkButtonShowsItsFrameWithItsTextInside)
{
    CAbout about;
    about.m_pSettings = &settings;
    ui.Drive(IDD_ABOUT, [&](Gui::Dialog& d) {
        UiTest::ShowActive(d);
        // The window was activated just before, so here the focus can be demanded outright,
        // without the allowance for an inactive window.
        d.Item(IDOK)->setFocus();
        EXPECT_TRUE(d.Item(IDOK)->hasFocus());
        EXPECT_EQ(UiTest::OwnerDrawnTextButtons(d), std::vector<int>{IDOK});
        EXPECT_TRUE(UiTest::FramedWithItsTextInside(d, IDOK));
        ShellTest::Shoot(d, "IDD_ABOUT_focus");
        Click(d, IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST_F(AboutBox, TheCloseImageButtonCloses)
{
    CAbout about;
    about.m_pSettings = &settings;
    ui.Drive(IDD_ABOUT, [](Gui::Dialog& d) { Click(d, IDCANCEL); });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
}

} // namespace

namespace {

TEST_F(ProjectSettings, AProjectFileThatCannotBeWrittenKeepsTheDialogOpenAndTheObject)
{
    Make(project, "Quest", false);
    const std::string publish = project.PublishPath;
    // If the file stayed writable, OK would succeed and the rest of the test would prove nothing,
    // hence ASSERT.
    ASSERT_TRUE(Os::SetReadOnly(project.ProjectPath));
    Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(Run([&](Gui::Dialog& d) {
                  // The scratch folder exists, so this path passes the publish folder check and
                  // the refusal comes from the write itself.
                  Type(d, IDC_EDIT2, dir / "Other.nes");
                  Click(d, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Boxes().size(), 1u);
    // The object must not run ahead of the file: after the failed write it still holds the path
    // read before the dialog opened.
    EXPECT_EQ(project.PublishPath, publish);
    Os::ClearReadOnly(project.ProjectPath);
}

} // namespace
