// The overworld editor's map view through real mouse events on the generated demo projects: the
// scrolling, the drawing tools, the marker drags, what the view shows, and the graphic
// sub-editors it opens with the images they rebuild.
#include "editors/maps/MapRenderer.h"
#include "editors/maps/OverworldImages.h"
#include "editors/maps/TileEdit.h"
#include "core/ini_functions.h"
#include "core/io_process.h"
#include "overworld_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QColor>
#include <QImage>

using namespace OverworldTest;
using Gui::UserInput::Button;
using Gui::UserInput::Click;
using Gui::UserInput::DoubleClick;
using Gui::UserInput::MouseDown;
using Gui::UserInput::MouseMove;
using Gui::UserInput::MouseUp;

namespace {

// Gives the centre of a tile in the picker, which is sixteen tiles wide with tiles of 16 pixels:
// tile 20 is column 4 of row 1, so the point lies (72, 24) from the picker's corner.
QPoint TilePoint(COverworldMap& e, int tile)
{
    return e.TilePickerRect().topLeft() + QPoint(tile % 16 * 16 + 8, tile / 16 * 16 + 8);
}
// Clicks the middle of a tool button; the buttons are 25 pixels apart, so tool 3 is hit at x 87 of
// the strip. A failed ASSERT leaves only this helper, and the calling test still runs on with the
// wrong tool.
void ChooseTool(COverworldMap& e, Gui::Dialog& d, int tool)
{
    MouseClick(d, e.ToolStripRect().topLeft() + QPoint(25 * tool + 12, 12));
    ASSERT_EQ(e.m_tool, tool);
}
// The map is stored row by row with 256 cells to a row, so cell (11, 2) is entry 523. Callers keep
// both coordinates within 0 to 255, as nothing is checked here.
int Cell(const COverworldMap& e, int x, int y)
{
    return e.m_map[static_cast<std::size_t>(y * 256 + x)];
}
// A Colorref holds red in its low byte, the reverse of the usual RGB notation: 0x0000FF becomes
// pure red and 0xFF0000 pure blue. Comparing with a QColor therefore needs this conversion.
QColor Qt(Gfx::Colorref c)
{
    return QColor(static_cast<int>(Gfx::RedOf(c)), static_cast<int>(Gfx::GreenOf(c)), static_cast<int>(Gfx::BlueOf(c)));
}
// Renders the whole window anew for each call and reads one pixel. The render includes whatever
// lies outside the client area, so the client point is shifted by ClientOffset first; Picture() is
// read with client coordinates as they are.
QColor Shown(Gui::Dialog& d, QPoint client)
{
    return UiTest::Render(d.Window()).pixelColor(client + d.ClientOffset());
}
// A list of 128 images no build makes, to tell whether something rebuilt the tiles.
Gfx::ImageList Sentinel()
{
    // The blue part of each image is its own index, so finding Rgb(1, 2, 9) in image 9 proves that
    // the list was neither rebuilt nor reordered.
    Gfx::ImageList list(16, 16, false);
    for (int i = 0; i < 128; ++i)
        list.Add(Gfx::Surface(16, 16, Gfx::Rgb(1, 2, static_cast<unsigned>(i))), 0);
    return list;
}

TEST_F(OverworldEditor, ScrollingMovesByLinesPagesAndTheThumbWithin0To240)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        // A page is 16 cells and a line is one, and the results are held to 0 to 240, the last
        // position at which 16 cells still fit in 256. From 235 a page right would give 251 and
        // stops at 240. SB_THUMBPOSITION and SB_ENDSCROLL must leave the position alone; only
        // SB_THUMBTRACK follows the thumb.
        struct Case {
            int from, code, position, to;
        } cases[] = {
            {235, SB_PAGERIGHT, 0, 240}, {0, SB_THUMBTRACK, 250, 240},    {0, SB_LINELEFT, 0, 0},
            {10, SB_PAGELEFT, 0, 0},     {239, SB_LINERIGHT, 0, 240},     {100, SB_LINERIGHT, 0, 101},
            {100, SB_PAGELEFT, 0, 84},   {100, SB_THUMBPOSITION, 7, 100}, {100, SB_ENDSCROLL, 0, 100},
            {50, SB_THUMBTRACK, -3, 0},
        };
        for (const auto& c : cases) {
            for (const bool vertical : {false, true}) {
                SCOPED_TRACE(std::to_string(c.from) + " code " + std::to_string(c.code) + (vertical ? " v" : " h"));
                // The horizontal code names serve both axes, since Windows gives the matching
                // codes one value: SB_LINELEFT and SB_LINEUP are both 0.
                auto scroll = [&](int code, int position) {
                    vertical ? e.ScrollVert(code, position) : e.ScrollHorz(code, position);
                };
                // Tracking the thumb to the start value sets the position through the same method,
                // so each case is independent of the one before.
                scroll(SB_THUMBTRACK, c.from);
                scroll(c.code, c.position);
                EXPECT_EQ(vertical ? e.m_scrollY : e.m_scrollX, c.to);
                // The control must agree with the field, or the next drag of the thumb would begin
                // from a stale position.
                EXPECT_EQ(e.Get<Gui::ScrollBar>(vertical ? IDC_VSCROLL : IDC_HSCROLL).GetScrollPos(), c.to);
            }
        }
        Click(d, IDCANCEL);
    });
}

TEST_F(OverworldEditor, ThePencilPaintsTheCellsEnteredAndTheRectangleAndSmartToolsApplyAtTheRelease)
{
    Open();
    // A smart tool's record is nine bytes, and tool 3 owns bytes 9 to 17. They are filled before
    // the dialog opens, with a different tile in each place so that a swapped position shows up.
    for (int k = 0; k < 9; ++k)
        project->SmartTools[static_cast<std::size_t>(9 + k)] = static_cast<std::uint8_t>(0x10 + k); // tool 3
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        const auto before = e.m_map;
        // No tool is chosen first, so this part relies on the pencil being the tool the editor
        // starts with.
        MouseClick(d, TilePoint(e, 5));
        ASSERT_EQ(e.m_curTile, 5);
        MouseDown(d, CellPoint(e, 2, 2));
        // CellPoint gives a cell's centre, so seven pixels to the left is still inside cell (3,
        // 2), close to its edge. Rounding to the nearest cell instead of dividing down would paint
        // (2, 2) again and miss this one.
        MouseMove(d, CellPoint(e, 3, 2) + QPoint(-7, 0), MK_LBUTTON);
        MouseMove(d, CellPoint(e, 3, 2) + QPoint(5, 3), MK_LBUTTON); // the same cell again
        MouseMove(d, CellPoint(e, 4, 3), MK_LBUTTON);
        MouseUp(d, CellPoint(e, 4, 3));
        MouseMove(d, CellPoint(e, 5, 3)); // no button: nothing painted
        auto painted = before;
        for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {4, 3}})
            painted[static_cast<std::size_t>(y * 256 + x)] = 5;
        // The whole map is compared, not just the three cells, so a stray cell painted by the move
        // without a button would fail here. That move changes the hover label to 5,3 while the
        // last click stays at 4,3.
        EXPECT_EQ(e.m_map, painted);
        EXPECT_EQ(e.Get<Gui::Static>(IDC_LASTCLICK).GetText(), "4,3");
        EXPECT_EQ(e.Get<Gui::Static>(IDC_HOVERING).GetText(), "5,3");

        // the rectangle, dragged backwards: nothing changes until the release
        ChooseTool(e, d, 1);
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CUSTOMIZETOOL).IsEnabled());
        MouseDown(d, CellPoint(e, 9, 8));
        MouseMove(d, CellPoint(e, 7, 6), MK_LBUTTON);
        EXPECT_EQ(e.m_map, painted);
        MouseUp(d, CellPoint(e, 7, 6));
        // The expected rectangle has its corners sorted: a press at (9, 8) and a release at (7, 6)
        // become {7, 6, 9, 8}. The editor has to do the same before it fills.
        Maps::FillCells(painted, 256, 256, {7, 6, 9, 8}, 5);
        EXPECT_EQ(e.m_map, painted);

        // a smart tool lays its record at the release
        ChooseTool(e, d, 3);
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_CUSTOMIZETOOL).IsEnabled());
        MouseDown(d, CellPoint(e, 10, 1));
        MouseMove(d, CellPoint(e, 13, 4), MK_LBUTTON);
        EXPECT_EQ(e.m_map, painted);
        MouseUp(d, CellPoint(e, 13, 4));
        Maps::ApplySmartTool(painted, 256, 256, {10, 1, 13, 4}, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18});
        EXPECT_EQ(e.m_map, painted);
        // The dragged area is four cells square, so (11, 2) lies inside its border and takes the
        // record's middle entry, index 4, which is 0x14.
        EXPECT_EQ(Cell(e, 11, 2), 0x14);

        // a right click picks the tile and turns the smart tool into the rectangle
        MouseClick(d, CellPoint(e, 11, 2), Button::Right);
        EXPECT_EQ(e.m_curTile, 0x14);
        EXPECT_EQ(e.m_tool, 1);
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CUSTOMIZETOOL).IsEnabled());
        EXPECT_EQ(e.m_map, painted);
        Click(d, IDOK);
    });
    // Reads the maps back from the files after OK, so the check covers the saving as well as the
    // editor's memory. One cell comes from the smart tool and one from the middle of the
    // rectangle.
    const auto reread = MapsFixture::ReadMaps(project->WorkRomPath, project->ValuesPath);
    EXPECT_EQ(reread.grid[11 + 256 * 2], 0x14);
    EXPECT_EQ(reread.grid[8 + 256 * 7], 5);
}

TEST_F(OverworldEditor, ARightPressOnTheShipSelectsItAndTheRightDragMovesItUntilTheRelease)
{
    Open();
    const int shipOffset = MapsFixture::Expect().values.at("COORD_SHIP_OFFSET");
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        const Maps::MapClick ship = e.m_coords[1];
        // The right press finds a marker by its cell. With both markers on one cell the press
        // could take the start instead, and the rest of the test would say nothing about the ship.
        ASSERT_NE(ship, e.m_coords[0]) << "the fixture's start and ship share a cell";
        // Puts the ship eight cells into the view where the limits allow it. A ship at x 3 asks
        // for -5 and gets 0, one at x 250 asks for 242 and gets 240; it is in view either way, so
        // CellPoint can be clicked.
        e.ScrollHorz(SB_THUMBTRACK, ship.x - 8);
        e.ScrollVert(SB_THUMBTRACK, ship.y - 8);
        // The target is one cell left and one down, turned round at the map's edge: x 0 goes to 1
        // and y 255 to 254. Each coordinate thus changes by exactly one, which the check on the
        // ROM bytes below depends on.
        const int nx = ship.x > 0 ? ship.x - 1 : 1, ny = ship.y < 255 ? ship.y + 1 : 254;
        // a rectangle laid first, in the view's corner away from the ship, with a tile the ship's cell does not hold
        const int rx = e.m_scrollX + (ship.x - e.m_scrollX < 8 ? 13 : 0);
        const int ry = e.m_scrollY + (ship.y - e.m_scrollY < 8 ? 13 : 0);
        // One past the ship's tile, wrapping from 127 to 0, so the number stays within the 128
        // tiles.
        const int fill = (Cell(e, ship.x, ship.y) + 1) % 128;
        MouseClick(d, TilePoint(e, fill));
        ChooseTool(e, d, 1);
        MouseDown(d, CellPoint(e, rx, ry));
        MouseMove(d, CellPoint(e, rx + 2, ry + 2), MK_LBUTTON);
        MouseUp(d, CellPoint(e, rx + 2, ry + 2));
        ASSERT_EQ(Cell(e, rx + 1, ry + 1), fill);
        // Mode 3 is the marker drag. The same press also selects the ship in the coordinate list,
        // whose index 1 matches its place in m_coords.
        MouseDown(d, CellPoint(e, ship.x, ship.y), Button::Right);
        EXPECT_EQ(e.m_mouseMode, 3);
        auto coords = e.Get<Gui::ComboBox>(IDC_MISCCOORDS);
        EXPECT_EQ(coords.GetCurSel(), 1);
        MouseMove(d, CellPoint(e, nx, ny), MK_RBUTTON);
        EXPECT_EQ(e.m_coords[1], (Maps::MapClick{nx, ny}));
        // the marker's drag shows the cells of the last rectangle as they are, not as a preview
        const QPoint corner = CellPoint(e, rx + 1, ry + 1) - QPoint(8, 8);
        EXPECT_EQ(e.Picture().GetPixel(corner.x() + 3, corner.y() + 5),
                  e.m_proj->OverworldTiles.Image(fill).GetPixel(3, 5));
        char hex[8];
        // The edits show upper-case hexadecimal without a prefix or leading zeros, so 200 reads
        // C8.
        std::snprintf(hex, sizeof hex, "%X", nx);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_MISCX).GetText(), hex);
        std::snprintf(hex, sizeof hex, "%X", ny);
        EXPECT_EQ(e.Get<Gui::Edit>(IDC_MISCY).GetText(), hex);
        MouseUp(d, CellPoint(e, nx, ny), Button::Right);
        EXPECT_EQ(e.m_mouseMode, 0);
        // Moving back over the old cell with no button held would return the ship to it if the
        // drag were still active.
        MouseMove(d, CellPoint(e, ship.x, ship.y));
        EXPECT_EQ(e.m_coords[1], (Maps::MapClick{nx, ny})) << "the release ended the drag";
        Click(d, IDOK);
    });
    const Bytes rom = MapsFixture::ReadBytes(project->WorkRomPath);
    // The ship's position is two bytes in the ROM, x followed by y. The bytes are widened to int
    // before the subtraction, so a step down gives -1 and not a wrapped value.
    const int nx = rom[static_cast<std::size_t>(shipOffset)], ny = rom[static_cast<std::size_t>(shipOffset + 1)];
    const Bytes& start = original;
    EXPECT_EQ(std::abs(nx - start[static_cast<std::size_t>(shipOffset)]), 1);
    EXPECT_EQ(std::abs(ny - start[static_cast<std::size_t>(shipOffset + 1)]), 1);
}

TEST_F(OverworldEditor, TheViewShowsTheRenderersCellsWithTheGridTheLastClickAndTheMarkers)
{
    Open();
    // Both overlays are off before the dialog opens, so the first comparison sees cells and
    // markers only. The later clicks on their buttons then turn them on rather than off.
    project->ShowLastClick = false;
    project->DrawDomainGrid = false;
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        d.Window()->show();
        const QRect view = e.MapViewRect();
        const Gfx::Rect at{view.left(), view.top(), view.left() + 256, view.top() + 256};
        // The second position is no multiple of eight in x, so a picture that only works at
        // aligned positions, or that mixes up the two axes, fails.
        for (const auto& [sx, sy] : {std::pair{0, 0}, {37, 200}}) {
            e.ScrollHorz(SB_THUMBTRACK, sx);
            e.ScrollVert(SB_THUMBTRACK, sy);
            // The expected surface is as large as the editor's picture, so both can be read at the
            // same coordinates.
            Gfx::Surface expected(e.Picture().Width(), e.Picture().Height());
            Gfx::Painter painter(expected);
            Maps::DrawMapCells(painter, {e.m_map, 256, 256}, e.m_proj->OverworldTiles, sx, sy, 16, 16, at.left, at.top);
            const QImage shown = UiTest::Render(d.Window());
            int compared = 0;
            for (int y = at.top; y < at.bottom; ++y)
                for (int x = at.left; x < at.right; ++x) {
                    // Finds the map cell under the pixel so that cells with markers can be left
                    // out. With sx 37, a pixel 20 to the right of the view's edge belongs to cell
                    // 38.
                    const int cx = sx + (x - at.left) / 16, cy = sy + (y - at.top) / 16;
                    bool marker = false;
                    for (const auto& c : e.m_coords)
                        marker = marker || (c.x == cx && c.y == cy);
                    if (marker)
                        continue;
                    ++compared;
                    // Two stages are checked: the editor's own picture against the renderer, then
                    // the window's pixels against the same colour, which catches a wrong copy to
                    // the screen.
                    ASSERT_EQ(e.Picture().GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
                    ASSERT_EQ(shown.pixelColor(QPoint(x, y) + d.ClientOffset()), Qt(expected.GetPixel(x, y)))
                        << x << "," << y;
                }
            // The view has 65536 pixels and a skipped cell takes 256 of them, so this permits at
            // most 21 marker cells. It guards against a loop that skips nearly everything and
            // still passes.
            EXPECT_GT(compared, 60000);
        }
        // the markers on show are drawn over their cells, colour 0 left out
        e.ScrollHorz(SB_THUMBTRACK, std::max(0, e.m_coords[1].x - 3));
        e.ScrollVert(SB_THUMBTRACK, std::max(0, e.m_coords[1].y - 3));
        const Gfx::Surface& ship = e.m_markerImages.Image(1);
        const QPoint shipAt = CellPoint(e, e.m_coords[1].x, e.m_coords[1].y) - QPoint(8, 8);
        // Palette entry 64 is the colour the marker leaves transparent. Those pixels show the map
        // below and are passed over here.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (ship.GetPixel(x, y) != e.m_proj->Palettes[0][64]) {
                    ASSERT_EQ(e.Picture().GetPixel(shipAt.x() + x, shipAt.y() + y), ship.GetPixel(x, y));
                }

        // the grid at (0, 0): both lines on the view's edges; at (8, 0) only the horizontal one
        e.ScrollHorz(SB_THUMBTRACK, 0);
        e.ScrollVert(SB_THUMBTRACK, 0);
        Click(d, IDC_DRAWGRID);
        // The button writes the setting straight to the project, without waiting for OK.
        EXPECT_TRUE(e.m_proj->DrawDomainGrid);
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(0, 100)), Qt(0xFF0000));
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(100, 0)), Qt(0xFF0000));
        e.ScrollHorz(SB_THUMBTRACK, 8);
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(100, 0)), Qt(0xFF0000));
        {
            // cell 16 starts no domain: the column shows the cells only
            Gfx::Surface cells(e.Picture().Width(), e.Picture().Height());
            Gfx::Painter painter(cells);
            Maps::DrawMapCells(painter, {e.m_map, 256, 256}, e.m_proj->OverworldTiles, 8, 0, 16, 16, view.left(),
                               view.top());
            // With the view at 8, its left edge is cell 8 and 128 pixels further is cell 16.
            // Neither may carry a vertical line, so the pixels must equal a plain drawing of the
            // cells.
            for (const int x : {view.left(), view.left() + 8 * 16})
                EXPECT_EQ(e.Picture().GetPixel(x, view.top() + 100), cells.GetPixel(x, view.top() + 100)) << x;
        }
        e.ScrollHorz(SB_THUMBTRACK, 0);
        // the last click outlined in red
        Click(d, IDC_SHOWLASTCLICK);
        // A right click marks the last click without painting, so the outline can be tested with
        // the map unchanged. The two points below lie on the top and the right edge of cell (5,
        // 4).
        MouseClick(d, CellPoint(e, 5, 4), Button::Right);
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(5 * 16 + 7, 4 * 16)), Qt(0x0000FF));
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(5 * 16 + 15, 4 * 16 + 9)), Qt(0x0000FF));
        UiTest::Shoot(d, "IDD_OVERWORLDMAP_grid");
        Click(d, IDCANCEL);
    });
}

TEST_F(OverworldEditor, TheDragPreviewStaysInsideTheViewWhenTheViewScrollsAway)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        d.Window()->show();
        const QRect view = e.MapViewRect();
        // Tool 2 is used for the drag. With the view at 20, cell 21 is the view's second column,
        // so the whole rectangle from 21 to 26 is visible at first.
        ChooseTool(e, d, 2);
        e.ScrollHorz(SB_THUMBTRACK, 20);
        MouseDown(d, CellPoint(e, 21, 3));
        MouseMove(d, CellPoint(e, 26, 7), MK_LBUTTON);
        EXPECT_EQ(Shown(d, CellPoint(e, 23, 5)), Qt(0xFF4080));
        UiTest::Shoot(d, "IDD_OVERWORLDMAP_rectangle_drag");
        // the rectangle now begins left of the view: nothing of it outside
        e.ScrollHorz(SB_THUMBTRACK, 24);
        EXPECT_EQ(Shown(d, view.topLeft() + QPoint(0, 5 * 16 + 8)), Qt(0xFF4080));
        for (int x = view.left() - 12; x < view.left(); ++x)
            EXPECT_NE(Shown(d, QPoint(x, view.top() + 5 * 16 + 8)), Qt(0xFF4080)) << x;
        MouseUp(d, CellPoint(e, 26, 7));
        // The release replaces the preview with the tiles laid, so its colour must be gone.
        EXPECT_NE(Shown(d, view.topLeft() + QPoint(0, 5 * 16 + 8)), Qt(0xFF4080));
        Click(d, IDCANCEL);
    });
}

TEST_F(OverworldEditor, ColourZeroOfTheStripChangesAllEightAndRebuildsTheTilesWhileCancelRebuildsNothing)
{
    Open();
    const int paletteOffset = MapsFixture::Expect().values.at("OVERWORLDPALETTE_OFFSET");
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        const QRect strip = e.PaletteStripRect();
        // Cancel: no rebuild (the sentinel list stays)
        e.m_proj->OverworldTiles = Sentinel();
        // The handler is registered before the click because the click opens the picker modally
        // and returns only when it has closed. The other sub-editors here follow the same order.
        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) { Click(picker, IDCANCEL); });
        MouseClick(d, strip.topLeft() + QPoint(4 * 16 + 8, 8));
        EXPECT_EQ(e.m_proj->OverworldTiles.Image(3).GetPixel(0, 0), Gfx::Rgb(1, 2, 3));
        EXPECT_TRUE(e.m_proj->OverworldTilesBuilt);

        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) {
            // The picker has 16 colours to a row, so row 2, column 13 is 2 * 16 + 13 = 0x2D.
            MouseClick(picker, QPoint(12 + 13 * 16 + 8, 40 + 2 * 16 + 8)); // colour 0x2D
        });
        // The strip's second row holds entries 16 to 31, so this click lands on entry 20. A change
        // there must reach the colour 0 of the other groups in both rows.
        MouseClick(d, strip.topLeft() + QPoint(4 * 16 + 8, 16 + 8)); // sprite group 1's colour 0
        for (std::size_t k = 0; k < 32; k += 4)
            EXPECT_EQ(e.m_palette[k], 0x2D) << k;
        EXPECT_TRUE(e.m_proj->OverworldTilesBuilt);
        // A few tiles, including the first and the last, are compared with images built directly
        // from the new palette; this shows that the list was rebuilt with it.
        for (int t : {0, 7, 127})
            EXPECT_EQ(e.m_proj->OverworldTiles.Image(t),
                      Maps::OverworldTileImage(*e.m_proj, e.m_values, e.m_palette, t));
        EXPECT_EQ(e.Picture().GetPixel(strip.left() + 5, strip.top() + 5), e.m_proj->Palettes[0][0x2D]);

        // colour 2 of group 1: that entry only
        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) { MouseClick(picker, QPoint(12 + 8, 40 + 8)); });
        // Entry 6 is group 1's colour 2. As it is not a colour 0, the choice must not spread, and
        // entry 4 keeps 0x2D.
        MouseClick(d, strip.topLeft() + QPoint(6 * 16 + 8, 8));
        EXPECT_EQ(e.m_palette[6], 0x00);
        EXPECT_EQ(e.m_palette[4], 0x2D);
        Click(d, IDOK);
    });
    const Bytes rom = MapsFixture::ReadBytes(project->WorkRomPath);
    for (int k = 0; k < 32; ++k) {
        const auto at = static_cast<std::size_t>(paletteOffset + k);
        // All 32 saved bytes are checked: 0x2D at every fourth, 0x00 at entry 6, and the original
        // byte elsewhere.
        EXPECT_EQ(rom[at], k % 4 == 0 ? 0x2D : k == 6 ? 0x00 : original[at]) << k;
    }
}

TEST_F(OverworldEditor, ATintChosenByARightDoubleClickDrawsTheTileFromItsPaletteAndCancelRebuildsNothing)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        // Sends the events in the order Windows does for a double click: press, release, double
        // click, release. The editor thus handles an ordinary right press on the tile before the
        // double click arrives.
        auto rightDouble = [&](QPoint at) {
            MouseDown(d, at, Button::Right);
            MouseUp(d, at, Button::Right);
            DoubleClick(d, at, Button::Right);
            MouseUp(d, at, Button::Right);
        };
        e.m_proj->OverworldTiles = Sentinel();
        ui.ui.Drive(IDD_TINT, [](Gui::Dialog& tint) {
            Click(tint, IDC_TINT4);
            Click(tint, IDCANCEL);
        });
        rightDouble(TilePoint(e, 9));
        EXPECT_EQ(e.m_proj->TintTiles[9], 0);
        EXPECT_EQ(e.m_proj->OverworldTiles.Image(9).GetPixel(0, 0), Gfx::Rgb(1, 2, 9));

        ui.ui.Drive(IDD_TINT, [](Gui::Dialog& tint) {
            Click(tint, IDC_TINT4);
            Click(tint, IDOK);
        });
        rightDouble(TilePoint(e, 9));
        EXPECT_EQ(e.m_proj->TintTiles[9], 4);
        const Gfx::Surface& image = e.m_proj->OverworldTiles.Image(9);
        // The two low bits of the tile's assignment byte choose its palette group, and each group
        // has four entries: group 2 with colour 3 is entry 11.
        const int group = e.m_proj->GetRomByte(e.m_values.paletteAssignment + 9) & 3;
        std::vector<Gfx::Colorref> tinted;
        for (int v = 0; v < 4; ++v)
            tinted.push_back(e.m_proj->Palettes[4][CVarnholdProject::PaletteIndex(
                e.m_palette[static_cast<std::size_t>(4 * group + v)])]);
        // Every pixel must be one of the four colours from palette 4. A tile still drawn from the
        // untinted palette fails at the first colour that differs.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_NE(std::find(tinted.begin(), tinted.end(), image.GetPixel(x, y)), tinted.end()) << x << "," << y;

        // on the map: the cell's tile, with the variant changed
        const int tile = Cell(e, 2, 3);
        ui.ui.Drive(IDD_TINT, [](Gui::Dialog& tint) {
            Click(tint, IDC_TINT8);
            Gui::UserInput::Type(tint, IDC_TINTVARIANT, "0");
            Click(tint, IDOK);
        });
        rightDouble(CellPoint(e, 2, 3));
        EXPECT_EQ(e.m_proj->TintTiles[static_cast<std::size_t>(tile)], 8);
        EXPECT_EQ(e.m_proj->TintVariant, 0);
        EXPECT_EQ(e.m_proj->Palettes[8], e.m_proj->Palettes[0]) << "a variant of 0 tints nothing";
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(MapsFixture::ReadBytes(project->WorkRomPath), original) << "a tint is no game data";
}

TEST_F(OverworldEditor, TheTileEditorFromADoubleClickSavesFirstAndItsOkRebuildsTheTiles)
{
    for (const bool assembly : {false, true}) {
        SCOPED_TRACE(assembly ? "assembly" : "rom");
        Open(assembly);
        // Offsets are read from the opened project's own values file, so the same steps serve both
        // kinds of project.
        const auto value = [&](const char* name) { return static_cast<int>(Ini::ReadHex(project->ValuesPath, name)); };
        const int tile = 6;
        const int pattern = original[static_cast<std::size_t>(value("OVERWORLDPATTERNTABLE_ASSIGNMENT") + tile)];
        // A pattern takes 16 bytes: eight for plane 0, one per row, then eight for plane 1.
        // Pattern 3 therefore starts 48 bytes into the table, and its first row uses bytes 0 and
        // 8.
        const int at = value("OVERWORLDPATTERNTABLE_OFFSET") + 16 * pattern;
        const int bank02 = value("BANK02_OFFSET");
        Bytes predicted = original;
        // pixel (0, 0) of the top-left pattern in colour 1: plane 0's bit 7 set, plane 1's clear
        predicted[static_cast<std::size_t>(at)] |= 0x80;
        predicted[static_cast<std::size_t>(at + 8)] &= 0x7F;
        Run([&](COverworldMap& e, Gui::Dialog& d) {
            MouseClick(d, TilePoint(e, tile));
            e.m_proj->OverworldTiles = Sentinel();
            ui.ui.Drive(IDD_TILEEDIT, [](Gui::Dialog& editor) { Click(editor, IDCANCEL); });
            DoubleClick(d, TilePoint(e, tile));
            MouseUp(d, TilePoint(e, tile));
            EXPECT_EQ(e.m_proj->OverworldTiles.Image(0).GetPixel(0, 0), Gfx::Rgb(1, 2, 0)) << "Cancel rebuilds nothing";

            ui.ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& editor) {
                auto& t = static_cast<CTileEdit&>(editor);
                EXPECT_EQ(t.invoker, 1);
                EXPECT_EQ(t.tile, tile);
                // Half a step into the enlarged grid lies pixel (0, 0). One click there is the
                // whole edit, which is what the predicted bytes describe.
                MouseClick(editor, QPoint(CTileEdit::kEditGrid.left + 8, CTileEdit::kEditGrid.top + 8));
                Click(editor, IDOK);
                if (assembly) {
                    // Read inside the handler, while the overworld editor is still open, so the
                    // bank file must have been written by the tile editor and not by a later save.
                    const Bytes bank = MapsFixture::ReadBytes(folder + "/asm/bank_02.dat");
                    EXPECT_TRUE(std::equal(bank.begin(), bank.end(), predicted.begin() + bank02))
                        << "the pattern is in bank_02.dat when the tile editor's OK returns";
                }
            });
            DoubleClick(d, TilePoint(e, tile));
            MouseUp(d, TilePoint(e, tile));
            EXPECT_TRUE(e.m_proj->OverworldTilesBuilt);
            EXPECT_EQ(e.m_proj->OverworldTiles.Image(tile),
                      Maps::OverworldTileImage(*e.m_proj, e.m_values, e.m_palette, tile));
            EXPECT_NE(e.m_proj->OverworldTiles.Image(0).GetPixel(0, 0), Gfx::Rgb(1, 2, 0));
            // Leaving the overworld editor by Cancel does not undo the pattern: the comparisons
            // below still expect the predicted bytes.
            Click(d, IDCANCEL);
        });
        if (!assembly) {
            EXPECT_EQ(MapsFixture::ReadBytes(project->WorkRomPath), predicted);
            continue;
        }
        const std::string asmFolder = folder + "/asm";
        // An earlier do1.nes is removed so that the comparison can only read a file this build has
        // made.
        fs::remove(asmFolder + "/do1.nes");
        ASSERT_EQ(Io::RunProgram(asmFolder, "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
        EXPECT_EQ(MapsFixture::ReadBytes(asmFolder + "/do1.nes"), predicted);
    }
}

TEST_F(OverworldEditor, ASavedBackdropRebuildsTheBackdropImagesAndCustomizeToolEditsTheToolsRecord)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        Gui::UserInput::Select(d, IDC_BACKDROP, 2);
        const QRect preview = e.BackdropPreviewRect();
        // The preview shows the image's pixel (6, 3) at (70, 3), 64 pixels further right, so the
        // sampled point is inside the drawn backdrop.
        EXPECT_EQ(e.Picture().GetPixel(preview.left() + 70, preview.top() + 3),
                  e.m_backdropImages.Image(2).GetPixel(6, 3));
        // Kept as a copy, since the list may be rebuilt while the sub-editor is open and a
        // reference would not hold the old image.
        const Gfx::Surface before = e.m_backdropImages.Image(2);
        ui.ui.Drive(IDD_BACKDROPGRAPHIC, [](Gui::Dialog& editor) { Click(editor, IDCANCEL); });
        Click(d, IDC_EDITGRAPHICS);
        EXPECT_EQ(e.m_backdropImages.Image(2), before);
        ui.ui.Drive(IDD_BACKDROPGRAPHIC, [](Gui::Dialog& editor) {
            for (int i = 0; i < 8; ++i)
                MouseClick(editor, QPoint(20 + 16 * i + 8, 112 + 8));
            // The dialog is left by Cancel after a save, so the rebuild has to depend on the save
            // and not on the dialog's result.
            Click(editor, IDC_SAVE);
            Click(editor, IDCANCEL);
        });
        Click(d, IDC_EDITGRAPHICS);
        EXPECT_EQ(e.m_backdropImages.Count(), e.m_values.backdropCount);
        Gfx::ImageList fresh;
        Maps::BuildBackdropImages(*e.m_proj, e.m_values, fresh);
        EXPECT_EQ(e.m_backdropImages.Image(2), fresh.Image(2));
        EXPECT_EQ(e.Picture().GetPixel(preview.left() + 70, preview.top() + 3), fresh.Image(2).GetPixel(6, 3));

        ChooseTool(e, d, 4);
        ui.ui.Drive(IDD_CUSTOMTOOL, [](Gui::Dialog& tool) {
            for (int k = 0; k < 9; ++k)
                MouseClick(tool, QPoint(75 + 16 * k + 8, 15 + 16 + 8)); // tiles 0x10..0x18
            Click(tool, IDOK);
        });
        Click(d, IDC_CUSTOMIZETOOL);
        // Tool 4 owns the third record, bytes 18 to 26; the nine clicks fill it in order with 0x10
        // to 0x18.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(e.m_proj->SmartTools[static_cast<std::size_t>(18 + k)], 0x10 + k);
        Click(d, IDCANCEL);
    });
}

TEST_F(OverworldEditor, TheTilesAreBuiltOnceAndTheToolStripShowsTheChosenTool)
{
    Open();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_TRUE(e.m_proj->OverworldTilesBuilt);
        EXPECT_EQ(e.m_proj->OverworldTiles.Count(), 128);
        EXPECT_EQ(e.m_markerImages.Count(), 5);
        EXPECT_EQ(e.m_toolImages.Count(), 10);
        const QRect tools = e.ToolStripRect();
        ChooseTool(e, d, 2);
        // the selected icons carry a white frame one pixel inside
        EXPECT_EQ(e.Picture().GetPixel(tools.left() + 50 + 1, tools.top() + 5), 0xFFFFFFu);
        EXPECT_NE(e.Picture().GetPixel(tools.left() + 1, tools.top() + 5), 0xFFFFFFu);
        Click(d, IDCANCEL);
    });
    // a second start keeps the list
    project->OverworldTiles = Sentinel();
    Run([&](COverworldMap& e, Gui::Dialog& d) {
        EXPECT_EQ(e.m_proj->OverworldTiles.Image(5).GetPixel(0, 0), Gfx::Rgb(1, 2, 5));
        Click(d, IDCANCEL);
    });
}

} // namespace
