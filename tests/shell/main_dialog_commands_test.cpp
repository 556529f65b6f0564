// Every project command once from the main dialog, through its button, on copies of the generated
// demos: the files each should change compared afterwards, the others unchanged.
#include "shell/VarnholdDlg.h"

#include "tests/shell/demo_fixture.h"

#include "core/ini_functions.h"
#include "core/io_archive.h"
#include "core/path_functions.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using DemoFixture::World;
using Gui::Dialog;
using Gui::UserInput::Click;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so a missing file and an empty one look alike here.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and the bytes can be read back at once.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keys are paths relative to the folder and values are whole contents. A file rewritten with the
// same bytes therefore counts as unchanged, whatever its time stamp says.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = Read(e.path().string());
    return files;
}

// The files that differ between two snapshots, by name.
std::vector<std::string> Changed(const std::map<std::string, std::string>& a,
                                 const std::map<std::string, std::string>& b)
{
    // The first pass finds new and altered files, the second adds deleted ones. With a = {x:1,
    // y:2} and b = {x:3, z:4} the answer is x, z, y, so deleted names come after the sorted
    // others.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : b)
        if (!a.count(name) || a.at(name) != bytes)
            names.push_back(name);
    for (const auto& [name, bytes] : a)
        if (!b.count(name))
            names.push_back(name);
    return names;
}

// Complaints of the scripted UI become test failures through the callback. `prompts` refers to an
// object reached through `ui`, so it has to be declared after it.
struct MainCommands : ::testing::Test {
    World world;
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    Gui::QueuedPrompts& prompts = ui.Prompts();

    // Opens the project, runs `inside` on the open dialog, closes it; answers the files of the
    // project folder that changed (the close saves the project file, which is left out).
    std::vector<std::string> WithDialog(const std::string& project, const std::function<void(CVarnholdDlg&)>& inside)
    {
        const std::string folder = fs::path(project).parent_path().string();
        const auto before = Snapshot(folder);
        CVarnholdDlg dlg;
        dlg.m_pSettings = &world.Settings();
        dlg.m_projectPath = project;
        // DoModal blocks until the dialog ends, so the script is registered first. Its closing
        // click is what lets DoModal return; a test's `inside` need not close the dialog itself.
        ui.Drive(IDD_VARNHOLD_DIALOG, [&](Dialog&) {
            inside(dlg);
            Click(dlg, IDCANCEL);
        });
        dlg.DoModal();
        std::vector<std::string> changed = Changed(before, Snapshot(folder));
        // Only the bare file name is removed, which is the key of a file directly in the project
        // folder.
        std::erase(changed, fs::path(project).filename().string());
        return changed;
    }
    // The file name without its last extension: "/p/Demo.do1rom" gives "Demo".
    static std::string Title(const std::string& project) { return fs::path(project).stem().string(); }
    static std::string Folder(const std::string& project) { return fs::path(project).parent_path().string(); }
};

TEST_F(MainCommands, RevertPublishArchiveAndClone)
{
    const std::string rom = world.RomProject();
    const std::string title = Title(rom), folder = Folder(rom);
    const std::string work = folder + "/" + title + ".work.nes";
    // One repeated byte makes the working copy differ from the stored clean one, so the revert has
    // something to undo and the file shows up as changed.
    Write(work, std::string(262160, '\x11'));
    const std::string archive = world.Folder("out") + "/" + title + ".do1zip";
    const std::string clone = world.Folder("clone") + "/Copy.do1rom";
    std::string publish;
    const auto changed = WithDialog(rom, [&](CVarnholdDlg& d) {
        // A click runs its command to the end before it returns, so each answer must be queued
        // before the click that needs it, in the order the boxes come up.
        prompts.AnswerMessageBox(IDOK);
        Click(d, IDC_VRH_BTN_REVERT);
        EXPECT_EQ(Read(work), Read(d.Project().RevertPath));
        publish = d.Project().PublishPath;
        prompts.AnswerMessageBox(IDOK);
        Click(d, IDC_VRH_BTN_PUBLISH);
        prompts.AnswerFile(archive);
        Click(d, IDC_VRH_BTN_ARCHIVEPROJECT);
        prompts.AnswerFile(clone);
        prompts.AnswerMessageBox(IDOK);
        Click(d, IDC_BUTTON1);
    });
    // The archive and the clone go to other folders and so do not appear. The order is that of the
    // sorted snapshot: ".nes" comes before ".work.nes".
    EXPECT_EQ(changed, (std::vector<std::string>{title + ".nes", title + ".work.nes"}));
    EXPECT_EQ(Read(publish), Read(work));
    const auto entries = Io::ListingEntryPaths(Io::ListArchive(archive));
    EXPECT_NE(std::find(entries.begin(), entries.end(), title + ".do1rom"), entries.end());
    // The clone's files take the new project's title, so the working copy is called after "Copy".
    EXPECT_TRUE(fs::exists(Folder(clone) + "/Copy.work.nes"));
    EXPECT_EQ(prompts.MessageTexts().back(), "Cloned the project to " + Folder(clone) + ".");
}

TEST_F(MainCommands, CompileAndRunTheAssemblyDemo)
{
    const std::string asmProject = world.AsmProject();
    const std::string log = world.Folder("emu") + "/emu.log";
    const std::string emulator = world.Folder("emu") + "/fake-emu.sh";
    Write(emulator, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" + log +
                        ".tmp\"\nmv \"" + log + ".tmp\" \"" + log + "\"\n");
    // A file written through a stream is not executable, and the Run command has to start this
    // one.
    fs::permissions(emulator, fs::perms::owner_all);
    world.Settings().RunExe = emulator;
    world.Settings().RunParams = "--rom %1 --x";
    world.Settings().CompileBeforeRun = true;
    // The dialog reads the settings file when it starts, so changes held only in memory would not
    // be enough.
    world.Settings().Write();
    std::string workRom;
    const auto changed = WithDialog(asmProject, [&](CVarnholdDlg& d) {
        workRom = d.Project().WorkRomPath;
        // With the old ROM gone, the file checked at the end must come from a build.
        fs::remove(workRom);
        prompts.AnswerMessageBox(IDOK);
        Click(d, IDC_VRH_BTN_COMPILE);
        EXPECT_EQ(prompts.MessageTexts().back(), "Compilation successful.");
        Click(d, IDC_VRH_BTN_RUN);
    });
    // The emulator runs as a process of its own, so its log may appear after the dialog has
    // closed. The wait ends after at most 1000 times 10 ms, about ten seconds; without a log the
    // list below stays empty and the comparison fails.
    for (int i = 0; i < 1000 && !fs::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The first line shows that the emulator was started in its own folder, the third that %1 was
    // replaced by the path of the working ROM.
    EXPECT_EQ(lines, (std::vector<std::string>{world.Folder("emu"), "--rom", workRom, "--x"}));
    EXPECT_EQ(fs::file_size(workRom), 262160u);
    EXPECT_EQ(Read(workRom), Read(Folder(asmProject) + "/asm/do1.nes"));
    (void)changed;
}

TEST_F(MainCommands, TheWorkingCopyEditorsCancelledLeaveEveryFileAlone)
{
    const std::string rom = world.RomProject();
    const auto changed = WithDialog(rom, [&](CVarnholdDlg& d) {
        // Both buttons open a dialog with the same template, so the script is registered anew for
        // each opening.
        for (int button : {IDC_VRH_BTN_VALUES, IDC_VRH_BTN_RAM}) {
            ui.Drive(IDD_SCALARS, [](Dialog& e) { Click(e, IDCANCEL); });
            Click(d, button);
        }
        ui.Drive(IDD_STRINGS, [](Dialog& e) { Click(e, IDCANCEL); });
        Click(d, IDC_VRH_BTN_LABELS);
        ui.Drive(IDD_IMPORT, [](Dialog& e) { Click(e, IDCANCEL); });
        Click(d, IDC_VRH_BTN_IMPORTVRHDAT);
        ui.Drive(IDD_ABOUT, [](Dialog& e) { Click(e, IDOK); });
        Click(d, IDABOUT);
        ui.Drive(IDD_EDITORDIGEST2, [](Dialog& e) { Click(e, IDCANCEL); });
        Click(d, IDC_VRH_BTN_EDITORS);
    });
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(changed.empty()) << changed.front();
}

TEST_F(MainCommands, ValuesSavedThroughTheEditorChangeOneKey)
{
    const std::string rom = world.RomProject();
    // Declared outside the script because both are needed after the dialog has closed, to read the
    // saved value from disk.
    std::string name, values;
    const auto changed = WithDialog(rom, [&](CVarnholdDlg& d) {
        values = d.Project().ValuesPath;
        ui.Drive(IDD_SCALARS, [&](Dialog& e) {
            Gui::ListView list = e.Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS);
            // Column 1 holds the name that is also the ini section, column 3 the value written
            // under the key "value".
            name = list.GetItemText(0, 1);
            list.SetItemText(0, 3, "0x77");
            Click(e, IDOK);
        });
        Click(d, IDC_VRH_BTN_VALUES);
        EXPECT_EQ(d.Project().ValuesPath, values) << "the working copy is gone";
    });
    EXPECT_EQ(changed, std::vector<std::string>{fs::path(values).filename().string()});
    EXPECT_EQ(Ini::ReadString(values, name, "value", ""), "0x77");
}

TEST_F(MainCommands, SettingsDialogsAndMinimise)
{
    const std::string rom = world.RomProject();
    const std::string modules = world.Folder("modules");
    world.Settings().MRU = {rom, world.Folder("x") + "/gone.do1rom"};
    world.Settings().WriteMru();
    const auto changed = WithDialog(rom, [&](CVarnholdDlg& d) {
        ui.Drive(IDD_PROJECTSETTINGS, [&](Dialog& e) {
            Gui::UserInput::Type(e, IDC_APPSETTINGS_EDIT_ADDLMODFOLDER, modules);
            Click(e, IDOK);
        });
        Click(d, IDC_VRH_BTN_PROJSETTINGS);
        // The new folder has to reach both the running dialog's store and the project file, so
        // each is checked.
        EXPECT_EQ(d.Store().AdditionalModulesFolder, modules);
        EXPECT_EQ(Ini::ReadString(d.Project().ProjectPath, "REF", "addlmodpath", ""), modules);

        // This answers the question raised by clearing the recent list, inside the settings dialog
        // opened below.
        prompts.AnswerMessageBox(IDYES);
        ui.Drive(IDD_APPSETTINGS, [](Dialog& e) {
            Click(e, IDC_BUTTON1); // clear the recent list
            Click(e, IDCANCEL);
        });
        Click(d, IDC_VRH_BTN_APPSETTINGS);
        // A second settings object reads the file from disk, so a list emptied only in memory
        // would not pass.
        AppSettings reread(world.SettingsFile());
        reread.Read();
        EXPECT_TRUE(reread.MRU.empty()) << "the emptied list is written although the dialog was cancelled";

        Click(d, IDC_VRH_BTN_MIN);
        EXPECT_TRUE(d.Window()->isMinimized() || (d.Window()->windowState() & Qt::WindowMinimized));
    });
    // The added module folder was written to the project file, which WithDialog leaves out, so the
    // list is still empty.
    EXPECT_TRUE(changed.empty());
}

} // namespace
