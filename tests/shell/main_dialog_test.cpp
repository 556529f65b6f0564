// The main project dialog on the generated demos, offscreen, driven through its controls: what it
// shows for each kind of project, how its start fails, the hover texts, closing and saving, edit
// mode, the editor buttons (built-in and module editors), the built-in editors' table and the
// built-in editors it starts.
#include "tests/platform_ui/ui_test_support.h"
#include "shell/BuiltinEditors.h"
#include "shell/VarnholdDlg.h"

#include "tests/shell/demo_fixture.h"
#include "tests/shell/module_fixture.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/ProjectLock.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/resource_settings.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include "platform/ui/qt_text.h"

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace {

using DemoFixture::World;
using Gui::Dialog;

// Editor buttons are numbered on from this id: button i has the id kFirst + i and belongs to
// Entries()[i]. The order of the editors list therefore decides which id starts which editor, and
// the tests below rely on that.
constexpr int kFirst = CVarnholdDlg::kFirstEditorId;
// The buttons of the fourteen built-in editors, in the table's order.
constexpr int kText = kFirst + 8;
constexpr int kDialogue = kFirst + 10;

void Shoot(Dialog& d, const std::string& name)
{
    d.Window()->show(); // the dialog starts hidden until its start is through; a screenshot wants it laid out
    UiTest::Shoot(d, name);
}

// An id without a widget gives a null rectangle. Joined to another rectangle with |= it adds
// nothing, and its size differs from that of a real button.
QRect Geometry(Dialog& d, int id)
{
    QWidget* w = d.Item(id);
    return w ? w->geometry() : QRect();
}

// Reads the text from the control on the dialog, so the tests see what is displayed and not what
// the dialog holds internally.
std::string Description(Dialog& d)
{
    return d.Get<Gui::Control>(IDC_STATIC_EDITORDESC).GetText();
}

// The framework builds a new fixture for each test, so queued answers, scripts and settings
// objects do not carry over from one test to the next. `prompts` is bound through `ui` and must
// stay declared after it.
struct MainDialog : ::testing::Test {
    World world;
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Gui::QueuedPrompts& prompts = ui.Prompts();

    // Runs the dialog on the project with the driver (none when the start is to fail).
    int Run(CVarnholdDlg& dlg, const std::string& project, std::function<void(CVarnholdDlg&)> driver = nullptr)
    {
        // Both members must be set before DoModal, which starts the dialog with them. The script
        // keeps a reference to `dlg`, so the caller's dialog has to outlive the run, and its own
        // copy of the driver.
        dlg.m_pSettings = &world.Settings();
        dlg.m_projectPath = project;
        if (driver)
            ui.Drive(IDD_VARNHOLD_DIALOG, [&dlg, driver](Dialog&) { driver(dlg); });
        return dlg.DoModal();
    }

    void PromptOnClose(bool on)
    {
        world.Settings().PromptOnClose = on;
        world.Settings().Write(); // the dialog reads the file again when it starts
    }

    std::string Module(const std::map<std::string, std::string>& replies)
    {
        std::string path = world.ProgramFolder() + "/mod.so";
        auto all = replies;
        all.emplace("geteditor", "EC0x0:" + ModuleFixture::Record("t", "ed", path, "Ed", "A module editor."));
        return world.InstallModule("mod.so", all);
    }
};

} // namespace

TEST_F(MainDialog, BothDemosOpenWithTheirEditorButtonsAndLeaveScreenshots)
{
    struct Case {
        const char* name;
        std::string project;
        bool rom;
    };
    for (const Case& c : {Case{"IDD_VARNHOLD_DIALOG_rom", world.RomProject(), true},
                          Case{"IDD_VARNHOLD_DIALOG_asm", world.AsmProject(), false}}) {
        SCOPED_TRACE(c.name);
        CVarnholdDlg dlg;
        // The driver runs while DoModal is still waiting, so it checks the live dialog. The checks
        // after the call look at what is left once the window is gone: the result, the next
        // action, the lock and the files.
        const int result = Run(dlg, c.project, [&](CVarnholdDlg& d) {
            EXPECT_TRUE(d.Lock()) << "the project's lock is held while the dialog is up";
            // The count is asserted because the loop below reads Entries()[i] for all fourteen
            // places.
            ASSERT_EQ(d.EditorButtons().size(), 14u);
            for (std::size_t i = 0; i < 14; ++i)
                EXPECT_EQ(Gui::FromQt(d.Item(kFirst + int(i))->property("text").toString()),
                          d.Entries()[i].displayname);
            EXPECT_EQ(d.Entries().front().name, "armor");
            EXPECT_EQ(d.Entries().back().name, "partysetup");
            QRect block;
            for (int i = 0; i < 14; ++i) {
                EXPECT_EQ(Geometry(d, kFirst + i).size(), Geometry(d, kFirst).size()) << "one size for all";
                // The union of the button rectangles grows into the bounding box of the whole
                // block, which the centring check then uses.
                block |= Geometry(d, kFirst + i);
            }
            // QRect::right() is the last pixel inside, so the right margin is width - 1 - right.
            // With a width of 600 and a block from 50 to 549 both margins are 50. One pixel of
            // difference is allowed, as an odd remainder cannot be split evenly.
            EXPECT_LE(std::abs(block.left() - (d.ClientRect().width() - 1 - block.right())), 1) << "centred";

            // The template's places, in pixels: Run moves onto Compile's place in a ROM project and
            // the shortened row moves right by half the distance.
            const QRect compile = d.Units().ToPixels(332, 100, 42, 33);
            const QRect run = d.Units().ToPixels(377, 100, 42, 33);
            const QRect import = d.Units().ToPixels(107, 100, 42, 33);
            // How far Run moves to reach Compile's place. In a ROM project it moves left by this
            // distance and then, with the rest of its row, right by half of it. For 91 pixels the
            // half is 45, so Run ends 46 to the left of its template place and Import 45 to the
            // right.
            const int distance = run.right() - compile.right();
            // isVisibleTo() tells whether the button would show if the window did, so the answer
            // does not depend on the window being up yet.
            EXPECT_EQ(d.Item(IDC_VRH_BTN_COMPILE)->isVisibleTo(d.Window()), !c.rom);
            EXPECT_EQ(Geometry(d, IDC_VRH_BTN_RUN).left(), c.rom ? run.left() - distance + distance / 2 : run.left());
            EXPECT_EQ(Geometry(d, IDC_VRH_BTN_IMPORTVRHDAT).left(),
                      c.rom ? import.left() + distance / 2 : import.left());
            EXPECT_EQ(Geometry(d, IDC_VRH_BTN_LABELS), d.Units().ToPixels(152, 137, 42, 33)) << "the second row stays";

            EXPECT_EQ(Gui::FromQt(d.Item(IDC_VRH_BTN_REVERT)->toolTip()), "Revert to a stored clean copy.");
            EXPECT_EQ(Description(d), "");
            Shoot(d, c.name);
            Gui::UserInput::Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dlg.m_nextAction, "prompt");
        EXPECT_FALSE(dlg.m_reload);
        EXPECT_FALSE(dlg.Lock()) << "let go when the window went";
        // Read from disk by a separate object, so the check covers what was written and not what
        // the dialog had in memory.
        AppSettings reread(world.SettingsFile());
        reread.ReadMru();
        ASSERT_FALSE(reread.MRU.empty());
        EXPECT_EQ(reread.MRU.front(), c.project) << "the project heads the recent list";
        EXPECT_NE(Ini::ReadString(c.project, "SETTINGS", "TintVariant", "<none>"), "<none>")
            << "the view settings were saved on closing";
    }
}

// A project named by a relative path (as on the command line, from the folder the program runs
// in) is shown and remembered by its one absolute spelling, which opens from any other folder.
TEST_F(MainDialog, AProjectOpenedByARelativePathIsRememberedByItsCanonicalPath)
{
    const std::string project = world.RomProject();
    const std::string folder = Paths::GetDirectory(project);
    // The folder above the project's folder; the relative spelling below starts from it.
    const std::string parent = folder.substr(0, folder.rfind('/'));
    // For a project /p/rom/Demo.do1rom this builds ./rom/../rom/Demo.do1rom. The detour through
    // ".." means that merely putting the current folder in front would not give the canonical
    // path.
    const std::string relative =
        "./" + Paths::GetFileName(folder) + "/../" + Paths::GetFileName(folder) + "/" + Paths::GetFileName(project);
    const std::string before = Os::CurrentFolder();
    // The current folder belongs to the whole process, so it is put back after the loop for the
    // tests that follow. The relative spelling resolves only from here, hence the assertion.
    ASSERT_EQ(::chdir(parent.c_str()), 0);
    for (const std::string& spelling : {project, relative}) {
        SCOPED_TRACE(spelling);
        CVarnholdDlg dlg;
        const int result = Run(dlg, spelling, [&](CVarnholdDlg& d) {
            EXPECT_EQ(d.m_projectPath, project) << "the header shows the absolute path";
            Gui::UserInput::Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
    }
    ASSERT_EQ(::chdir(before.c_str()), 0);
    AppSettings reread(world.SettingsFile());
    reread.ReadMru();
    // Both runs added the project to the list. A single entry shows that the second was recognised
    // as the same file.
    EXPECT_EQ(reread.MRU, std::vector<std::string>{project}) << "one entry for both spellings";
}

TEST_F(MainDialog, AStartThatFailsSaysWhyAndLeavesThePromptAsNextAction)
{
    struct Case {
        const char* name;
        std::function<std::string(World&)> arrange; // the project file to open
        int result;
        std::string box; // the start of the one box shown; empty for none
        bool aborted;
    };
    // Declared outside the table so that the lock taken by a case's arrange step lasts while the
    // dialog tries to start. The reset at the end of each round frees it, or the later cases would
    // find their project held too.
    std::unique_ptr<Os::ProjectLock> held;
    const Case cases[] = {
        {"missing project file", [](World& w) { return w.RomProject() + ".gone"; }, IDCANCEL, "", false},
        {"project held by another instance",
         [&](World& w) {
             // The lock is taken within this same process, and the dialog must still treat the
             // project as held by someone else.
             held = Os::ProjectLock::Acquire(w.RomProject(), 0);
             return w.RomProject();
         },
         IDCANCEL, "Ensure that another instance of the application doesn't already have this file open.", false},
        {"load fails",
         [](World& w) {
             // The project file stays and only its working ROM goes, so the start gets past the
             // check for the file and fails in loading.
             std::remove((Paths::GetDirectory(w.RomProject()) + "/Demo.work.nes").c_str());
             return w.RomProject();
         },
         IDABORT, "Unable to load the project ", true},
        {"excluded editor in the list",
         [](World& w) {
             // One section is valid and one is excluded. The valid one does not save the list: the
             // whole start is given up.
             World::WriteEditors(w.AsmProject(),
                                 {World::Section("armor", "*builtin"), World::Section("gone", "*excluded")});
             return w.AsmProject();
         },
         IDABORT, "Encountered an unrecoverable error while loading the editors list.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over all cases, so the number of boxes in one case is the difference from
        // this mark.
        const std::size_t before = prompts.Log().size();
        if (!c.box.empty())
            prompts.AnswerMessageBox(IDOK);
        CVarnholdDlg dlg;
        // Keeps the messages of the failing starts out of the test's output; the text itself is
        // not checked.
        testing::internal::CaptureStderr();
        // The arrange step runs as an argument, so it is done before the dialog starts. No driver
        // is given, since none of these starts should get as far as an open dialog.
        EXPECT_EQ(Run(dlg, c.arrange(world)), c.result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(dlg.m_nextAction, "prompt");
        EXPECT_EQ(dlg.InitAborted(), c.aborted);
        EXPECT_FALSE(dlg.Lock());
        const auto texts = prompts.MessageTexts();
        ASSERT_EQ(prompts.Log().size() - before, c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            // rfind with position 0 matches only at the beginning, which leaves the rest of the
            // message, such as the reason of a failed load, free to vary.
            EXPECT_EQ(texts.back().rfind(c.box, 0), 0u) << texts.back();
        }
        held.reset();
    }
}

TEST_F(MainDialog, HoveringAButtonShowsWhatItDoes)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        // Moves the pointer to the middle of the control and reads the description straight after,
        // so the text has to change during the move and not after a delay.
        auto hover = [&](int id) {
            Gui::UserInput::MouseMove(d, Geometry(d, id).center());
            return Description(d);
        };
        EXPECT_EQ(hover(IDC_VRH_BTN_REVERT), "Revert to a stored clean copy.");
        EXPECT_EQ(hover(IDC_VRH_BTN_APPSETTINGS), "Edit Application-wide settings.");
        EXPECT_EQ(hover(IDHELPBOOK), "Display help for this window.") << "the help icon too";
        EXPECT_EQ(hover(kFirst + 2), d.Entries()[2].description) << "an editor button shows its editor's description";
        EXPECT_EQ(Gui::FromQt(d.Item(kFirst + 2)->toolTip()), d.Entries()[2].description);
        // A point by the lower left corner, where the test expects no button.
        Gui::UserInput::MouseMove(d, QPoint(2, d.Window()->height() - 2));
        EXPECT_EQ(Description(d), "") << "leaving clears it";
        // The message itself: a button without an entry keeps its tool tip; none clears.
        d.SendMessage(CClearButton::WM_BUTTON_HOVER, 0, 0);
        EXPECT_EQ(Description(d), "");
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

// The owner-drawn command and editor buttons are push buttons to the keyboard as well: focused,
// Space and Enter run them once each, and the description follows the focus as it follows the mouse.
TEST_F(MainDialog, CommandAndEditorButtonsActOnSpaceAndEnterAndTheDescriptionFollowsTheFocus)
{
    CVarnholdDlg dlg;
    int about = 0;
    // A script serves one opening, so two are queued: one for Space and one for Enter.
    for (int i = 0; i < 2; ++i)
        ui.Drive(IDD_ABOUT, [&](Dialog& a) {
            ++about;
            a.EndDialog(IDOK);
        });
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        d.Window()->activateWindow(); // the focus goes where the window system sends the keys
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
        int armorRuns = 0;
        for (int key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
            const int before = about;
            d.Get<Gui::Control>(IDABOUT).SetFocus();
            QTest::keyClick(d.Item(IDABOUT), static_cast<Qt::Key>(key));
            EXPECT_EQ(about, before + 1) << "About runs once";

            // Registered inside the loop, once for each key. The count is compared before and
            // after, so a key that does nothing fails as surely as one that starts the editor
            // twice.
            ui.Drive(IDD_ARMOR, [&](Dialog& a) {
                ++armorRuns;
                Gui::UserInput::Click(a, IDCANCEL);
            });
            const int runs = armorRuns;
            d.Get<Gui::Control>(kFirst).SetFocus();
            QTest::keyClick(d.Item(kFirst), static_cast<Qt::Key>(key));
            ASSERT_EQ(armorRuns, runs + 1) << "the armor editor starts once";
        }

        // Tab from the third editor button to the fourth, and from Revert on.
        d.Get<Gui::Control>(kFirst + 2).SetFocus();
        EXPECT_EQ(Description(d), d.Entries()[2].description);
        // The key goes to the widget that has the focus, as it would from a real keyboard, and the
        // next line checks that the focus moved on by exactly one button.
        QTest::keyClick(d.Window()->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(d.Window()->focusWidget(), d.Item(kFirst + 3));
        EXPECT_EQ(Description(d), d.Entries()[3].description);
        d.Get<Gui::Control>(IDC_VRH_BTN_REVERT).SetFocus();
        EXPECT_EQ(Description(d), "Revert to a stored clean copy.");
        Gui::UserInput::Click(d, IDCANCEL);
    });
    // Checked again at the end, so that an opening of About during the later focus changes would
    // also be noticed.
    EXPECT_EQ(about, 2);
}

TEST_F(MainDialog, ClosingAsksWhenToldToThenSavesTheProject)
{
    // Has to come before Run, because the dialog takes the setting from the file when it starts.
    PromptOnClose(true);
    const std::string project = world.RomProject();
    // Establishes that the key is absent at first. Its presence after closing then proves that the
    // project was saved.
    EXPECT_EQ(Ini::ReadString(project, "SETTINGS", "TintVariant", "<none>"), "<none>");
    CVarnholdDlg dlg;
    // Answers are used in the order they are queued: No for the Escape key, Yes for the later
    // click on Cancel.
    prompts.AnswerMessageBox(IDNO);
    prompts.AnswerMessageBox(IDYES);
    const int result = Run(dlg, project, [&](CVarnholdDlg& d) {
        Gui::UserInput::PressEscape(d);
        EXPECT_FALSE(d.IsEnded()) << "No keeps the dialog";
        EXPECT_EQ(Ini::ReadString(project, "SETTINGS", "TintVariant", "<none>"), "<none>") << "nothing saved yet";
        Gui::UserInput::Click(d, IDCANCEL);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
    // Two equal texts: Escape and the Cancel button both lead to the same question.
    EXPECT_EQ(prompts.MessageTexts(), (std::vector<std::string>(2, "Are you sure you want to close the project?")));
    EXPECT_NE(Ini::ReadString(project, "SETTINGS", "TintVariant", "<none>"), "<none>");
    // The saved path names the project's folder by the marker *PRJ* and not by its absolute
    // location.
    EXPECT_EQ(Ini::ReadString(project, "REF", "publish", ""), "*PRJ*/Demo.nes");
}

TEST_F(MainDialog, EditModeRunsTheNamedEditorOnceAndSavesNothing)
{
    // Turned on so that the absence of any box below means something: edit mode ends without
    // asking even when closing would normally ask.
    PromptOnClose(true);
    const std::string folder = Paths::GetDirectory(world.RomProject());
    // Taken before either run and compared after both, so it covers the successful edit and the
    // unknown name together.
    const std::string projectText = TestSupport::ReadText(world.RomProject());
    {
        // The constructor argument selects edit mode: the dialog starts that one editor and ends,
        // without building its buttons.
        CVarnholdDlg dlg("armor");
        int runs = 0;
        ui.Drive(IDD_ARMOR, [&](Dialog& a) {
            ++runs;
            Gui::UserInput::Click(a, IDOK);
        });
        EXPECT_EQ(Run(dlg, world.RomProject()), IDOK) << "no driver: the dialog ends by itself";
        EXPECT_EQ(runs, 1) << "the armor editor ran once";
        EXPECT_TRUE(prompts.MessageTexts().empty());
        EXPECT_TRUE(dlg.EditorButtons().empty());
        EXPECT_EQ(dlg.Store().IniPath, folder + "/Demo.editorsettings") << "the store points at the project";
    }
    {
        // An unknown name is reported in a box and the run ends as cancelled, with the prompt as
        // next action.
        CVarnholdDlg dlg("nosuch");
        prompts.AnswerMessageBox(IDOK);
        EXPECT_EQ(Run(dlg, world.RomProject()), IDCANCEL);
        EXPECT_EQ(prompts.MessageTexts().back(), "Didn't find an editor named 'nosuch'.");
        EXPECT_EQ(dlg.m_nextAction, "prompt");
    }
    EXPECT_EQ(TestSupport::ReadText(world.RomProject()), projectText) << "edit mode saves nothing";
    AppSettings reread(world.SettingsFile());
    reread.ReadMru();
    EXPECT_TRUE(reread.MRU.empty()) << "nor does it touch the recent list";
}

TEST_F(MainDialog, EditorButtonsStartTheirEditorsAndOpenTheirSettings)
{
    // With the question enabled, the reload at the end can be shown to close the dialog without
    // it.
    PromptOnClose(true);
    const std::string module = world.ProgramFolder() + "/mod.so";
    auto record = [&](const std::string& name, const std::string& display) {
        return "EC0x0:" + ModuleFixture::Record("t", name, module, display, display + " module editor.");
    };
    // A key is a request, optionally followed by a colon and the editor's name, and its value is
    // the module's reply. In this test 0x0 brings an editor record, 0x2 an error whose text is
    // shown to the user, and 0x1 asks for a reload. No edit reply is set for "ok", which gives the
    // silent case.
    world.InstallModule("mod.so", {{"geteditor:ok", record("ok", "OK")},
                                   {"geteditor:bad", record("bad", "Bad")},
                                   {"geteditor:again", record("again", "Again")},
                                   {"edit:bad", "EC0x2:it broke"},
                                   {"edit:again", "EC0x1:"}});
    const std::string project = world.AsmProject();
    // The order of the sections gives the button numbers used below: 0 armor, 1 battles, 2 ok, 3
    // bad, 4 again.
    World::WriteEditors(project,
                        {World::Section("armor", "*builtin"), World::Section("battles", "*builtin"),
                         World::Section("ok", module), World::Section("bad", module), World::Section("again", module)});
    CVarnholdDlg dlg;
    const int result = Run(dlg, project, [&](CVarnholdDlg& d) {
        ASSERT_EQ(d.EditorButtons().size(), 5u);
        auto centre = [&](int index) { return Geometry(d, kFirst + index).center(); };
        const auto logged = [&] { return ModuleFixture::Requests(module); };
        // Kept in a variable because each call of logged() returns a new list, and begin() and
        // end() must come from the same one.
        const std::vector<std::string> requests = logged();
        // Three editors come from this one module file, yet it must be initialised a single time.
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [](const std::string& l) { return l.rfind("init|", 0) == 0; }),
                  1)
            << "one init per module";

        Gui::UserInput::Click(d, kFirst + 2);
        EXPECT_EQ(logged().back(), "edit|" + project + "|ok|(null)");
        EXPECT_TRUE(prompts.MessageTexts().empty()) << "an empty reply says nothing";

        prompts.AnswerMessageBox(IDOK);
        Gui::UserInput::Click(d, kFirst + 3);
        EXPECT_EQ(prompts.MessageTexts().back(), "No editor was found for 'Bad'.\nit broke");

        // The armor editor offers nothing on a right click, so the only trace to look for is a
        // box. An unchanged log shows there was none.
        const std::size_t asked = prompts.Log().size();
        Gui::UserInput::MouseClick(d, centre(0), Gui::UserInput::Button::Right);
        EXPECT_EQ(prompts.Log().size(), asked) << "the armor editor has no settings: nothing happens";
        bool settingsShown = false;
        ui.Drive(IDD_BATTLE_SETTINGS, [&](Dialog& s) {
            settingsShown = true;
            s.EndDialog(IDCANCEL);
        });
        Gui::UserInput::MouseClick(d, centre(1), Gui::UserInput::Button::Right);
        EXPECT_TRUE(settingsShown) << "a right click on Battles opens its settings";
        Gui::UserInput::MouseClick(d, centre(2), Gui::UserInput::Button::Right);
        // Only the beginning is compared exactly, as the window handle and the position differ
        // from run to run. Two spaces mean that three values were passed.
        const std::string rclick = logged().back();
        EXPECT_EQ(rclick.rfind("rclick|" + project + "|ok|0x", 0), 0u) << rclick;
        EXPECT_EQ(std::count(rclick.begin(), rclick.end(), ' '), 2) << "handle, x and y";

        // No answer is queued here, so a question on closing would be caught by the scripted UI.
        Gui::UserInput::Click(d, kFirst + 4);
        EXPECT_TRUE(d.IsEnded()) << "a reload closes the dialog without asking";
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.m_reload);
}

TEST_F(MainDialog, ButtonsPastTheHundredAndFirstDoNothing)
{
    // The reply is set for "geteditor" without an editor's name, so this one record answers for
    // all of the sections below.
    const std::string module = world.InstallModule(
        "mod.so", {{"geteditor", "EC0x0:" + ModuleFixture::Record("t", "ed", world.ProgramFolder() + "/mod.so")}});
    std::vector<std::string> sections;
    // One more editor than the number that react. The names e0 to e101 keep the sections apart
    // although they share a module.
    for (int i = 0; i < 102; ++i)
        sections.push_back(World::Section("e" + std::to_string(i), module));
    World::WriteEditors(world.RomProject(), sections);
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        ASSERT_EQ(d.EditorButtons().size(), 102u);
        QRect block;
        for (int i = 0; i < 102; ++i)
            block |= Geometry(d, kFirst + i);
        EXPECT_GT(block.bottom(), Geometry(d, IDC_FRAME_CONTENT).bottom()) << "rows are not kept to the frame";
        // Starting the dialog has already sent requests to the module, so the clicks are measured
        // from this count.
        const std::size_t before = ModuleFixture::Requests(module).size();
        // Indexes start at 0: kFirst + 100 is the 101st button and sends one request, kFirst + 101
        // is the 102nd and leaves the count where it was.
        Gui::UserInput::Click(d, kFirst + 100);
        EXPECT_EQ(ModuleFixture::Requests(module).size(), before + 1) << "the 101st still works";
        Gui::UserInput::Click(d, kFirst + 101);
        EXPECT_EQ(ModuleFixture::Requests(module).size(), before + 1) << "the 102nd does nothing";
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, ModulesFailingInitAreListedAndTheDialogStillOpens)
{
    // The module describes its editor normally but refuses to initialise, so the failure comes
    // after the editor is already known.
    const std::string module = world.InstallModule(
        "mod.so", {{"geteditor", "EC0x0:" + ModuleFixture::Record("t", "ed", world.ProgramFolder() + "/mod.so")},
                   {"init", "EC0x2:cannot start"}});
    World::WriteEditors(world.RomProject(), {World::Section("armor", "*builtin"), World::Section("ed", module)});
    prompts.AnswerMessageBox(IDOK);
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        // The editor of the failing module keeps its button beside the built-in one.
        EXPECT_EQ(d.EditorButtons().size(), 2u);
        Gui::UserInput::Click(d, IDCANCEL);
    });
    // Comparing the whole list also shows that this was the only box.
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"The following failures occurred while initializing external editors:\n"
                                       "-cannot start\nThe external editors will have to be selected menually."});
}

TEST_F(MainDialog, TheTextButtonOpensTheTextEditorWhoseOkSavesTheProjectSettings)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        CVarnholdProject& project = d.Project();
        const std::string rom = TestSupport::ReadText(project.WorkRomPath);
        // Loads the project from disk into a second object, so changes that exist only in the open
        // dialog's project do not count. The settings are read in a separate step after the
        // project itself.
        auto saved = [&] {
            CVarnholdProject reread;
            EXPECT_TRUE(reread.LoadProject(project.ProjectPath).success);
            reread.LoadSettings();
            return reread.TextViewInDTE;
        };
        const std::vector<bool> before = saved();

        int shown = 0;
        // First round: the edit is stored with Update and then dropped with Cancel, so neither the
        // ROM nor the settings may change.
        ui.Drive(IDD_TEXT, [&](Dialog& t) {
            ++shown;
            Gui::UserInput::Type(t, IDC_TEXTBOX, "Edited");
            Gui::UserInput::Click(t, IDC_UPDATE); // stored in the editor's image only
            Gui::UserInput::Click(t, IDCANCEL);
        });
        Gui::UserInput::Click(d, kText);
        EXPECT_EQ(shown, 1) << "the Text button opens the text editor";
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole ROM images.
        EXPECT_TRUE(TestSupport::ReadText(project.WorkRomPath) == rom) << "Cancel leaves the working ROM as it was";
        EXPECT_EQ(saved(), before) << "Cancel saves no settings";

        // Second round: switching the view and confirming with OK has to change the project in
        // memory and on disk alike.
        ui.Drive(IDD_TEXT, [&](Dialog& t) {
            ++shown;
            Gui::UserInput::Click(t, IDC_DTE);
            Gui::UserInput::Click(t, IDOK);
        });
        Gui::UserInput::Click(d, kText);
        EXPECT_EQ(shown, 2);
        EXPECT_NE(project.TextViewInDTE, before) << "the editor changed the view setting";
        EXPECT_EQ(saved(), project.TextViewInDTE) << "OK saved the project's settings";
        EXPECT_TRUE(prompts.Log().empty()) << "no box on the way";
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, TheOverworldMapButtonOpensItsEditorWhoseCancelChangesNoFile)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        CVarnholdProject& project = d.Project();
        const std::string rom = TestSupport::ReadText(project.WorkRomPath);
        bool shown = false;
        ui.Drive(IDD_OVERWORLDMAP, [&](Dialog& o) {
            shown = true;
            // Leaves a pending edit in the editor, so that Cancel has something to discard.
            Gui::UserInput::Type(o, IDC_OW_LAND_ENCOUNTERRATE, "99");
            Gui::UserInput::Click(o, IDCANCEL);
        });
        Gui::UserInput::Click(d, kFirst + 12);
        EXPECT_TRUE(shown) << "the Overworld Map button opens the overworld editor";
        EXPECT_TRUE(prompts.Log().empty()) << "no box on the way";
        EXPECT_TRUE(TestSupport::ReadText(project.WorkRomPath) == rom) << "Cancel leaves the working ROM as it was";
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, TheBattlesButtonOpensTheBattleEditorOnBothDemos)
{
    // Each project gets a dialog of its own, and both must place the Battles editor at the same
    // index.
    for (const std::string& path : {world.RomProject(), world.AsmProject()}) {
        SCOPED_TRACE(path);
        CVarnholdDlg dlg;
        Run(dlg, path, [&](CVarnholdDlg& d) {
            bool shown = false;
            ui.Drive(IDD_BATTLE, [&](Dialog& b) {
                shown = true;
                EXPECT_EQ(b.Get<Gui::Control>(IDC_SUPRISED).GetText().empty(), false) << "battle 0 is on show";
                // OK is pressed without an edit and must close the editor. A box or a refused save
                // would leave it open or show up in the log checked below.
                Gui::UserInput::Click(b, IDOK);
                EXPECT_TRUE(b.IsEnded());
            });
            Gui::UserInput::Click(d, kFirst + 2);
            EXPECT_TRUE(shown) << "the Battles button opens the battle editor";
            EXPECT_TRUE(prompts.Log().empty()) << "no box on the way";
            Gui::UserInput::Click(d, IDCANCEL);
        });
    }
}

TEST_F(MainDialog, TheShopsStartingItemsPartySetupAndEnemiesButtonsOpenTheirEditorsWhoseDoneChangesNothing)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        CVarnholdProject& project = d.Project();
        const std::string rom = TestSupport::ReadText(project.WorkRomPath);
        struct Case {
            int button;
            int dialog;
        };
        // Each row pairs a button with the template its editor must open. A wrong pairing leaves
        // `shown` false, because the script waits for that template alone.
        for (const Case& c : {Case{kFirst + 5, IDD_SHOP}, Case{kFirst + 9, IDD_STARTINGITEMS},
                              Case{kFirst + 13, IDD_PARTYSETUP}, Case{kFirst + 4, IDD_ENEMY}}) {
            SCOPED_TRACE(c.dialog);
            bool shown = false;
            ui.Drive(c.dialog, [&](Dialog& e) {
                shown = true;
                Gui::UserInput::Click(e, IDOK);
                // Shows that the editor accepted its own unedited data and did not stay open after
                // OK.
                EXPECT_TRUE(e.IsEnded());
            });
            Gui::UserInput::Click(d, c.button);
            EXPECT_TRUE(shown);
            EXPECT_TRUE(prompts.Log().empty()) << (prompts.Log().empty() ? "" : prompts.MessageTexts().back());
            EXPECT_TRUE(TestSupport::ReadText(project.WorkRomPath) == rom) << "an unedited save changes no byte";
        }
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, TheSpriteDialogueButtonOpensItsEditorWhoseCancelChangesNoFile)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        CVarnholdProject& project = d.Project();
        const std::string rom = TestSupport::ReadText(project.WorkRomPath);
        // A copy and not a reference: the editor points the project at a working copy while it is
        // open, and the original path is needed for the comparison afterwards.
        const std::string dialoguePath = project.DialoguePath;
        const std::string ini = TestSupport::ReadText(dialoguePath);
        const std::string projectFile = TestSupport::ReadText(project.ProjectPath);
        bool shown = false;
        ui.Drive(IDD_SPRITE_DIALOGUE2, [&](Dialog& s) {
            shown = true;
            // Another routine for sprite 1, stored by the change of sprite into the editor's
            // image and its working copy of the ini.
            Gui::UserInput::Select(s, IDC_LIST, 1);
            auto combo = s.Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
            ASSERT_GT(combo.GetCount(), 1);
            // Picks an entry that differs from the current one: 1 when the selection is 0,
            // otherwise 0. That needs at least two entries, which the line before asserts.
            Gui::UserInput::Select(s, IDC_COMBO_TALKROUTINETYPE, combo.GetCurSel() == 0 ? 1 : 0);
            Gui::UserInput::Select(s, IDC_LIST, 0);
            Gui::UserInput::Click(s, IDCANCEL);
        });
        Gui::UserInput::Click(d, kDialogue);
        EXPECT_TRUE(shown) << "the Sprite Dialogue button opens the sprite dialogue editor";
        EXPECT_TRUE(prompts.Log().empty()) << "no box on the way";
        EXPECT_TRUE(TestSupport::ReadText(project.WorkRomPath) == rom) << "Cancel leaves the working ROM as it was";
        EXPECT_EQ(project.DialoguePath, dialoguePath) << "the editor gave the real ini back";
        EXPECT_EQ(TestSupport::ReadText(dialoguePath), ini);
        // The project file is compared as well, because the OK of an editor may save settings
        // where its Cancel must not.
        EXPECT_EQ(TestSupport::ReadText(project.ProjectPath), projectFile) << "nor are the settings saved";
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, RightClicksOnTextAndSpriteDialogueOpenTheirSettingsOnTheProject)
{
    CVarnholdDlg dlg;
    Run(dlg, world.RomProject(), [&](CVarnholdDlg& d) {
        struct Case {
            const char* name;
            int button;
            int templateId;
        };
        for (const Case& c :
             {Case{"text", kText, IDD_TEXT_SETTINGS}, Case{"dialogue", kDialogue, IDD_SPRITE_DIALOGUE_SETTINGS}}) {
            SCOPED_TRACE(c.name);
            bool running = false;
            // `running` becomes true only if the right template opened and had not already ended
            // during its own start, so a single flag covers both conditions.
            ui.Drive(c.templateId, [&](Dialog& s) {
                running = !s.IsEnded(); // without its project the dialog ends at its start
                if (c.templateId == IDD_SPRITE_DIALOGUE_SETTINGS) {
                    EXPECT_FALSE(s.Get<Gui::Control>(IDC_EDIT_SHORTTEXTLENGTH).GetText().empty())
                        << "the project's short text length is shown";
                }
                s.EndDialog(IDCANCEL);
            });
            // A right click goes by position and not by id, so the button's centre is used, in the
            // dialog's coordinates.
            Gui::UserInput::MouseClick(d, Geometry(d, c.button).center(), Gui::UserInput::Button::Right);
            EXPECT_TRUE(running);
        }
        EXPECT_TRUE(prompts.Log().empty()) << "no box: the dialogue settings are part of this build";
        Gui::UserInput::Click(d, IDCANCEL);
    });
}

TEST_F(MainDialog, TheClassesButtonOpensItsEditorOnBothDemosWhoseDoneChangesNoFile)
{
    for (const std::string& projectFile : {world.RomProject(), world.AsmProject()}) {
        SCOPED_TRACE(projectFile);
        CVarnholdDlg dlg;
        Run(dlg, projectFile, [&](CVarnholdDlg& d) {
            CVarnholdProject& project = d.Project();
            const std::string folder = std::filesystem::path(project.ProjectPath).parent_path().string();
            // Holds every regular file under the project's folder, subfolders included, since the
            // two kinds of project keep their data in different files.
            std::map<std::string, std::string> before;
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
                if (e.is_regular_file())
                    before[e.path().string()] = TestSupport::ReadText(e.path().string());
            bool shown = false;
            ui.Drive(IDD_CLASSES, [&](Dialog& e) {
                shown = true;
                // Moves to another class before OK, so the test also covers what the editor does
                // when the selection changes, and not just opening and closing.
                Gui::UserInput::Select(e, IDC_CLASSLIST, 7);
                Gui::UserInput::Click(e, IDOK);
                EXPECT_TRUE(e.IsEnded());
            });
            Gui::UserInput::Click(d, kFirst + 3);
            EXPECT_TRUE(shown) << "the Classes button opens the classes editor";
            EXPECT_TRUE(prompts.Log().empty()) << (prompts.Log().empty() ? "" : prompts.MessageTexts().back());
            // The comparison runs while the main dialog is still open, before closing it saves the
            // project file.
            for (const auto& [path, bytes] : before)
                EXPECT_TRUE(TestSupport::ReadText(path) == bytes) << path;
            Gui::UserInput::Click(d, IDCANCEL);
        });
    }
}

