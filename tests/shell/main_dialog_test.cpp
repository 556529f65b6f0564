// The main project dialog on the generated demos, offscreen, driven through its controls: what it
// shows for each kind of project, how its start fails, the hover texts, closing and saving, edit
// mode, the editor buttons (built-in and module editors) and the built-in editors' table.
#include "shell/BuiltinEditors.h"
#include "shell/VarnholdDlg.h"

#include "tests/shell/demo_fixture.h"
#include "tests/shell/module_fixture.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "platform/os/ProjectLock.h"
#include "platform/ui/control.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_settings.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include "platform/ui/qt_text.h"

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DemoFixture::World;
using Gui::Dialog;

constexpr int kFirst = CVarnholdDlg::kFirstEditorId;

void Shoot(Dialog& d, const std::string& name)
{
    const QString dir = QStringLiteral(TOLVANE_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    d.Window()->show(); // the dialog starts hidden until its start is through; a screenshot wants it laid out
    const QPixmap shot = d.Window()->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + Gui::ToQt(name) + QStringLiteral(".png")));
}

QRect Geometry(Dialog& d, int id)
{
    QWidget* w = d.Item(id);
    return w ? w->geometry() : QRect();
}

std::string Description(Dialog& d)
{
    return d.Get<Gui::Control>(IDC_STATIC_EDITORDESC).GetText();
}

struct MainDialog : ::testing::Test {
    World world;
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Gui::QueuedPrompts& prompts = ui.Prompts();

    // Runs the dialog on the project with the driver (none when the start is to fail).
    int Run(CVarnholdDlg& dlg, const std::string& project, std::function<void(CVarnholdDlg&)> driver = nullptr)
    {
        dlg.m_pSettings = &world.Settings();
        dlg.m_projectPath = project;
        if (driver)
            ui.Drive(IDD_VARNHOLD_DIALOG, [&dlg, driver](Dialog&) { driver(dlg); });
        return dlg.DoModal();
    }

    void PromptOnClose(bool on)
    {
        Ini::WriteString(world.SettingsFile(), "PromptOnClose", "value", on ? "yes" : "no");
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
    for (const Case& c : {Case{"main_dialog_rom", world.RomProject(), true},
                          Case{"main_dialog_asm", world.AsmProject(), false}}) {
        SCOPED_TRACE(c.name);
        CVarnholdDlg dlg;
        const int result = Run(dlg, c.project, [&](CVarnholdDlg& d) {
            EXPECT_TRUE(d.Lock()) << "the project's lock is held while the dialog is up";
            ASSERT_EQ(d.EditorButtons().size(), 14u);
            for (std::size_t i = 0; i < 14; ++i)
                EXPECT_EQ(Gui::FromQt(d.Item(kFirst + int(i))->property("text").toString()),
                          d.Entries()[i].displayname);
            EXPECT_EQ(d.Entries().front().name, "armor");
            EXPECT_EQ(d.Entries().back().name, "partysetup");
            QRect block;
            for (int i = 0; i < 14; ++i) {
                EXPECT_EQ(Geometry(d, kFirst + i).size(), Geometry(d, kFirst).size()) << "one size for all";
                block |= Geometry(d, kFirst + i);
            }
            EXPECT_LE(std::abs(block.left() - (d.Window()->width() - 1 - block.right())), 1) << "centred";

            // The template's places, in pixels: Run moves onto Compile's place in a ROM project and
            // the shortened row moves right by half the distance.
            const QRect compile = d.Units().ToPixels(332, 100, 42, 33);
            const QRect run = d.Units().ToPixels(377, 100, 42, 33);
            const QRect import = d.Units().ToPixels(107, 100, 42, 33);
            const int distance = run.right() - compile.right();
            EXPECT_EQ(d.Item(IDC_VRH_BTN_COMPILE)->isVisibleTo(d.Window()), !c.rom);
            EXPECT_EQ(Geometry(d, IDC_VRH_BTN_RUN).left(), c.rom ? run.left() - distance + distance / 2 : run.left());
            EXPECT_EQ(Geometry(d, IDC_VRH_BTN_IMPORTVRHDAT).left(), c.rom ? import.left() + distance / 2 : import.left());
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
        AppSettings reread(world.SettingsFile());
        reread.ReadMru();
        ASSERT_FALSE(reread.MRU.empty());
        EXPECT_EQ(reread.MRU.front(), c.project) << "the project heads the recent list";
        EXPECT_NE(Ini::ReadString(c.project, "SETTINGS", "TintVariant", "<none>"), "<none>")
            << "the view settings were saved on closing";
    }
}
