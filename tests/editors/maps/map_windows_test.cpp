// Both map editors with their windows: the overworld's mini-map (its picture, a click and a drag,
// its close box, what repaints it) and coordinates window (following the teleport box, a
// "Followup" to an exit), the standard maps editor's window, and the hand-over between the two
// editors through the "overworld" and "stdmaps" rows of the dispatch table on both demo projects.
#include "editors/maps/CoordHistory.h"
#include "editors/maps/Coords.h"
#include "editors/maps/Maps.h"
#include "editors/maps/MiniMap.h"
#include "editors/maps/TileEdit.h"

#include "core/ini_functions.h"
#include "labels/EntriesLoader.h"
#include "overworld_fixture.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "res/resource_editors.h"
#include "res/resource_subeditors.h"
#include "shell/BuiltinEditors.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using Gui::UserInput::Click;
using Gui::UserInput::MouseClick;
using Gui::UserInput::Select;
using Gui::UserInput::Type;
using MapsFixture::Bytes;

namespace {

// The editor and the windows beside it in one screenshot, each window after the layout check.
void ShootTogether(Gui::Dialog& editor, std::vector<Gui::Dialog*> windows, const std::string& name)
{
    // The layout check comes before the grab, so the picture shows the window in the state that
    // was checked. The side windows get the same treatment in the loop.
    UiTest::ExpectShownLayout(editor, name);
    const QPixmap base = editor.Window()->grab();
    std::vector<QPixmap> shots;
    // The side windows form one column: it is as wide as the widest of them, and each adds its
    // height plus a gap of 8. Windows 200 and 256 high need 208 + 264 = 472, and the sheet takes
    // the larger of that and the editor's own height.
    int width = 0, height = 0;
    for (Gui::Dialog* w : windows) {
        UiTest::ExpectShownLayout(*w, name);
        shots.push_back(w->Window()->grab());
        width = std::max(width, shots.back().width());
        height += shots.back().height() + 8;
    }
    const qreal ratio = base.devicePixelRatio();
    QPixmap all(base.width() + 8 + width, std::max(base.height(), height));
    all.fill(QColor(0x60, 0x60, 0x60));
    {
        // The inner scope ends the painter before the pixmap gets its ratio and is handed to the
        // label, because Qt wants no active painter on a pixmap that is being changed or copied.
        QPainter p(&all);
        p.drawPixmap(0, 0, base);
        int y = 0;
        for (const QPixmap& s : shots) {
            p.drawPixmap(base.width() + 8, y, s);
            y += s.height() + 8;
        }
    }
    all.setDevicePixelRatio(ratio);
    QLabel label;
    label.setPixmap(all);
    // The label sits in no layout that would size it, so it takes the sheet's size with the device
    // ratio divided out again.
    label.resize(all.deviceIndependentSize().toSize());
    UiTest::Shoot(&label, name);
}

// Runs either map editor directly, without the launcher's loop. The two side windows belong to the
// fixture and the editors get plain pointers to them, so the windows outlive each editor, which is
// a local of the run method.
class MapWindows : public OverworldTest::OverworldEditor {
protected:
    // The driver is queued first, because DoModal shows the dialog and returns only when the
    // driver has ended it. A test body therefore has to finish with IDOK, IDCANCEL or a hand-over,
    // and the result is the dialog's code.
    int RunWithWindows(const std::function<void(COverworldMap&, Gui::Dialog&)>& drive, bool handOver = false)
    {
        COverworldMap editor;
        editor.m_proj = project.get();
        editor.m_switch = handOver;
        editor.m_coordsWindow = &coords;
        editor.m_miniMap = &mini;
        ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    int RunMaps(const std::function<void(CMaps&, Gui::Dialog&)>& drive)
    {
        // The loader is declared before the editor, so it is destroyed after it and the editor's
        // pointer stays valid throughout.
        CEntriesLoader entries(project.get());
        CMaps editor;
        editor.m_proj = project.get();
        editor.m_loader = &entries;
        editor.m_coordsWindow = &coords;
        ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) { drive(editor, d); });
        return editor.DoModal();
    }
    int Rom(int offset) const { return project->ROM[static_cast<std::size_t>(offset)]; }
    // The colour the mini-map gives a cell.
    Gfx::Colorref CellColour(COverworldMap& e, int x, int y) const
    {
        // The map is stored row by row with 256 cells each. The low two bits of the tile's
        // assignment byte choose one of four sub-palettes, and the mini-map shows colour 3 of it:
        // sub-palette 1 gives palette entry 4 * 1 + 3 = 7.
        const int tile = e.m_map[static_cast<std::size_t>(y * 256 + x)];
        const int sub = project->ROM[static_cast<std::size_t>(e.m_values.paletteAssignment + tile)] & 3;
        return project->Palettes[0][CVarnholdProject::PaletteIndex(e.m_palette[static_cast<std::size_t>(4 * sub + 3)])];
    }
    static bool IsChecked(Gui::Dialog& d, int id) { return d.Get<Gui::Button>(id).GetCheck() == BST_CHECKED; }

    CCoords coords;
    CMiniMap mini;
};

// A Colorref keeps red in its lowest byte, so this is pure red and not blue.
constexpr Gfx::Colorref kRed = 0x0000FF;

TEST_F(MapWindows, TheMiniMapShowsTheOverworldAndMovesTheViewByClickAndDrag)
{
    Open();
    RunWithWindows([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_MINIMAP).IsEnabled());
        EXPECT_FALSE(mini.Window()->isVisible()) << "created hidden";
        Click(d, IDC_MINIMAP);
        ASSERT_TRUE(mini.Window()->isVisible());
        EXPECT_EQ(mini.Window()->size(), QSize(256, 256));
        // One mini-map pixel is one cell, and the editor shows 16 by 16 cells. The right and
        // bottom edges are exclusive, so the outline's last pixels are at 15.
        EXPECT_EQ(mini.CurrentView(), (Gfx::Rect{0, 0, 16, 16}));
        for (const auto& [x, y] : {std::pair{16, 16}, {100, 37}, {255, 255}, {200, 3}})
            EXPECT_EQ(mini.Picture().GetPixel(x, y), CellColour(e, x, y)) << x << "," << y;
        EXPECT_EQ(mini.Picture().GetPixel(0, 0), kRed);
        EXPECT_EQ(mini.Picture().GetPixel(15, 15), kRed);
        // The view is marked by an outline only. A pixel inside it still has its cell's colour,
        // which is what lets the painting check further down look at a cell within the view.
        EXPECT_EQ(mini.Picture().GetPixel(7, 7), CellColour(e, 7, 7));

        // a click centres the view on the cell, kept inside the map
        MouseClick(mini, QPoint(3, 250));
        // Centring subtracts 8 and then clamps to 0 to 240, the last start that still leaves 16
        // cells. The click at (3, 250) gives -5 and 242, which become 0 and 240.
        EXPECT_EQ(e.m_scrollX, 0);
        EXPECT_EQ(e.m_scrollY, 240);
        EXPECT_EQ(mini.CurrentView(), (Gfx::Rect{0, 240, 16, 256}));
        EXPECT_EQ(mini.Picture().GetPixel(15, 255), kRed);
        EXPECT_EQ(mini.Picture().GetPixel(0, 0), CellColour(e, 0, 0)) << "the old square is repainted";
        UiTest::Shoot(mini, "IDD_MINIMAP");

        // a drag keeps the view under the pointer
        Gui::UserInput::MouseDown(mini, QPoint(100, 100));
        // The press alone already moves the view: 100 - 8 = 92 both ways. The moves that follow
        // use the same sum, so (130, 20) gives (122, 12), and (252, 3) gives 244 and -5, clamped
        // to 240 and 0.
        EXPECT_EQ(std::pair(e.m_scrollX, e.m_scrollY), std::pair(92, 92));
        Gui::UserInput::MouseMove(mini, QPoint(130, 20));
        EXPECT_EQ(std::pair(e.m_scrollX, e.m_scrollY), std::pair(122, 12));
        Gui::UserInput::MouseMove(mini, QPoint(252, 3));
        EXPECT_EQ(std::pair(e.m_scrollX, e.m_scrollY), std::pair(240, 0));
        EXPECT_EQ(e.Get<Gui::ScrollBar>(IDC_HSCROLL).GetScrollPos(), 240);
        Gui::UserInput::MouseUp(mini, QPoint(252, 3));
        Gui::UserInput::MouseMove(mini, QPoint(50, 50));
        EXPECT_EQ(std::pair(e.m_scrollX, e.m_scrollY), std::pair(240, 0)) << "no button, no move";

        // the editor's own scrolling moves the square
        PageOn(e, d, IDC_VSCROLL);
        // A page is 16 cells, the height of the view, so the top goes from 0 to 16 while the
        // column stays at 240.
        EXPECT_EQ(mini.CurrentView(), (Gfx::Rect{240, 16, 256, 32}));

        // painting a cell of the view repaints the square
        const int cx = e.m_scrollX + 3, cy = e.m_scrollY + 3;
        // Looks for a tile whose mini-map colour differs from the one the cell has now. With a
        // tile of the same colour the last check would pass even if nothing were repainted. The
        // cell is three in from the view's corner, clear of the red outline.
        int tile = -1;
        for (int t = 0; t < 128 && tile < 0; ++t) {
            const int sub = Rom(e.m_values.paletteAssignment + t) & 3;
            if (project
                    ->Palettes[0][CVarnholdProject::PaletteIndex(e.m_palette[static_cast<std::size_t>(4 * sub + 3)])] !=
                CellColour(e, cx, cy))
                tile = t;
        }
        ASSERT_GE(tile, 0);
        PickTile(e, d, tile);
        ClickCell(e, d, cx, cy);
        // The map must have taken the tile first; otherwise the colour comparison below would only
        // compare the old cell with itself.
        ASSERT_EQ(e.m_map[static_cast<std::size_t>(cy * 256 + cx)], tile);
        EXPECT_EQ(mini.Picture().GetPixel(cx, cy), CellColour(e, cx, cy));

        // its close box unchecks "View MiniMap"
        mini.Window()->close();
        EXPECT_FALSE(mini.Window()->isVisible());
        EXPECT_FALSE(IsChecked(d, IDC_MINIMAP));
        Click(d, IDCANCEL);
    });
}

// Two kinds of change reach the picture differently: a new colour 3 is painted at once, while an
// import leaves the old picture standing until the window is painted again.
TEST_F(MapWindows, ColourThreeShowsAtOnceAnImportedDumpAfterTheNextRepaint)
{
    Open();
    const std::string dump = folder + "/edited.owm";
    MapsFixture::WriteBytes(dump, MapsFixture::Expect().editedGrid);
    RunWithWindows([&](COverworldMap& e, Gui::Dialog& d) {
        Click(d, IDC_MINIMAP);
        // a cell whose tile draws from sub-palette 1
        int cx = -1, cy = -1;
        // Stops at the first cell of sub-palette 1, since a changed entry 7 can show only in cells
        // that draw from it. The index splits into column i % 256 and row i / 256.
        for (int i = 0; i < 65536 && cx < 0; ++i)
            if ((Rom(e.m_values.paletteAssignment + e.m_map[static_cast<std::size_t>(i)]) & 3) == 1)
                cx = i % 256, cy = i / 256;
        ASSERT_GE(cx, 0);
        const QRect strip = e.PaletteStripRect();
        // The picker opens from within the click on the palette strip, so its driver has to be
        // queued before that click. Its squares are 16 pixels wide from (12, 40); column 13 of row
        // 2 is colour 0x2D.
        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) {
            MouseClick(picker, QPoint(12 + 13 * 16 + 8, 40 + 2 * 16 + 8)); // colour 0x2D
        });
        MouseClick(d, strip.topLeft() + QPoint(7 * 16 + 8, 8)); // colour 3 of sub-palette 1
        ASSERT_EQ(e.m_palette[7], 0x2D);
        EXPECT_EQ(mini.Picture().GetPixel(cx, cy), project->Palettes[0][0x2D]);

        // the imported map shows once the picture is painted again
        const Gfx::Surface before = mini.Picture();
        Prompts().AnswerFile(dump);
        Click(d, IDC_BUTTON_IMPORT_MAP);
        int changed = -1;
        // Finds a cell whose colour after the import differs from the old picture. Rows up to 20
        // are skipped because the red outline lies in rows 0 to 15 and would count as a difference
        // even where the map is unchanged.
        for (int i = 0; i < 65536 && changed < 0; ++i)
            if (CellColour(e, i % 256, i / 256) != before.GetPixel(i % 256, i / 256) && i / 256 > 20)
                changed = i;
        ASSERT_GE(changed, 0) << "the edited map differs somewhere in colour";
        EXPECT_EQ(mini.Picture(), before);
        // The first click unchecks the box and hides the window, the second shows it again, and
        // showing it paints the picture from the imported map.
        Click(d, IDC_MINIMAP);
        Click(d, IDC_MINIMAP);
        EXPECT_EQ(mini.Picture().GetPixel(changed % 256, changed / 256), CellColour(e, changed % 256, changed / 256));
        Click(d, IDCANCEL);
    });
}

// The palette group belongs to the tile and not to the cell, so changing it in the tile editor
// recolours cells the user did not touch. Cell (40, 40) lies outside the first view, away from the
// outline.
TEST_F(MapWindows, ATilesNewPaletteGroupFromTheTileEditorShowsInTheMiniMap)
{
    Open();
    RunWithWindows([&](COverworldMap& e, Gui::Dialog& d) {
        Click(d, IDC_MINIMAP);
        // the tile of cell (40, 40) and a palette group whose colour 3 differs from its own
        const int x = 40, y = 40;
        const int tile = e.m_map[static_cast<std::size_t>(y * 256 + x)];
        const int own = Rom(e.m_values.paletteAssignment + tile) & 3;
        int group = -1;
        // Compares colour 3 of the groups, because that is the one the mini-map draws. A group
        // that differs only in its other colours would leave the picture the same.
        for (int g = 0; g < 4 && group < 0; ++g)
            if (e.m_palette[static_cast<std::size_t>(4 * g + 3)] != e.m_palette[static_cast<std::size_t>(4 * own + 3)])
                group = g;
        ASSERT_GE(group, 0);
        PickTile(e, d, tile);
        ui.ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& editor) {
            // The swatches are stacked one group per 16 pixels, so the click lands in the middle
            // of the chosen group's row. OK is needed for the group to reach the ROM image.
            MouseClick(editor, QPoint(CTileEdit::kSwatches.left + 8, CTileEdit::kSwatches.top + 16 * group + 8));
            Click(editor, IDOK);
        });
        // The picker shows 16 tiles to a row, each 16 pixels wide. Tile 37 is column 5 of row 2,
        // so its middle is at (88, 40) from the picker's corner.
        const QPoint at = e.TilePickerRect().topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8);
        Gui::UserInput::DoubleClick(d, at);
        Gui::UserInput::MouseUp(d, at);
        ASSERT_EQ(Rom(e.m_values.paletteAssignment + tile) & 3, group);
        EXPECT_EQ(
            mini.Picture().GetPixel(x, y),
            project->Palettes[0][CVarnholdProject::PaletteIndex(e.m_palette[static_cast<std::size_t>(4 * group + 3)])]);
        Click(d, IDCANCEL);
    });
}

TEST_F(MapWindows, TheOverworldsCoordinatesWindowFollowsItsTeleportBoxAndAnExitScrollsTheView)
{
    Open();
    const auto& tiles = MapsFixture::Expect().tiles;
    // The tile data has two bytes per tile, so this is the first byte of the river tile's record.
    // The end of the test looks at it to see that a pending change was stored.
    const int record = MapsFixture::Expect().values.at("OVERWORLD_TILEDATA") + 2 * tiles.at("river");
    RunWithWindows([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_FALSE(coords.Window()->isVisible());
        EXPECT_FALSE(IsChecked(d, IDC_VIEWCOORDS));
        Click(d, IDC_VIEWCOORDS);
        ASSERT_TRUE(coords.Window()->isVisible());
        Click(d, IDC_MINIMAP);
        ShootTogether(e, {&coords, &mini}, "IDD_OVERWORLDMAP_with_windows");

        auto list = coords.Get<Gui::ComboBox>(IDC_TELEPORTLIST);
        PickTile(e, d, tiles.at("teleport"));
        // The demo's teleport tile leads to teleport 0x13. Picking the tile fills the editor's
        // teleport box, and the window follows it without a click of its own.
        EXPECT_EQ(list.GetCurSel(), 0x13) << "the window follows the teleport box";
        Select(d, IDC_TELEPORTBOX, 7);
        EXPECT_EQ(list.GetCurSel(), 7);
        // "Click" (allowed for an exit here) keeps the window's own teleport
        Select(coords, IDC_TELEPORTLIST, 100);
        Click(coords, IDC_MOUSECLICK);
        // While a destination click is awaited the window must stay on the teleport being edited,
        // or the click would change another one. The second press of the button leaves the mode
        // and lets the window be used normally again.
        ASSERT_TRUE(coords.ClickMode());
        Select(d, IDC_TELEPORTBOX, 9);
        EXPECT_EQ(list.GetCurSel(), 100);
        Click(coords, IDC_MOUSECLICK);

        // an entrance renamed in the window is renamed in the teleport box
        Select(coords, IDC_TELEPORTLIST, 9);
        ui.ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            Type(rename, IDC_LABEL, "Lighthouse");
            Click(rename, IDOK);
        });
        Click(coords, IDC_EDITLABEL);
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetLBText(9), "Lighthouse");
        // The new name replaces the text of one entry in the box, and the selection made before
        // has to survive that.
        EXPECT_EQ(e.Get<Gui::ComboBox>(IDC_TELEPORTBOX).GetCurSel(), 9);

        // a followup to an exit stays here: the view scrolls there and its tile becomes current,
        // after the tile on show was stored
        PickTile(e, d, tiles.at("river"));
        // The check box changes the tile on show, but the ROM image gets it only when the tile is
        // left. The followup below makes another tile current, so it has to store this one first.
        Click(d, IDC_DOCKSHIP);
        // The window lists 32 teleports from the overworld, then 64 between standard maps, then
        // the exits. Entry 100 is therefore exit 4.
        const int exit = 32 + 64 + 4;
        Select(coords, IDC_TELEPORTLIST, exit);
        const int x = Rom(coords.Shown().xOffset), y = Rom(coords.Shown().YOffset());
        Click(coords, IDC_FOLLOWUP);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{x, y}));
        // An exit scrolls by the same rule as the mini-map: the cell goes 8 from the edge, held
        // between 0 and 240. A cell at 100 gives 92, one at 3 gives 0.
        EXPECT_EQ(e.m_scrollX, std::clamp(x - 8, 0, 240));
        EXPECT_EQ(e.m_scrollY, std::clamp(y - 8, 0, 240));
        EXPECT_EQ(e.m_curTile, e.m_map[static_cast<std::size_t>(y * 256 + x)]);
        // Exactly one bit, 0x20, may differ from the original byte. A followup that dropped the
        // change would leave the byte equal, and one that stored more would flip other bits.
        EXPECT_EQ(project->ROM[static_cast<std::size_t>(record)], (original[static_cast<std::size_t>(record)] ^ 0x20))
            << "the dock-ship change of the tile left is kept";
        // The followup left an entry in the project's history, and that gives the back button
        // somewhere to go.
        EXPECT_EQ(project->CoordHistory[0][0], 255);
        EXPECT_TRUE(coords.Get<Gui::Button>(IDC_FOLLOWUP_BACK).IsEnabled());

        // Escape closes the coordinates window alone and clears its check box. The editor behind
        // it stays open and still has to be cancelled.
        Gui::UserInput::PressEscape(coords);
        EXPECT_FALSE(IsChecked(d, IDC_VIEWCOORDS));
        EXPECT_FALSE(coords.Window()->isVisible());
        Click(d, IDCANCEL);
    });
}

// The editor and the coordinates window both show map names and both write teleports, so a change
// made in one has to appear in the other.
TEST_F(MapWindows, TheStandardMapsWindowTakesRenamedMapsAndTheDestinationClick)
{
    Open();
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_VIEWCOORDS).IsEnabled());
        EXPECT_FALSE(coords.Window()->isVisible());
        Click(d, IDC_VIEWCOORDS);
        ASSERT_TRUE(coords.Window()->isVisible());
        ShootTogether(e, {&coords}, "IDD_MAPS_with_coords");

        Select(d, IDC_MAPLIST, 2);
        ASSERT_EQ(e.GetCurrentMap(), 2);
        // Entry 40 is past the 32 overworld entrances and so belongs to the teleports between
        // standard maps, whose destination has a map as well as a cell.
        Select(coords, IDC_TELEPORTLIST, 40);
        const int selected = coords.Get<Gui::ComboBox>(IDC_COORD_L).GetCurSel();
        ui.ui.Drive(IDD_NEWLABEL, [](Gui::Dialog& rename) {
            Type(rename, IDC_LABEL, "Sunken Shrine");
            Click(rename, IDOK);
        });
        Click(d, IDC_MAPLABEL);
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_MAPLIST).GetText(2), "Sunken Shrine");
        EXPECT_EQ(coords.Get<Gui::ComboBox>(IDC_COORD_L).GetLBText(2), "Sunken Shrine");
        // Renaming map 2 must not move the destination map selected for the teleport, since a
        // changed selection would point it at another map.
        EXPECT_EQ(coords.Get<Gui::ComboBox>(IDC_COORD_L).GetCurSel(), selected);

        // the destination click: the teleport leads to this map at the cell, and "Click" lets go
        Click(coords, IDC_MOUSECLICK);
        ASSERT_TRUE(e.TeleportClickMode());
        // The destination's map is not passed: it is the editor's current map, here 2. The call
        // writes map, column and row into the ROM image and ends click mode, so a later click
        // cannot move the same teleport again.
        e.SetTeleportDestination(0x11, 0x2E);
        const Maps::TeleportEntry& t = coords.Shown();
        EXPECT_EQ(Rom(t.MapOffset()), 2);
        EXPECT_EQ(Rom(t.xOffset), 0x11);
        EXPECT_EQ(Rom(t.YOffset()), 0x2E);
        EXPECT_FALSE(e.TeleportClickMode());
        // The window shows coordinates in hexadecimal, so 0x11 reads "11" and not "17".
        EXPECT_EQ(coords.Get<Gui::Edit>(IDC_COORD_X).GetText(), "11");

        // the same through a right click on the map in click mode, on another teleport
        Select(coords, IDC_TELEPORTLIST, 41);
        Click(coords, IDC_MOUSECLICK);
        ASSERT_TRUE(e.TeleportClickMode());
        // Turns cell (5, 9) into the middle of its 16-pixel square, less the scroll position. With
        // the view at the origin that is (88, 152) from the map's corner.
        const QPoint cell = e.MapViewRect().topLeft() + QPoint((5 - e.m_scrollX) * 16 + 8, (9 - e.m_scrollY) * 16 + 8);
        MouseClick(d, cell, Gui::UserInput::Button::Right);
        const Maps::TeleportEntry& next = coords.Shown();
        EXPECT_EQ(Rom(next.MapOffset()), 2);
        EXPECT_EQ(Rom(next.xOffset), 5);
        EXPECT_EQ(Rom(next.YOffset()), 9);
        EXPECT_FALSE(e.TeleportClickMode());
        EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{5, 9}));

        // its close box unchecks "View Coords"
        coords.Window()->close();
        EXPECT_FALSE(IsChecked(d, IDC_VIEWCOORDS));
        Click(d, IDCANCEL);
    });
}

// Everything under the folder but the project file, whose settings the launcher saves.
std::map<std::string, Bytes> GameFiles(const std::string& folder)
{
    // Both project file extensions are dropped, so the same comparison serves the ROM and the
    // assembly demo.
    auto files = OverworldTest::Files(folder);
    std::erase_if(files, [](const auto& f) { return f.first.ends_with(".do1rom") || f.first.ends_with(".do1asm"); });
    return files;
}

// Walks the launcher's loop: overworld, standard map, overworld by an exit, and back to the
// standard map. The editors are created by the loop, so the tests reach the coordinates window
// through each editor's pointer and not through the fixture's own.
TEST_F(MapWindows, FollowupsHandTheUserBetweenTheEditorsThroughTheLoopOnBothDemos)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly project" : "ROM project");
        Open(assembly);
        // The positions checked at the end count from zero, so an earlier history would shift
        // them.
        project->CoordHistory = {};
        project->CoordHistoryCurrent = project->CoordHistoryEnd = 0;
        const auto before = GameFiles(folder);
        const Maps::TeleportValues v = Maps::ReadTeleportValues(project->ValuesPath);
        // Teleport 2 from the overworld and exit 4 are the ones followed below; in the window's
        // list they are entries 2 and 32 + 64 + 4 = 100.
        const int on = v.onOffset + 2, no = v.noOffset + 4;
        // The overworld teleports are stored as three tables of 32 bytes, columns, rows, then
        // maps, so one entry's values lie 32 apart. The exits have 16 to a table and no map, hence
        // the + 16 for the row.
        const int map = original[static_cast<std::size_t>(on + 64)], x = original[static_cast<std::size_t>(on)],
                  y = original[static_cast<std::size_t>(on + 32)];
        const int ex = original[static_cast<std::size_t>(no)], ey = original[static_cast<std::size_t>(no + 16)];
        // Remembered so that the next editor's driver can tell from the project file whether the
        // flipped setting had been saved by then.
        const bool showLastClick = project->ShowLastClick;
        std::vector<std::string> shown;

        // Drivers queued for the same dialog are used up in the order given, so the two for each
        // editor alternate with those of the other. A failed ASSERT returns from its lambda only,
        // not from the test.
        ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) {
            shown.push_back("overworld");
            auto& e = static_cast<COverworldMap&>(d);
            ASSERT_NE(e.m_coordsWindow, nullptr);
            Click(d, IDC_SHOWLASTCLICK);
            Click(d, IDC_VIEWCOORDS);
            Select(*e.m_coordsWindow, IDC_TELEPORTLIST, 2);
            Click(*e.m_coordsWindow, IDC_FOLLOWUP);
            EXPECT_TRUE(d.IsEnded()) << "saved and closed";
        });
        ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) {
            shown.push_back("maps");
            auto& e = static_cast<CMaps&>(d);
            EXPECT_EQ(e.GetCurrentMap(), map);
            // The next editor opens at the teleport's destination, with its cell as the last
            // click. The check box and the visible window carry over as well, so the user goes on
            // where the followup led.
            EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{x, y}));
            EXPECT_FALSE(e.m_switch);
            EXPECT_TRUE(IsChecked(d, IDC_VIEWCOORDS));
            EXPECT_TRUE(e.m_coordsWindow->Window()->isVisible());
            EXPECT_EQ(Ini::ReadString(project->ProjectPath, "SETTINGS", "ShowLastClick", ""),
                      showLastClick ? "false" : "true")
                << "the settings were saved after the overworld's OK";
            Select(*e.m_coordsWindow, IDC_TELEPORTLIST, 32 + 64 + 4);
            Click(*e.m_coordsWindow, IDC_FOLLOWUP);
            EXPECT_TRUE(d.IsEnded());
        });
        ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) {
            shown.push_back("overworld");
            auto& e = static_cast<COverworldMap&>(d);
            EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{ex, ey}));
            EXPECT_EQ(e.m_scrollX, std::clamp(ex - 8, 0, 240));
            EXPECT_EQ(e.m_scrollY, std::clamp(ey - 8, 0, 240));
            EXPECT_TRUE(IsChecked(d, IDC_VIEWCOORDS));
            EXPECT_TRUE(e.m_coordsWindow->Get<Gui::Button>(IDC_FOLLOWUP_BACK).IsEnabled());
            // Going back also crosses between the editors: the previous place is a standard map,
            // so the overworld closes once more.
            Click(*e.m_coordsWindow, IDC_FOLLOWUP_BACK);
            EXPECT_TRUE(d.IsEnded());
        });
        ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) {
            shown.push_back("maps");
            auto& e = static_cast<CMaps&>(d);
            EXPECT_EQ(e.GetCurrentMap(), map) << "back where the exit was followed";
            EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{x, y}));
            // Cancel asks for no hand-over, and that is what ends the loop.
            Click(d, IDCANCEL);
        });
        CEntriesLoader loader(project.get());
        BuiltinEditorContext context{*project, loader, nullptr, "Overworld Map"};
        EXPECT_TRUE(BuiltinEditors::Find("overworld")->edit(context));
        EXPECT_EQ(shown, (std::vector<std::string>{"overworld", "maps", "overworld", "maps"}));
        // Two followups put the end at 2, and the one step back moved the current position from 2
        // to 1 without dropping the later entry.
        EXPECT_EQ(project->CoordHistoryEnd, 2);
        EXPECT_EQ(project->CoordHistoryCurrent, 1);
        EXPECT_EQ(GameFiles(folder), before) << "saved without edits, every game file as it was";
        EXPECT_TRUE(Prompts().MessageTexts().empty());
    }
}

TEST_F(MapWindows, AHandOverWhoseSaveIsRefusedKeepsTheEditorOpen)
{
    Open();
    // a map of noise does not fit in the map area
    Bytes noise(65536);
    // A fixed seed gives the same noise on each run, and % 128 keeps the cells within tile numbers
    // 0 to 127.
    std::mt19937 random(7);
    for (auto& cell : noise)
        cell = static_cast<std::uint8_t>(random() % 128);
    const std::string dump = folder + "/noise.owm";
    MapsFixture::WriteBytes(dump, noise);
    ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) {
        auto& e = static_cast<COverworldMap&>(d);
        Prompts().AnswerFile(dump);
        Click(d, IDC_BUTTON_IMPORT_MAP);
        Click(d, IDC_VIEWCOORDS);
        Select(*e.m_coordsWindow, IDC_TELEPORTLIST, 2);
        // The refusal comes up inside the followup, so its answer must be waiting before the
        // click.
        Prompts().AnswerMessageBox(IDOK);
        Click(*e.m_coordsWindow, IDC_FOLLOWUP);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_TRUE(e.m_switch) << "the next successful OK hands over";
        EXPECT_EQ(Prompts().MessageTexts(),
                  std::vector<std::string>{"Unable to save ROM:\nMap is too complex to save.\nDid not save to ROM."});
        // The request to switch is still set here, so this also checks that cancelling wins over
        // it. No driver is queued for the standard maps editor.
        Click(d, IDCANCEL);
    });
    CEntriesLoader loader(project.get());
    BuiltinEditorContext context{*project, loader, nullptr, "Overworld Map"};
    EXPECT_TRUE(BuiltinEditors::Find("overworld")->edit(context)) << "no standard maps editor follows";
    EXPECT_EQ(WorkRom(), original);
}

// The same loop entered from its other row: an exit followed in the standard maps editor must open
// the overworld at the cell the exit leads to.
TEST_F(MapWindows, TheStandardMapsRowHandsOverToTheOverworldAtTheExitOnBothDemos)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly project" : "ROM project");
        Open(assembly);
        const auto before = GameFiles(folder);
        // Exit 1 is entry 32 + 64 + 1 = 97 of the window's list. Its column is read at this offset
        // and its row 16 bytes later.
        const int no = Maps::ReadTeleportValues(project->ValuesPath).noOffset + 1;
        const int ex = original[static_cast<std::size_t>(no)], ey = original[static_cast<std::size_t>(no + 16)];
        ui.ui.Drive(IDD_MAPS, [&](Gui::Dialog& d) {
            auto& e = static_cast<CMaps&>(d);
            Click(d, IDC_VIEWCOORDS);
            Select(*e.m_coordsWindow, IDC_TELEPORTLIST, 32 + 64 + 1);
            Click(*e.m_coordsWindow, IDC_FOLLOWUP);
            EXPECT_TRUE(d.IsEnded()) << "saved and closed";
        });
        ui.ui.Drive(IDD_OVERWORLDMAP, [&](Gui::Dialog& d) {
            auto& e = static_cast<COverworldMap&>(d);
            EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{ex, ey}));
            EXPECT_EQ(e.m_scrollX, std::clamp(ex - 8, 0, 240));
            EXPECT_EQ(e.m_scrollY, std::clamp(ey - 8, 0, 240));
            EXPECT_EQ(e.m_curTile, e.m_map[static_cast<std::size_t>(ey * 256 + ex)]);
            // OK and not Cancel, so the overworld is really saved; the file comparison below then
            // shows that storing an unedited map gives back the same bytes.
            Click(d, IDOK);
        });
        CEntriesLoader loader(project.get());
        BuiltinEditorContext context{*project, loader, nullptr, "Standard Maps"};
        EXPECT_TRUE(BuiltinEditors::Find("stdmaps")->edit(context));
        EXPECT_EQ(GameFiles(folder), before);
        EXPECT_TRUE(Prompts().MessageTexts().empty());
    }
}

} // namespace
