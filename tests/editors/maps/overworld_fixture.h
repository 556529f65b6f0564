#pragma once
// The overworld editor's dialog tests: a fresh copy of a generated demo project (ROM or assembly),
// loaded as the program loads it, and the editor run with a driver through real clicks and typing.
#include "editors/maps/OverworldMap.h"
#include "core/io_functions.h"
#include "maps_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace OverworldTest {

using Gui::UserInput::MouseClick;
using MapsFixture::Bytes;

namespace fs = std::filesystem;

// Every file below the folder, by its path relative to it.
inline std::map<std::string, Bytes> Files(const std::string& folder)
{
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[fs::relative(e.path(), folder).string()] = MapsFixture::ReadBytes(e.path().string());
    return out;
}

class OverworldEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        original = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    }
    void TearDown() override
    {
        LibraryTrust::SetConfirmation(nullptr);
        Io::testing::SetSaveWriteFunction(nullptr);
    }

    void Open(bool assembly = false, const std::function<void(const std::string& values)>& edit = {})
    {
        name = assembly ? "DemoAsm" : "Demo";
        if (!fs::exists(scratch / name))
            MapsFixture::CopyFolder(MapsFixture::Generated() + "/" + name, scratch / name);
        folder = scratch / name;
        if (edit)
            edit(folder + "/" + name + ".values");
        if (assembly)
            LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        project = std::make_unique<CVarnholdProject>();
        const auto loaded = project->LoadProject(folder + "/" + name + (assembly ? ".do1asm" : ".do1rom"));
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project->LoadRomSize().success);
        ASSERT_TRUE(project->LoadSharedData().empty());
        if (assembly) {
            ASSERT_TRUE(project->LoadVariablesAndConstants(nullptr));
        }
        project->ApplicationSettings = &settings;
    }
    int Run(const std::function<void(COverworldMap&, Gui::Dialog&)>& drive, bool handOver = false)
    {
        COverworldMap editor;
        editor.m_proj = project.get();
        editor.m_switch = handOver;
        ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    Bytes WorkRom() const { return MapsFixture::ReadBytes(project->WorkRomPath); }
    Gui::QueuedPrompts& Prompts() { return ui.ui.Prompts(); }

    // Real clicks on the tile picker and the map view.
    static void PickTile(COverworldMap& e, Gui::Dialog& d, int tile)
    {
        const QRect r = e.TilePickerRect();
        MouseClick(d, r.topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8));
    }
    static QPoint CellPoint(COverworldMap& e, int x, int y)
    {
        return e.MapViewRect().topLeft() + QPoint((x - e.m_scrollX) * 16 + 8, (y - e.m_scrollY) * 16 + 8);
    }
    // A left click paints with the pencil; a right click picks the cell's tile.
    static void ClickCell(COverworldMap& e, Gui::Dialog& d, int x, int y,
                          Gui::UserInput::Button button = Gui::UserInput::Button::Left)
    {
        MouseClick(d, CellPoint(e, x, y), button);
    }
    // A click in the scroll bar's trough near its far end: a page (16 cells) on.
    static void PageOn(COverworldMap& e, Gui::Dialog& d, int id)
    {
        const QRect r = e.Get<Gui::ScrollBar>(id).WindowRect();
        const QPoint at = id == IDC_HSCROLL ? QPoint(r.right() - r.height() - 4, r.center().y())
                                            : QPoint(r.center().x(), r.bottom() - r.width() - 4);
        MouseClick(d, at);
    }
    static bool Checked(COverworldMap& e, int id) { return e.Get<Gui::Button>(id).GetCheck() == BST_CHECKED; }
    static std::string Text(COverworldMap& e, int id) { return e.Get<Gui::Static>(id).GetText(); }

    TestSupport::ScratchFolder scratch{"oweditor"};
    std::string name, folder;
    AppSettings settings{"unused.appsettings"};
    std::unique_ptr<CVarnholdProject> project;
    struct Scripted {
        Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    } ui;
    Bytes original;
};

} // namespace OverworldTest
