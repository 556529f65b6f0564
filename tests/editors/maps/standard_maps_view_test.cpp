// The standard maps editor's map view through real mouse events on the generated demo projects:
// what the view shows, the drawing tools and the recompression of a painted map at the save (or
// its refusal with nothing written), the sprite drag, the palette areas and the images they
// rebuild.
#include "editors/maps/Mapman.h"
#include "editors/maps/StandardMapImages.h"
#include "editors/maps/TileEdit.h"
#include "core/ini_functions.h"
#include "core/type_support.h"
#include "editors/maps/MapViewDrawing.h"
#include "platform/ui/list_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "standard_maps_fixture.h"

#include <set>

using namespace StandardMapsTest;
using Gui::UserInput::Button;
using Gui::UserInput::Click;
using Gui::UserInput::DoubleClick;
using Gui::UserInput::MouseClick;
using Gui::UserInput::MouseDown;
using Gui::UserInput::MouseMove;
using Gui::UserInput::MouseUp;
using Gui::UserInput::Select;
using MapsFixture::Bytes;

namespace {

// A list of 128 images no build makes, to tell whether something rebuilt the tiles.
Gfx::ImageList Sentinel()
{
    // Image i is one flat colour, (1, 2, i). A test puts the list in place of a map's tiles and
    // reads a pixel later: still (1, 2, 3) in image 3 means that nothing rebuilt them. There are
    // 128 so that every tile number has an image.
    Gfx::ImageList list(16, 16, false);
    for (int i = 0; i < 128; ++i)
        list.Add(Gfx::Surface(16, 16, Gfx::Rgb(1, 2, static_cast<unsigned>(i))), 0);
    return list;
}

// Pages the view on until cell (x, y) is on show.
void ScrollToShow(CMaps& e, Gui::Dialog& d, int x, int y)
{
    // Counts on the view standing at 0, 0. A page is 16 cells and the last start is 48, so x = 37
    // takes two pages and shows columns 32 to 47, and x = 63 takes three.
    for (int i = 0; i < std::min(x / 16, 3); ++i)
        StandardMapsEditor::PageOnBar(e, d, IDC_HSCROLL);
    for (int i = 0; i < std::min(y / 16, 3); ++i)
        StandardMapsEditor::PageOnBar(e, d, IDC_VSCROLL);
    ASSERT_TRUE(x >= e.m_scrollX && x < e.m_scrollX + 16 && y >= e.m_scrollY && y < e.m_scrollY + 16);
}

// The first slot of the shown map that holds a sprite, -1 for none.
int FirstSprite(CMaps& e)
{
    const auto& sprites = e.m_model->Sprites();
    for (std::size_t k = 0; k < sprites.size(); ++k)
        if (sprites[k].id != 0)
            return static_cast<int>(k);
    return -1;
}

int SpriteGraphic(CMaps& e, int id)
{
    return e.m_proj->GetRomByte(e.m_values.spritePicAssignment + id);
}

TEST_F(StandardMapsEditor, TheViewShowsTheMapsCellsWithTheSpritesOfTheRoomShown)
{
    Open();
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        const int first = FirstSprite(e);
        ASSERT_GE(first, 0);
        const auto& shownSprite = e.m_model->Sprites()[static_cast<std::size_t>(first)];
        ScrollToShow(e, d, shownSprite.x, shownSprite.y);
        const int sx = e.m_scrollX, sy = e.m_scrollY;
        // Outside comes first, because the click on Show Rooms in the second pass switches the
        // rooms on and nothing switches them off again.
        for (const bool rooms : {false, true}) {
            SCOPED_TRACE(rooms ? "Show Rooms" : "outside");
            if (rooms)
                Click(d, IDC_SHOWROOMS);
            UiTest::Shoot(d, rooms ? "IDD_MAPS_rooms" : "IDD_MAPS_outside");
            // the tiles are those of the map's palette set
            const auto& tiles = e.ShownTiles();
            for (int t : {0, 9, 127})
                EXPECT_EQ(tiles.Image(t), Maps::StandardTileImage(*e.m_proj, e.m_values, e.m_model->Palette(),
                                                                  rooms ? 1 : 0, e.m_model->Tileset(), t));
            const QRect view = e.MapViewRect();
            std::set<std::pair<int, int>> spriteCells;
            for (const auto& s : e.m_model->Sprites())
                if (s.id != 0)
                    spriteCells.insert({s.x, s.y});
            for (int y = sy; y < sy + 16; ++y)
                for (int x = sx; x < sx + 16; ++x) {
                    if (spriteCells.count({x, y}) || (x == 0 && y == 0))
                        continue; // under a sprite or the last click's frame
                    const int tile = e.m_model->Tile(x, y);
                    // One pixel per cell is compared, off the cell's border. The cell two columns
                    // and one row into the view is read at 2 * 16 + 5 = 37 and 16 + 7 = 23 from
                    // the view's corner.
                    ASSERT_EQ(e.Picture().GetPixel(view.left() + 16 * (x - sx) + 5, view.top() + 16 * (y - sy) + 7),
                              tiles.Image(tile).GetPixel(5, 7))
                        << x << "," << y;
                }
            // the demo's sprites are all outside: drawn without "Show Rooms" only
            int drawn = 0;
            for (const auto& s : e.m_model->Sprites()) {
                if (s.id == 0 || s.x < sx || s.x >= sx + 16 || s.y < sy || s.y >= sy + 16)
                    continue;
                const Gfx::Surface sprite =
                    Maps::StandardSpriteImage(*e.m_proj, e.m_values, e.m_model->Palette(), SpriteGraphic(e, s.id));
                for (int py = 0; py < 16; ++py)
                    for (int px = 0; px < 16; ++px) {
                        const auto colour = sprite.GetPixel(px, py);
                        // Pixels in this colour let the tile through, so they tell nothing about
                        // the sprite.
                        if (colour == e.m_proj->Palettes[0][64])
                            continue;
                        const auto shown =
                            e.Picture().GetPixel(view.left() + 16 * (s.x - sx) + px, view.top() + 16 * (s.y - sy) + py);
                        // Matches are counted rather than demanded for each pixel: something drawn
                        // over part of a sprite does not fail the test, a view without sprites
                        // does.
                        if (!rooms && shown == colour)
                            ++drawn;
                        // With the rooms on show, the bare tile has to appear where an outside
                        // sprite stands. Cell 0, 0 is left out for the click's frame.
                        if (rooms && !(s.x == 0 && s.y == 0)) {
                            ASSERT_EQ(shown, tiles.Image(e.m_model->Tile(s.x, s.y)).GetPixel(px, py));
                        }
                    }
            }
            if (!rooms) {
                EXPECT_GT(drawn, 0) << "the sprite on show is not drawn";
            }
        }
        Click(d, IDCANCEL);
    });
}

TEST_F(StandardMapsEditor, ThePencilTheRectangleAndASmartFillAtTheEdgesAreSavedRecompressed)
{
    Open();
    const auto before = MapsFixture::ReadMaps(project->WorkRomPath, project->ValuesPath);
    // The expected map. It follows the editor step by step and lives outside the dialog, since the
    // saved ROM is compared with it after the dialog has closed.
    Maps::StandardCells painted{};
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        ClickMap(d, 3);
        ASSERT_EQ(e.GetCurrentMap(), 3);
        const int t = e.m_model->Tileset();
        // Nine different tiles, 0x30 to 0x38, so a cell shows which entry of the 3 by 3 record it
        // came from: entry 4 is the middle, entry 5 the right edge, entry 8 the lower right
        // corner.
        Maps::SmartRecord record{};
        for (int k = 0; k < 9; ++k)
            record[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(0x30 + k);
        // Records are nine bytes long and a tileset has two in a row here, the first at 2t + 3.
        // For tileset 0 that is byte 27.
        std::copy(record.begin(), record.end(), e.m_proj->SmartTools.begin() + 9 * (2 * t + 3));
        painted = e.m_model->Cells();
        auto at = [&](int x, int y) -> std::uint8_t& { return painted[static_cast<std::size_t>(64 * y + x)]; };

        MouseClick(d, TilePoint(e, 0x21));
        ASSERT_EQ(e.m_curTile, 0x21);
        // The drag goes right and then down, so the corner cell 3, 2 is painted but 2, 3 is not.
        MouseDown(d, CellPoint(e, 2, 2));
        MouseMove(d, CellPoint(e, 3, 2), MK_LBUTTON);
        MouseMove(d, CellPoint(e, 3, 3), MK_LBUTTON);
        MouseUp(d, CellPoint(e, 3, 3));
        at(2, 2) = at(3, 2) = at(3, 3) = 0x21;
        EXPECT_EQ(e.m_model->Cells(), painted);
        EXPECT_EQ(e.Get<Gui::Static>(IDC_LASTCLICK).GetText(), "3,3");
        EXPECT_EQ(e.Get<Gui::Static>(IDC_HOVERING).GetText(), "3,3");

        ChooseTool(e, d, 1);
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CUSTOMTOOL).IsEnabled());
        // Dragged from the lower right to the upper left, so the tool must sort the corners: the
        // result is columns 6 to 9 and rows 5 to 8, 16 cells.
        MouseDown(d, CellPoint(e, 9, 8));
        MouseMove(d, CellPoint(e, 6, 5), MK_LBUTTON);
        EXPECT_EQ(e.m_model->Cells(), painted); // nothing until the release
        MouseUp(d, CellPoint(e, 6, 5));
        Maps::FillCells(painted, 64, 64, {6, 5, 9, 8}, 0x21);
        EXPECT_EQ(e.m_model->Cells(), painted);

        // to the far corner: three pages each way stop at 48
        for (int i = 0; i < 4; ++i) {
            PageOnBar(e, d, IDC_HSCROLL);
            PageOnBar(e, d, IDC_VSCROLL);
        }
        ASSERT_EQ(e.m_scrollX, 48);
        ASSERT_EQ(e.m_scrollY, 48);
        ChooseTool(e, d, 2);
        EXPECT_TRUE(e.Get<Gui::Button>(IDC_CUSTOMTOOL).IsEnabled());
        EXPECT_EQ(e.SmartRecordNumber(), 2 * t + 3);
        MouseDown(d, CellPoint(e, 63, 63));
        MouseMove(d, CellPoint(e, 60, 61), MK_LBUTTON);
        MouseUp(d, CellPoint(e, 60, 61));
        // The rectangle is four columns by three rows. Its inner cells, such as 62, 62, take the
        // middle entry 0x34, which the right click further down relies on.
        Maps::ApplySmartTool(painted, 64, 64, {60, 61, 63, 63}, record);
        EXPECT_EQ(e.m_model->Cells(), painted);
        EXPECT_EQ(at(63, 63), 0x38); // the edge and the corner as at column and row 0
        EXPECT_EQ(at(63, 62), 0x35);

        // a right click picks the cell's tile; the smart tool gives way to the rectangle
        MouseClick(d, CellPoint(e, 62, 62), Button::Right);
        EXPECT_EQ(e.m_curTile, 0x34);
        EXPECT_EQ(e.m_tool, 1);
        EXPECT_FALSE(e.Get<Gui::Button>(IDC_CUSTOMTOOL).IsEnabled());
        Click(d, IDC_FINDKAB); // the painted map as it will be stored
        // The count of free bytes is taken before the save and must be the same after it, which
        // shows that the save packs the map to the size foreseen.
        const int kab = e.m_kab;
        Click(d, IDC_SAVE);
        EXPECT_TRUE(Prompts().MessageTexts().empty());
        EXPECT_EQ(e.m_kab, kab);
        Click(d, IDOK);
    });
    const auto after = MapsFixture::ReadMaps(project->WorkRomPath, project->ValuesPath);
    EXPECT_TRUE(after.standardReports.empty());
    ASSERT_EQ(after.standard.size(), before.standard.size());
    EXPECT_EQ(after.standard[3].grid, Bytes(painted.begin(), painted.end()));
    // The maps are stored one after another. If map 3 grows by 5 bytes, the free space falls by 5
    // and the pointers of the later maps rise by 5, while those of maps 0 to 2 stay.
    const int d = after.standard[3].size - before.standard[3].size;
    EXPECT_EQ(after.standardKab, before.standardKab - d);
    for (std::size_t m = 0; m < after.standard.size(); ++m) {
        if (m == 3)
            continue;
        SCOPED_TRACE("map " + std::to_string(m));
        EXPECT_EQ(after.standard[m].grid, before.standard[m].grid);
        EXPECT_EQ(after.standard[m].pointer, before.standard[m].pointer + (m > 3 ? d : 0));
    }
}

TEST_F(StandardMapsEditor, APaintedMapThatDoesNotFitIsRefusedWithNothingWrittenAndTheMapChangeAsks)
{
    const auto& last = MapsFixture::Expect().standard.back();
    const int end = last.offset + last.size; // no free byte behind the last map, only the gap before a bank
    Open(false, [&](const std::string& values) {
        ASSERT_TRUE(Ini::WriteString(values, "MAP_END", "value", Types::int_to_hex(end)));
    });
    // A snapshot of the project folder, taken after MAP_END was changed, so a refused save can be
    // shown to have left the files alone.
    const auto before = OverworldTest::Files(folder);
    const int lastMap = static_cast<int>(MapsFixture::Expect().standard.size()) - 1;
    const std::string refusedTail =
        "The last 1 bytes of the map area are in use; map " + std::to_string(lastMap) + " cannot grow into them.";
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        ClickMap(d, lastMap);
        ASSERT_EQ(e.GetCurrentMap(), lastMap);
        // a tile inside a run of another splits it: a byte more, which the bank's gap would hold
        int cx = -1, cy = 0;
        for (int y = 0; y < 16 && cx < 0; ++y)
            for (int x = 1; x < 15 && cx < 0; ++x) {
                // The cell needs two equal neighbours on its left and right, so that changing it
                // leaves runs on both sides. In column 1 the second left neighbour does not exist
                // and is not asked for.
                const int here = e.m_model->Tile(x, y);
                if (here != 0x7F && e.m_model->Tile(x - 1, y) == here && e.m_model->Tile(x + 1, y) == here &&
                    (x < 2 || e.m_model->Tile(x - 2, y) == here) && e.m_model->Tile(x + 2, y) == here) {
                    cx = x;
                    cy = y;
                }
            }
        ASSERT_GE(cx, 0) << "no run in the first view";
        const int tile = e.m_model->Tile(cx, cy) == 1 ? 2 : 1;
        MouseClick(d, TilePoint(e, tile));
        MouseClick(d, CellPoint(e, cx, cy));
        ASSERT_TRUE(e.m_model->Painted());
        Click(d, IDC_FINDKAB);
        // The free space alone would allow the map. The refusal that follows comes from the tail,
        // not from the count.
        EXPECT_GE(e.m_kab, 0);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_SAVE);
        ASSERT_EQ(Prompts().MessageTexts().size(), 1u);
        // A result of 0 from rfind with position 0 means that the message begins with this text;
        // what follows it is left open.
        EXPECT_EQ(Prompts().MessageTexts().back().rfind("Unable to save ROM:\n" + refusedTail, 0), 0u)
            << Prompts().MessageTexts().back();
        EXPECT_EQ(OverworldTest::Files(folder), before);
        // the question names that failure in place of its space line
        Prompts().AnswerMessageBox(IDNO);
        ClickMap(d, 0);
        ASSERT_EQ(Prompts().MessageTexts().size(), 2u);
        EXPECT_EQ(Prompts().MessageTexts().back().rfind("WARNING!!!\n" + refusedTail, 0), 0u);
        EXPECT_EQ(e.GetCurrentMap(), lastMap);

        // a checkerboard over the view: more than the gap holds
        MouseClick(d, TilePoint(e, 0x7E));
        // Diagonals from the even cells of the top and left edges cover the cells where x - y is
        // even, 128 of the view's 256. A 0x7E in every second cell breaks up the runs and makes
        // the packed map longer.
        for (int k = 0; k < 16; k += 2)
            for (const bool down : {false, true}) {
                const int x0 = down ? 0 : k, y0 = down ? k : 0;
                MouseDown(d, CellPoint(e, x0, y0));
                for (int i = 1; x0 + i < 16 && y0 + i < 16; ++i)
                    MouseMove(d, CellPoint(e, x0 + i, y0 + i), MK_LBUTTON);
                MouseUp(d, CellPoint(e, x0, y0));
            }
        Click(d, IDC_FINDKAB);
        EXPECT_LT(e.m_kab, 0);
        Prompts().AnswerMessageBox(IDOK);
        Click(d, IDC_SAVE);
        ASSERT_EQ(Prompts().MessageTexts().size(), 3u);
        EXPECT_EQ(Prompts().MessageTexts().back(), "Unable to save ROM:\nNot enough KAB to store map data.");
        EXPECT_EQ(OverworldTest::Files(folder), before);

        // the map change asks; No keeps the painted map on show, and a hand-over with it
        e.m_switch = true;
        Prompts().AnswerMessageBox(IDNO);
        ClickMap(d, 0);
        ASSERT_EQ(Prompts().MessageTexts().size(), 4u);
        EXPECT_EQ(Prompts().MessageTexts().back(),
                  "WARNING!!!\nNot enough KAB to compress map.\nIf you continue, changes you made to this map will NOT "
                  "be saved.\nAre you sure you want to continue?");
        EXPECT_EQ(e.GetCurrentMap(), lastMap);
        // The click was on map 0 in the list, so after a No the selection has to be back on the
        // map still shown.
        EXPECT_EQ(e.Get<Gui::ListBox>(IDC_MAPLIST).GetCurSel(), lastMap);
        EXPECT_TRUE(e.m_model->Painted());
        // The flag was set by hand above as if a hand-over were under way; staying on the map has
        // to call that off.
        EXPECT_FALSE(e.m_switch);
        // Yes drops it, writing nothing of it
        Prompts().AnswerMessageBox(IDYES);
        ClickMap(d, 0);
        EXPECT_EQ(e.GetCurrentMap(), 0);
        // OK stores whatever is still changed. The files stay the same afterwards, so nothing of
        // the dropped painting was kept.
        Click(d, IDOK);
    });
    EXPECT_EQ(OverworldTest::Files(folder), before);
}

TEST_F(StandardMapsEditor, ARightDragMovesTheFirstSpriteOfTheCellAlsoWhenItsRoomIsNotShown)
{
    Open();
    int slot = -1, x = 0, y = 0, spriteRecord = 0;
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        const auto& sprites = e.m_model->Sprites();
        // Takes a sprite that can move one cell right and down within the same page of the view:
        // at x = 15 the target column 16 would lie outside it. The map's last row and column are
        // left out as well.
        for (std::size_t k = 0; k < sprites.size() && slot < 0; ++k)
            if (sprites[k].id != 0 && sprites[k].x < 63 && sprites[k].y < 63 && sprites[k].x % 16 != 15 &&
                sprites[k].y % 16 != 15)
                slot = static_cast<int>(k);
        ASSERT_GE(slot, 0) << "no sprite to drag";
        x = sprites[static_cast<std::size_t>(slot)].x;
        y = sprites[static_cast<std::size_t>(slot)].y;
        ScrollToShow(e, d, x, y);
        spriteRecord = e.m_values.sprites + 3 * slot;
        // The drag takes the first sprite in the cell, so a lower slot on the same cell would move
        // instead of the chosen one.
        for (std::size_t k = 0; k < sprites.size(); ++k)
            if (sprites[k].x == x && sprites[k].y == y && sprites[k].id != 0) {
                ASSERT_GE(static_cast<int>(k), slot);
            }
        Click(d, IDC_SHOWROOMS); // the demo's sprites stand outside: not drawn now
        MouseDown(d, CellPoint(e, x, y), Button::Right);
        // A sprite drag is held as slot + 2, so slot 0 gives 2; 0 means that no drag is going on.
        EXPECT_EQ(e.m_mouseMode, slot + 2);
        EXPECT_EQ(e.m_curTile, e.m_model->Tile(x, y));
        MouseMove(d, CellPoint(e, x + 1, y), MK_RBUTTON);
        MouseMove(d, CellPoint(e, x + 1, y + 1), MK_RBUTTON);
        MouseUp(d, CellPoint(e, x + 1, y + 1), Button::Right);
        MouseMove(d, CellPoint(e, x + 3, y + 1)); // no button: the sprite stays
        EXPECT_EQ(e.m_mouseMode, 0);
        EXPECT_EQ(sprites[static_cast<std::size_t>(slot)].x, x + 1);
        EXPECT_EQ(sprites[static_cast<std::size_t>(slot)].y, y + 1);
        EXPECT_EQ(e.Get<Gui::Static>(IDC_LASTCLICK).GetText(), MapView::CellText(x + 1, y + 1));
        Click(d, IDOK);
    });
    const Bytes rom = WorkRom();
    const int record = spriteRecord;
    // The low six bits hold x and the upper two are flags that a move must keep: 0x94 with x = 20
    // becomes 0x95.
    EXPECT_EQ(rom[static_cast<std::size_t>(record + 1)],
              (original[static_cast<std::size_t>(record + 1)] & 0xC0) | (x + 1));
    EXPECT_EQ(rom[static_cast<std::size_t>(record + 2)], y + 1);
    for (std::size_t i = 0; i < rom.size(); ++i)
        if (i != static_cast<std::size_t>(record + 1) && i != static_cast<std::size_t>(record + 2)) {
            ASSERT_EQ(rom[i], original[i]) << i;
        }
}

TEST_F(StandardMapsEditor, ASharedColourClickSetsNinePlacesAndTheSpriteColoursZeroAreNotEdited)
{
    Open();
    int record = 0;
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        record = e.m_values.mapPalette;
        // Cancel changes and rebuilds nothing
        *e.m_proj->MapTileImageLists[0] = Sentinel();
        // List 0 holds map 0's tiles as seen from outside. It was filled with flat colours above,
        // so a rebuild after Cancel would show in the pixel read next.
        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) { Click(picker, IDCANCEL); });
        MouseClick(d, PalettePoint(e, 1, 1, 8));
        EXPECT_EQ(e.m_proj->MapTileImageLists[0]->Image(3).GetPixel(0, 0), Gfx::Rgb(1, 2, 3));

        // the sprites' colours 0 open nothing (an unanswered picker would fail the test)
        MouseClick(d, PalettePoint(e, 2, 0, 0));
        MouseClick(d, PalettePoint(e, 2, 0, 4));

        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) {
            MouseClick(picker, QPoint(12 + 13 * 16 + 8, 40 + 2 * 16 + 8)); // colour 0x2D
        });
        MouseClick(d, PalettePoint(e, 1, 1, 8)); // "In Room" group 2's colour 0
        const auto& palette = e.m_model->Palette();
        for (int j : {0, 4, 8, 12, 16, 20, 24, 28, 40})
            EXPECT_EQ(palette[static_cast<std::size_t>(j)], 0x2D) << j;
        EXPECT_EQ(e.m_proj->MapTileImageLists[0]->Image(3),
                  Maps::StandardTileImage(*e.m_proj, e.m_values, palette, 0, e.m_model->Tileset(), 3));
        EXPECT_EQ(e.Picture().GetPixel(e.PaletteAreaRect(1).left() + 3, e.PaletteAreaRect(1).top() + 3),
                  e.m_proj->Palettes[0][0x2D]);

        // one sprite colour
        ui.ui.Drive(IDD_NESPALETTE, [](Gui::Dialog& picker) { MouseClick(picker, QPoint(12 + 8, 40 + 8)); });
        MouseClick(d, PalettePoint(e, 2, 0, 5));
        EXPECT_EQ(palette[37], 0x00);
        Click(d, IDOK);
    });
    const Bytes rom = WorkRom();
    for (int k = 0; k < 48; ++k) {
        const auto at = static_cast<std::size_t>(record + k);
        // The ROM orders the 48 colours differently from the model: the model's 40 is byte 16
        // here, and the sprite colour changed at 37 is byte 29. The shared colour therefore lands
        // in 0, 4, 8, 12, 16, 32, 36, 40 and 44.
        const bool shared = k == 16 || (k < 16 && k % 4 == 0) || (k >= 32 && k % 4 == 0);
        EXPECT_EQ(rom[at], shared ? 0x2D : k == 29 ? 0x00 : original[at]) << k; // ROM 24 and 28 kept
    }
}

TEST_F(StandardMapsEditor, AMapShownAgainKeepsItsImagesAndATintRebuildsThem)
{
    Open();
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        ClickMap(d, 1);
        ASSERT_TRUE(e.m_proj->MapTilesBuilt[1]);
        *e.m_proj->MapTileImageLists[2] = Sentinel();
        // Going to map 0 and back must not build map 1's tiles again, as MapTilesBuilt already
        // marks them as built; the flat colours are still there.
        ClickMap(d, 0);
        ClickMap(d, 1);
        EXPECT_EQ(e.m_proj->MapTileImageLists[2]->Image(5).GetPixel(0, 0), Gfx::Rgb(1, 2, 5));

        // a tint by a right double click on the picker rebuilds the map's tiles from that palette
        const int t = e.m_model->Tileset();
        ui.ui.Drive(IDD_TINT, [](Gui::Dialog& tint) {
            Click(tint, IDC_TINT4);
            Click(tint, IDOK);
        });
        const QPoint at = TilePoint(e, 5);
        MouseDown(d, at, Button::Right);
        MouseUp(d, at, Button::Right);
        DoubleClick(d, at, Button::Right);
        MouseUp(d, at, Button::Right);
        // A row has 128 tiles and the first is the overworld's, so tileset t has row t + 1: tile 5
        // of tileset 0 is entry 133.
        EXPECT_EQ(e.m_proj->TintTiles[static_cast<std::size_t>(128 * (t + 1) + 5)], 4);
        EXPECT_EQ(e.m_proj->TintTiles[5], 0) << "the overworld's row stays";
        EXPECT_EQ(e.m_proj->MapTileImageLists[2]->Image(5),
                  Maps::StandardTileImage(*e.m_proj, e.m_values, e.m_model->Palette(), 0, t, 5));
        EXPECT_NE(e.m_proj->MapTileImageLists[2]->Image(5).GetPixel(0, 0), Gfx::Rgb(1, 2, 5));
        Click(d, IDCANCEL);
    });
}

TEST_F(StandardMapsEditor, TheTileEditorCustomizeToolAndEditMapmanOpenOnTheMapsRecords)
{
    Open();
    RunMaps([&](CMaps& e, Gui::Dialog& d) {
        const int m = e.GetCurrentMap();
        const int t = e.m_model->Tileset();
        const int tile = 6;
        MouseClick(d, TilePoint(e, tile));
        *e.m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m)] = Sentinel();
        // Opened by the double click below. The cast counts on IDD_TILEEDIT belonging to
        // CTileEdit, and the fields are read while the editor is open. The tileset number is one
        // up from the map's, as with the tint rows.
        ui.ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& editor) {
            auto& te = static_cast<CTileEdit&>(editor);
            EXPECT_EQ(te.invoker, 2);
            EXPECT_EQ(te.tileset, t + 1);
            EXPECT_EQ(te.tile, tile);
            Click(editor, IDCANCEL);
        });
        DoubleClick(d, TilePoint(e, tile));
        MouseUp(d, TilePoint(e, tile));
        EXPECT_EQ(e.m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m)]->Image(0).GetPixel(0, 0),
                  Gfx::Rgb(1, 2, 0))
            << "Cancel rebuilds nothing";
        // The second visit clicks into the edit grid and accepts, which has to rebuild the tile
        // images where Cancel did not.
        ui.ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& editor) {
            MouseClick(editor, QPoint(CTileEdit::kEditGrid.left + 8, CTileEdit::kEditGrid.top + 8));
            Click(editor, IDOK);
        });
        DoubleClick(d, TilePoint(e, tile));
        MouseUp(d, TilePoint(e, tile));
        EXPECT_TRUE(e.m_proj->MapTilesBuilt[static_cast<std::size_t>(m)]);
        EXPECT_EQ(e.m_proj->MapTileImageLists[static_cast<std::size_t>(2 * m)]->Image(tile),
                  Maps::StandardTileImage(*e.m_proj, e.m_values, e.m_model->Palette(), 0, t, tile));

        // the second smart tool's record of this tileset: tool + 2t - 2
        ChooseTool(e, d, 3);
        // The tiles stand in rows of 16 from (75, 15), so the second row begins with 0x10, clicked
        // at (83, 39). Nine clicks in turn fill the nine entries.
        ui.ui.Drive(IDD_CUSTOMTOOL, [](Gui::Dialog& tool) {
            for (int k = 0; k < 9; ++k)
                MouseClick(tool, QPoint(75 + 16 * k + 8, 15 + 16 + 8)); // tiles 0x10..0x18
            Click(tool, IDOK);
        });
        Click(d, IDC_CUSTOMTOOL);
        // Tool 3 takes the record after that of tool 2: 2t + 4, or byte 36 for tileset 0.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(e.m_proj->SmartTools[static_cast<std::size_t>(9 * (6 + 2 * t - 2) + k)], 0x10 + k);

        // Edit Mapman: after the save, on the graphic shown and the map's sprite palettes
        Select(d, IDC_SPRITE_LIST, FirstSprite(e));
        const int graphic = e.Get<Gui::ComboBox>(IDC_SPRITEGRAPHIC).GetCurSel();
        ui.ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& editor) {
            auto& mm = static_cast<CMapman&>(editor);
            EXPECT_EQ(mm.invoker, 0);
            EXPECT_EQ(mm.graphicOffset, e.m_values.spriteGraphics + 256 * graphic);
            // A map's palette record is 48 bytes and the sprite colours begin at 24, so map 1
            // gives 72.
            EXPECT_EQ(mm.paletteSource, e.m_values.mapPalette + 48 * m + 24);
            Click(editor, IDCANCEL);
        });
        Click(d, IDC_EDITSPRITEGFX);
        EXPECT_TRUE(Prompts().MessageTexts().empty());
        Click(d, IDCANCEL);
    });
}

TEST_F(StandardMapsEditor, AHandOverOpensAtTheHistorysCellAndAGoToTheOverworldClosesAsDone)
{
    Open();
    // The history entry is map, column, row. The last argument of RunMaps, true, opens the editor
    // as a hand-over, and it then takes the map and cell from the current entry, here 3.
    project->CoordHistoryCurrent = 3;
    project->CoordHistory[3] = {2, 20, 60};
    EXPECT_EQ(RunMaps(
                  [&](CMaps& e, Gui::Dialog& d) {
                      (void)d;
                      EXPECT_EQ(e.GetCurrentMap(), 2);
                      EXPECT_EQ(e.GetLastClick(), (Maps::MapClick{20, 60}));
                      // The view starts eight cells before the clicked cell and stays within 0 to
                      // 48: 20 - 8 = 12, while 60 - 8 = 52 is cut to 48. For the second jump, 30 -
                      // 8 = 22 and 5 - 8 = -3 is raised to 0.
                      EXPECT_EQ(e.m_scrollX, 12);
                      EXPECT_EQ(e.m_scrollY, 48);
                      EXPECT_EQ(e.m_curTile, e.m_model->Tile(20, 60));
                      EXPECT_FALSE(e.m_switch);
                      // The label is hexadecimal: 20 is 14 and 60 is 3C.
                      EXPECT_EQ(e.Get<Gui::Static>(IDC_LASTCLICK).GetText(), "14,3C");
                      // another map: its cell, the view around it
                      e.GoToCoordinate(4, 30, 5);
                      EXPECT_EQ(e.GetCurrentMap(), 4);
                      EXPECT_EQ(e.m_scrollX, 22);
                      EXPECT_EQ(e.m_scrollY, 0);
                      EXPECT_EQ(e.m_curTile, e.m_model->Tile(30, 5));
                      EXPECT_FALSE(e.m_switch);
                      e.GoToCoordinate(255, 1, 1); // the overworld: saved and closed to hand over
                      // The flag stays set here, unlike after the moves above, because the
                      // hand-over is still to come. No button is clicked to close the dialog: the
                      // call ends it, and RunMaps reports IDOK.
                      EXPECT_TRUE(e.m_switch);
                  },
                  true),
              IDOK);
    EXPECT_TRUE(Prompts().MessageTexts().empty());
}

} // namespace
