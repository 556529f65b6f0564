// The overworld editor built offscreen from its template over the generated demo projects, driven
// through its controls with real clicks and typing and the prompt queue; what it saves is compared
// with what the fixture generator worked out, and the assembly project is rebuilt with ca65/ld65.
#include "editors/maps/OverworldMap.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/type_support.h"
#include "labels/EntriesLoader.h"
#include "core/io_process.h"
#include "maps_fixture.h"
#include "overworld_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "shell/BuiltinEditors.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"
#include "ui/file_prompts.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

using Gui::UserInput::Click;
using Gui::UserInput::MouseClick;
using Gui::UserInput::Select;
using Gui::UserInput::Type;
using MapsFixture::Bytes;

namespace {

using OverworldTest::Files;
using OverworldTest::OverworldEditor;
namespace fs = std::filesystem;

// The write case of the generator: every kind of control, then the dump imported, then Done.
void EditAll(COverworldMap& e, Gui::Dialog& d, Gui::QueuedPrompts& prompts, const std::string& dump)
{
    const auto& tiles = MapsFixture::Expect().tiles;
    auto pick = [&](int tile) {
        const QRect r = e.TilePickerRect();
        MouseClick(d, r.topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8));
        ASSERT_EQ(e.m_curTile, tile);
    };
    pick(tiles.at("river"));
    Click(d, IDC_FIGHT_NORMAL);
    pick(tiles.at("raise"));
    Click(d, IDC_CARAVAN);
    pick(tiles.at("nofight"));
    Select(d, IDC_BACKDROP, 3);
    // domain (1, 0): two pages to the right, then a click on the view's first cell
    for (int page = 0; page < 2; ++page) {
        const QRect r = e.Get<Gui::ScrollBar>(IDC_HSCROLL).WindowRect();
        MouseClick(d, QPoint(r.right() - r.height() - 4, r.center().y()));
    }
    ASSERT_EQ(e.m_scrollX, 32);
    const QRect view = e.MapViewRect();
    MouseClick(d, view.topLeft() + QPoint(8, 8));
    ASSERT_EQ(e.GetLastClick(), (Maps::MapClick{32, 0}));
    Select(d, IDC_BATTLE2, 5);
    Click(d, IDC_FORMATION2);
    for (int id = IDC_PROBABILITY1; id <= IDC_PROBABILITY8; ++id)
        Type(d, id, "10");
    Type(d, IDC_OW_LAND_ENCOUNTERRATE, "300");
    Select(d, IDC_MISCCOORDS, 0);
    Type(d, IDC_MISCX, "3");
    Select(d, IDC_MISCCOORDS, 1);
    Type(d, IDC_MISCY, "4A");
    prompts.AnswerFile(dump);
    Click(d, IDC_BUTTON_IMPORT_MAP);
    Click(d, IDOK);
}

Bytes Predicted(const Bytes& original)
{
    return MapsFixture::WithRegions(original, MapsFixture::Expect().regions);
}

TEST_F(OverworldEditor, BrowsingAndSavingUnchangedLeavesEveryByteOfBothProjects)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        Open(assembly);
        const auto before = Files(folder);
        EXPECT_EQ(Run([&](COverworldMap& e, Gui::Dialog& d) {
                      EXPECT_TRUE(std::equal(e.m_map.begin(), e.m_map.end(), MapsFixture::Expect().grid.begin()));
                      for (int tile : {0, 5, 6, 7, 8, 40, 127})
                          PickTile(e, d, tile);
                      ClickCell(e, d, 3, 3, Gui::UserInput::Button::Right);
                      ClickCell(e, d, 3, 3); // the pencil lays the tile the cell holds
                      for (int page = 0; page < 4; ++page) {
                          PageOn(e, d, IDC_HSCROLL);
                          PageOn(e, d, IDC_VSCROLL);
                      }
                      ClickCell(e, d, 70, 70, Gui::UserInput::Button::Right);
                      ClickCell(e, d, 66, 64, Gui::UserInput::Button::Right);
                      Select(d, IDC_MISCCOORDS, 0);
                      Select(d, IDC_MISCCOORDS, 3);
                      Click(d, IDC_FINDKAB);
                      Click(d, IDC_SAVE);
                      Click(d, IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(Files(folder), before);
    }
}

TEST_F(OverworldEditor, TileRecordsShowByThePartsRulesAndStayUntilTheirControlsChange)
{
    Open();
    const auto& tiles = MapsFixture::Expect().tiles;
    const auto& v = MapsFixture::Expect().values;
    const int record = v.at("OVERWORLD_TILEDATA");
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        PickTile(e, d, tiles.at("river"));
        EXPECT_TRUE(Checked(e, IDC_FIGHT_RIVER));
        EXPECT_FALSE(Checked(e, IDC_FIGHT_NORMAL) || Checked(e, IDC_FIGHT_NONE) || Checked(e, IDC_FIGHT_OCEAN));
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_BACKDROP).GetCurSel(), 15);
        PickTile(e, d, tiles.at("nofight"));
        EXPECT_TRUE(Checked(e, IDC_FIGHT_NONE));
        PickTile(e, d, tiles.at("raise"));
        EXPECT_TRUE(Checked(e, IDC_RAISEAIRSHIP));
        EXPECT_FALSE(Checked(e, IDC_CARAVAN) || Checked(e, IDC_CHIME));
        Click(d, IDC_CARAVAN);
        EXPECT_TRUE(Checked(e, IDC_CARAVAN));
        EXPECT_FALSE(Checked(e, IDC_RAISEAIRSHIP) || Checked(e, IDC_CHIME));
        Click(d, IDC_CARAVAN);
        EXPECT_FALSE(Checked(e, IDC_CARAVAN) || Checked(e, IDC_RAISEAIRSHIP) || Checked(e, IDC_CHIME));
        Click(d, IDC_CARAVAN);
        PickTile(e, d, tiles.at("teleport"));
        EXPECT_TRUE(Checked(e, IDC_TELEPORT));
        EXPECT_TRUE(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).IsVisible());
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetCurSel(), 0x13);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetLBText(0x13), "Entrance 13");
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_FIGHT_NORMAL).IsEnabled());
        Click(d, IDC_TELEPORT);
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_FIGHT_NORMAL).IsEnabled());
        EXPECT_FALSE(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).IsVisible());
        Click(d, IDC_FIGHT_OCEAN);
        // the river tile untouched, then its backdrop changed: only that byte is written
        PickTile(e, d, tiles.at("river"));
        Select(d, IDC_BACKDROP, 15);
        Click(d, IDOK);
    });
    Bytes predicted = original;
    const int raise = record + 2 * tiles.at("raise");
    predicted[static_cast<std::size_t>(raise)] = static_cast<std::uint8_t>(0x80 | (original[raise] & 0x3F));
    predicted[static_cast<std::size_t>(record + 2 * tiles.at("teleport") + 1)] = 0x42;
    predicted[static_cast<std::size_t>(v.at("BATTLEBACKDROPASSIGNMENT_OFFSET") + tiles.at("river"))] = 0x0F;
    EXPECT_EQ(WorkRom(), predicted);
}

TEST_F(OverworldEditor, ClicksInsideADomainChangeTheLastClickAndAcrossOneStoreTheOldDomain)
{
    Open();
    const int domains = MapsFixture::Expect().values.at("BATTLEDOMAIN_OFFSET");
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_EQ(Text(e, IDC_DOMAIN), "0,0 - N");
        Select(d, IDC_BATTLE1, 9);
        ClickCell(e, d, 5, 6);
        EXPECT_EQ(Text(e, IDC_LASTCLICK), "5,6");
        EXPECT_EQ(Text(e, IDC_DOMAIN), "0,0 - N");
        EXPECT_EQ(project->ROM[static_cast<std::size_t>(domains)], original[static_cast<std::size_t>(domains)])
            << "inside the domain nothing is stored";
        // rows 3 and 4 of domains: cells y 96..127 and 128..159
        for (int page = 0; page < 7; ++page)
            PageOn(e, d, IDC_VSCROLL);
        ClickCell(e, d, 5, 120);
        EXPECT_EQ(Text(e, IDC_DOMAIN), "0,3 - N");
        EXPECT_EQ(e.Get<Gui::Control>(IDC_RANDOMENCOUNTER).GetText(), "Domain:  0,3 - N");
        EXPECT_EQ(project->ROM[static_cast<std::size_t>(domains)], 9) << "crossing stores the old domain";
        const int slot = project->ROM[static_cast<std::size_t>(domains + 3 * 64)];
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_BATTLE1).GetCurSel(), slot & 0x7F);
        EXPECT_EQ(Checked(e, IDC_FORMATION1), (slot & 0x80) != 0);
        PageOn(e, d, IDC_VSCROLL);
        ClickCell(e, d, 10, 128);
        EXPECT_EQ(Text(e, IDC_DOMAIN), "0,4 - S");
        EXPECT_EQ(Text(e, IDC_LASTCLICK), "A,80");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(OverworldEditor, FormationTwoSlotsShowTheirFlagAndWeightsCountTheTable)
{
    Open();
    const auto& v = MapsFixture::Expect().values;
    std::array<int, 8> counts{};
    for (int i = 0; i < 64; ++i)
        ++counts[original[static_cast<std::size_t>(v.at("BATTLEPROBABILITY_OFFSET") + i)]];
    ASSERT_EQ(counts[0], 16);
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY1 + i).GetText(), std::to_string(counts[i])) << i;
        bool flagged = false;
        for (int dx = 0; dx < 8 && !flagged; ++dx) {
            for (int i = 0; i < 8; ++i)
                flagged = flagged || Checked(e, IDC_FORMATION1 + i);
            if (!flagged) {
                PageOn(e, d, IDC_HSCROLL);
                PageOn(e, d, IDC_HSCROLL);
                ClickCell(e, d, e.m_scrollX, 0);
            }
        }
        EXPECT_TRUE(flagged) << "some domain of the first row holds a formation-2 slot";
        // counts adding up to 60 leave four more to slot 0
        for (int i = 0; i < 8; ++i)
            Type(d, IDC_PROBABILITY1 + i, i == 0 ? "4" : "8");
        Click(d, IDC_SAVE);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY1).GetText(), "8");
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY8).GetText(), "8");
        Click(d, IDCANCEL);
    });
    const Bytes rom = WorkRom();
    // in slot order: slot 0 four times, slots 1..7 eight times each, the last four bytes slot 0
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(rom[static_cast<std::size_t>(v.at("BATTLEPROBABILITY_OFFSET") + i)],
                  i < 4 || i >= 60 ? 0 : (i - 4) / 8 + 1)
            << i;
}

TEST_F(OverworldEditor, TheWriteCaseSavesThePredictedBytesAndReopensAsSaved)
{
    Open();
    const std::string dump = MapsFixture::Generated() + "/game.owm";
    EXPECT_EQ(Run([&](COverworldMap& e, Gui::Dialog& d) { EditAll(e, d, Prompts(), dump); }), IDOK);
    EXPECT_EQ(WorkRom(), Predicted(original));
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_TRUE(std::equal(e.m_map.begin(), e.m_map.end(), MapsFixture::Expect().editedGrid.begin()));
        EXPECT_EQ(Text(e, IDC_KAB), std::to_string(MapsFixture::Expect().kab));
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_OW_LAND_ENCOUNTERRATE).GetText(), "44");
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_MISCX).GetText(), "7") << "a start at x 3 is stored 0 and shows as 7";
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY7).GetText(), "4");
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_PROBABILITY8).GetText(), "0");
        Click(d, IDCANCEL);
    });
}

TEST_F(OverworldEditor, TheAssemblyProjectSavesTheWriteCaseIntoSourcesThatBuildAsPredicted)
{
    Open(true);
    const std::string dump = MapsFixture::Generated() + "/game.owm";
    EXPECT_EQ(Run([&](COverworldMap& e, Gui::Dialog& d) { EditAll(e, d, Prompts(), dump); }), IDOK);
    const std::string asmFolder = folder + "/asm";
    fs::remove(asmFolder + "/do1.nes");
    ASSERT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    const Bytes built = MapsFixture::ReadBytes(asmFolder + "/do1.nes");
    EXPECT_EQ(built, Predicted(original));
    const auto reading = MapsFixture::ReadMaps(asmFolder + "/do1.nes", folder + "/DemoAsm.values");
    EXPECT_EQ(reading.grid, MapsFixture::Expect().editedGrid);
    EXPECT_TRUE(reading.reports.empty());
}

TEST_F(OverworldEditor, AMapThatDoesNotFitIsRefusedAndZeroFreeBytesSave)
{
    const std::string dump = MapsFixture::Generated() + "/game.owm";
    auto cells = std::make_unique<Maps::OverworldCells>();
    std::copy(MapsFixture::Expect().editedGrid.begin(), MapsFixture::Expect().editedGrid.end(), cells->begin());
    const int size = Maps::EncodedOverworldSize(*cells);
    const int start = MapsFixture::Expect().values.at("OVERWORLDMAP_START");
    for (const int spare : {-1, 0}) {
        SCOPED_TRACE(spare);
        fs::remove_all(scratch / "Demo");
        Open(false, [&](const std::string& values) {
            ASSERT_TRUE(Ini::WriteString(values, "OVERWORLDMAP_END", "value", Types::int_to_hex(start + size + spare)));
        });
        const auto before = Files(folder);
        const std::size_t shown = Prompts().MessageTexts().size();
        Run([&](COverworldMap& e, Gui::Dialog& d) {
            Prompts().AnswerFile(dump);
            Click(d, IDC_BUTTON_IMPORT_MAP);
            Type(d, IDC_OW_LAND_ENCOUNTERRATE, "12");
            if (spare < 0)
                Prompts().AnswerMessageBox(IDOK);
            Click(d, IDC_SAVE);
            EXPECT_EQ(Text(e, IDC_KAB), std::to_string(spare));
            EXPECT_EQ(
                e.m_proj->ROM[static_cast<std::size_t>(MapsFixture::Expect().values.at("OWBATTLERATE_LAND_OFFSET"))] ==
                    12,
                spare == 0)
                << "a refused save stores nothing";
            Click(d, IDCANCEL);
        });
        const auto texts = Prompts().MessageTexts();
        if (spare < 0) {
            ASSERT_EQ(texts.size(), shown + 1);
            EXPECT_EQ(texts.back(), "Unable to save ROM:\nMap is too complex to save.\nDid not save to ROM.");
            EXPECT_EQ(Files(folder), before);
        } else {
            EXPECT_EQ(texts.size(), shown);
            EXPECT_NE(WorkRom(), original);
        }
    }
}

TEST_F(OverworldEditor, TheDumpExportsTheBufferAndImportsOnlyAMapOfTiles)
{
    Open();
    const std::string out = scratch / "Overworld Map.owm";
    const Bytes good = MapsFixture::Expect().editedGrid;
    const std::string readOnly = scratch / "readonly.owm";
    MapsFixture::WriteBytes(readOnly, good);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Bytes high = good;
    high[3 * 256 + 1] = 0x80;
    MapsFixture::WriteBytes(scratch / "high.owm", high);
    MapsFixture::WriteBytes(scratch / "short.owm", Bytes(100, 1));
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        Prompts().AnswerFile(out);
        Click(d, IDC_BUTTON_EXPORT_MAP);
        EXPECT_EQ(MapsFixture::ReadBytes(out), Bytes(e.m_map.begin(), e.m_map.end()));
        const auto before = e.m_map;
        for (const char* bad : {"high.owm", "short.owm", "missing.owm"}) {
            Prompts().AnswerFile(scratch / bad);
            Prompts().AnswerMessageBox(IDOK);
            Click(d, IDC_BUTTON_IMPORT_MAP);
            EXPECT_EQ(e.m_map, before) << bad;
            EXPECT_FALSE(e.m_mapEdited);
        }
        // a failed write keeps the earlier dump whole
        Io::testing::SetSaveWriteFunction([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        Prompts().AnswerFile(out);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_BUTTON_EXPORT_MAP);
        Io::testing::SetSaveWriteFunction(nullptr);
        EXPECT_EQ(MapsFixture::ReadBytes(out), Bytes(before.begin(), before.end()));
        Prompts().CancelFile();
        Click(d, IDC_BUTTON_IMPORT_MAP);
        Prompts().AnswerFile(readOnly);
        Click(d, IDC_BUTTON_IMPORT_MAP);
        EXPECT_EQ(Bytes(e.m_map.begin(), e.m_map.end()), good);
        EXPECT_TRUE(e.m_mapEdited);
        Prompts().AnswerFile(out);
        Click(d, IDC_BUTTON_IMPORT_MAP);
        EXPECT_EQ(e.m_map, before) << "importing the export restores the map";
        Click(d, IDCANCEL);
    });
    // both prompts offer "Overworld Map.owm" under the dump's filter; only the export asks before overwriting
    int files = 0;
    for (const auto& r : Prompts().Log()) {
        if (r.kind != Gui::QueuedPrompts::Kind::File)
            continue;
        ++files;
        EXPECT_EQ(r.filter, "Varnhold Overworld Map (*.owm)|*.owm|All Files (*.*)|*.*||");
        EXPECT_EQ(r.initial, "Overworld Map.owm");
        EXPECT_EQ((r.flags & OFN_OVERWRITEPROMPT) != 0, r.save);
        EXPECT_NE(r.flags & OFN_NOCHANGEDIR, 0u);
    }
    EXPECT_EQ(files, 8);
    EXPECT_EQ(Prompts().MessageTexts(),
              (std::vector<std::string>{"Error loading map: cell 1,3 holds 80; overworld tiles are 00 to 7F.",
                                        "Error loading map: the file holds 100 bytes, a map dump exactly 65,536.",
                                        "Error loading map", "Error saving map"}));
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(OverworldEditor, AHandOverStartsAtTheHistorysCellScrolledToIt)
{
    Open();
    project->CoordHistoryCurrent = 4;
    project->CoordHistory[4] = {255, 5, 250};
    COverworldMap* shown = nullptr;
    EXPECT_EQ(Run(
                  [&](COverworldMap& e, Gui::Dialog& d) {
                      shown = &e;
                      EXPECT_EQ(e.m_scrollX, 0);
                      EXPECT_EQ(e.m_scrollY, 240);
                      EXPECT_EQ(e.Get<Gui::ScrollBar>(IDC_VSCROLL).GetScrollPos(), 240);
                      EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{5, 250}));
                      EXPECT_EQ(e.m_curTile, MapsFixture::Expect().grid[250 * 256 + 5]);
                      EXPECT_FALSE(e.m_switch);
                      EXPECT_EQ(e.GetCurrentMap(), -1);
                      d.Window()->show();
                      UiTest::Shoot(d.Window(), "IDD_OVERWORLDMAP");
                      Click(d, IDCANCEL);
                  },
                  true),
              IDCANCEL);
    EXPECT_NE(shown, nullptr);
}

TEST_F(OverworldEditor, ACorruptRowEndsTheStartWithItsRowAndOffset)
{
    Open(false, [](const std::string& values) {
        // the area starts behind the first row, so row 0's pointer leads below it
        ASSERT_TRUE(Ini::WriteString(values, "OVERWORLDMAP_START", "value", "0x4213"));
    });
    Prompts().AnswerMessageBox(IDOK);
    COverworldMap editor;
    editor.m_proj = project.get();
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(Prompts().MessageTexts()[0].rfind("Failed to load game data:\nOverworld row 0: the row pointer", 0), 0u)
        << Prompts().MessageTexts()[0];
}

TEST_F(OverworldEditor, EditLabelRenamesTheSelectedBackdrop)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        Select(d, IDC_BACKDROP, 3);
        ui.ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            Type(rename, IDC_LABEL, "Marsh");
            Click(rename, IDOK);
        });
        Click(d, IDC_EDITLABEL);
        auto combo = e.Get<Gui::ComboBox>(IDC_BACKDROP);
        EXPECT_EQ(combo.GetLBText(3), "Marsh");
        EXPECT_EQ(combo.GetCurSel(), 3);
        EXPECT_EQ(combo.GetLBText(4), "Backdrop 04");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(Ini::ReadString(project->StringsPath, "BACKDROPLABELS", "3", ""), "Marsh");
    EXPECT_EQ(WorkRom(), original);
}

TEST_F(OverworldEditor, AProjectOfAnotherKindEndsTheStart)
{
    Open();
    project->ProjectTypeName = "disk";
    project->ProjectTypeId = ProjectType::Unset;
    Prompts().AnswerMessageBox(IDOK);
    COverworldMap editor;
    editor.m_proj = project.get();
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(Prompts().MessageTexts()[0],
              "Failed to load game data:\nUnknown project type disk does NOT support reading");
}

TEST_F(OverworldEditor, TheMainDialogsRowRunsTheEditorAndSavesTheSettingsAfterDone)
{
    Open();
    const BuiltinEditors::Row* row = BuiltinEditors::Find("overworld");
    ASSERT_NE(row, nullptr);
    ui.ui.Drive(IDD_OVERWORLDMAP, [](Gui::Dialog& d) {
        Click(d, IDC_DRAWGRID);
        Click(d, IDOK);
    });
    CEntriesLoader loader(project.get());
    BuiltinEditorContext context{*project, loader, nullptr, "Overworld Map"};
    EXPECT_TRUE(row->edit(context));
    CVarnholdProject reread;
    ASSERT_TRUE(reread.LoadProject(project->ProjectPath).success);
    reread.LoadSettings();
    EXPECT_TRUE(reread.DrawDomainGrid);
    EXPECT_EQ(WorkRom(), original);
}

} // namespace
