// The backdrop and tile editors offscreen from their templates on both demo projects: their
// areas, painting through real mouse events, nested colour pickers, the bitmap commands, and
// which bytes and files a save changes.
#include "editors/maps/Backdrop.h"
#include "editors/maps/CanvasBitmap.h"
#include "editors/maps/CanvasBitmapCommands.h"
#include "editors/maps/TileEdit.h"

#include "core/ini_functions.h"
#include "core/io_process.h"
#include "dialog_fixture.h"
#include "platform/gfx/nes_tile.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tile_fixture.h"
#include "ui/file_prompts.h"

#include <QWidget>

#include <filesystem>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Pixel (row, column) of an edit grid at (left, top).
QPoint Square(const Gfx::Rect& grid, int row, int column)
{
    // Squares are 16 pixels wide and the 8 aims at the middle, so a rounding slip of a few pixels
    // still hits the intended square.
    return {grid.left + 16 * column + 8, grid.top + 16 * row + 8};
}

class TileEditors : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    // Returns a copy, so a test can keep the image from before an edit and compare it later.
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    std::int64_t Value(const char* name) const { return Ini::ReadHex(project.ValuesPath, name); }
    Gfx::Colorref Base(std::uint8_t b) const { return project.Palettes[0][CVarnholdProject::PaletteIndex(b)]; }
};

// ---- backdrop editor ------------------------------------------------------------------------

TEST_P(TileEditors, BackdropShowsTheGamesLayoutAndPaintsEveryCellOfAPattern)
{
    // Open loads the demo project that the parameter selects; offsets are read through Value only
    // after that, because they come from the project's own values file.
    Open(GetParam());
    const int b = 0;
    // Each backdrop owns 4 palette bytes and 2048 pattern bytes, that is 128 patterns of 16 bytes.
    const std::int64_t palette = Value("BATTLEBACKDROPPALETTE_OFFSET") + 4 * b;
    const std::int64_t patterns = Value("BATTLEPATTERNTABLE_OFFSET") + 2048 * b;
    // Colour 0 of the image is not 0x0F, so that the shown one and the stored one differ.
    project.SetRomByte(palette, 0x21);
    const Bytes before = Rom();
    const Bytes work = File(asmProject ? "asm/bank_07.dat" : "Demo.work.nes");
    CBackdrop editor;
    editor.m_proj = &project;
    editor.m_backdrop = static_cast<std::uint8_t>(b);
    // The script is handed over before DoModal and runs while the dialog is open. Checks on the
    // editor's canvas belong inside it, since loading happens in DoModal.
    ui.Drive(IDD_BACKDROPGRAPHIC, [&](Gui::Dialog& d) {
        ASSERT_NE(d.MenuBar(), nullptr);
        ExpectFramedByCaption(d, editor.m_canvas.arrangementRect, "Graphic");
        ExpectFramedByCaption(d, editor.m_canvas.editRect, "Closeup");
        ExpectFramedByCaption(d, {165, 26, 213, 58}, "Palette");
        EXPECT_EQ(editor.m_palette[0], 0x0F);
        // Pattern 1 of the table (the known tile of all 3) is canvas tile 0, in cell (0, 0) and (0, 6).
        EXPECT_EQ(Pixel(d, {21, 27}), Colour(Base(editor.m_palette[3])));
        EXPECT_EQ(Pixel(d, {20, 26}), QColor(255, 0, 0)) << "the selected pattern's frame";
        // Canvas tile 1 is the planes F0/CC: 3,3,1,1,2,2,0,0; its pixel 7 shows colour 0 as 0x0F.
        EXPECT_EQ(Pixel(d, {36 + 14, 26}), Colour(Base(0x0F)));
        // The pointer on cell (0, 2), then at client (20, 26): the first cell; the menu bar shifts nothing.
        MouseClick(d, {20 + 32 + 4, 30});
        EXPECT_EQ(editor.m_canvas.selectedTile, 2);
        MouseClick(d, {20, 26});
        EXPECT_EQ(editor.m_canvas.selectedTile, 0);
        // The click at x = 56 is 36 pixels into the arrangement, so 36 / 16 = column 2.
        MouseClick(d, {20 + 32 + 4, 30});  // pattern 2 again: painted in columns 2 and 4
        MouseClick(d, {165 + 16 + 3, 30}); // colour 2
        EXPECT_EQ(editor.m_canvas.currentColor, 2);
        MouseDown(d, Square(editor.m_canvas.editRect, 0, 0));
        MouseMove(d, Square(editor.m_canvas.editRect, 0, 1), MK_LBUTTON);
        // The button is still down here, so this move reaches the painting code with a point
        // outside the grid and must leave the two painted squares as the only change.
        MouseMove(d, {400, 10}, MK_LBUTTON); // leaves the dialog: nothing
        MouseUp(d, {400, 10});
        // Patterns are drawn at twice their size. x = 53 is pixel 0 of the cell in column 2, and x
        // = 86 is pixel 1 of the cell in column 4, so both painted pixels and both cells of the
        // pattern are covered.
        EXPECT_EQ(Pixel(d, {20 + 32 + 1, 27}), Colour(Base(editor.m_palette[2])));
        EXPECT_EQ(Pixel(d, {20 + 64 + 2, 27}), Colour(Base(editor.m_palette[2])));
        MouseClick(d, {5, 250}); // outside every area: nothing happens, no window move
        Shoot(d, "IDD_BACKDROPGRAPHIC", {editor.m_canvas.arrangementRect, editor.m_canvas.editRect, {165, 26, 213, 58}});
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(editor.m_saved);
    // Only pattern 2's row 0 changed, and colour 0 went back as the image held it.
    Bytes want = before;
    // The expected bytes are built apart from the editor: decode the old pattern, set the two
    // painted pixels to 2, encode it again. Canvas tile 2 is entry 3 of the table, because canvas
    // tile 0 is entry 1, hence the 3 * 16 = 48.
    std::array<std::uint8_t, 16> tile{};
    std::copy(before.begin() + patterns + 48, before.begin() + patterns + 64, tile.begin());
    Gfx::NesTileValues v = Gfx::DecodeNesTile(tile);
    v[0] = 2;
    v[1] = 2;
    const auto encoded = Gfx::EncodeNesTile(v);
    std::copy(encoded.begin(), encoded.end(), want.begin() + patterns + 48);
    EXPECT_TRUE(Rom() == want);
    // The dialog shows colour 0 as 0x0F, but OK must not store that display value over the 0x21
    // set above.
    EXPECT_EQ(project.GetRomByte(palette), 0x21);
    EXPECT_EQ(File(asmProject ? "asm/bank_07.dat" : "Demo.work.nes"), work) << "the caller writes the files";
}

TEST_P(TileEditors, BackdropSaveThenCancelKeepsTheChangesAndTheNestedPickerSetsAColour)
{
    Open(GetParam());
    const int b = 3;
    const std::int64_t palette = Value("BATTLEBACKDROPPALETTE_OFFSET") + 4 * b;
    CBackdrop editor;
    editor.m_proj = &project;
    editor.m_backdrop = static_cast<std::uint8_t>(b);
    ui.Drive(IDD_BACKDROPGRAPHIC, [&](Gui::Dialog& d) {
        // The picker's script is registered inside the outer one, before the double click that
        // opens the picker. The click lands in column 13 of row 2, and 2 * 16 + 13 = 45 = 0x2D.
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, {12 + 16 * 13 + 3, 40 + 32 + 3}); });
        // 35 pixels into the swatches is column 2, so this is colour 3, the entry m_palette[3] and
        // the byte at palette + 3.
        MouseClick(d, {165 + 32 + 3, 30});
        DoubleClick(d, {165 + 32 + 3, 30});
        EXPECT_EQ(editor.m_palette[3], 0x2D);
        EXPECT_EQ(Pixel(d, {165 + 32 + 3, 30}), Colour(Base(0x2D)));
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    // Cancel after a save still returns IDCANCEL, so m_saved is what tells the caller that the
    // project has changed.
    EXPECT_TRUE(editor.m_saved);
    EXPECT_EQ(project.GetRomByte(palette + 3), 0x2D);
}

TEST_P(TileEditors, BackdropBitmapCommandsPromptAndMoveThePictureOutAndBack)
{
    Open(GetParam());
    const Bytes before = Rom();
    const std::string path = scratch / "backdrop.bmp";
    CBackdrop editor;
    editor.m_proj = &project;
    editor.m_backdrop = 1;
    ui.Drive(IDD_BACKDROPGRAPHIC, [&](Gui::Dialog& d) {
        // Each answer is set before the menu command that asks for it, because the prompt is
        // answered while the command runs.
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        EXPECT_EQ(TestSupport::ReadBytes(path), CanvasBitmapBytes(editor.m_canvas, project, editor.m_palette));
        // A painted pixel comes back from the file.
        const std::uint8_t old = editor.m_pixels[0];
        // The right button paints 0 and the left then paints 1, so the pixel ends at 1 whatever it
        // held. The import below has to bring the old value back.
        MouseClick(d, Square(editor.m_canvas.editRect, 0, 0), Button::Right);
        MouseClick(d, {165 + 3, 30});
        MouseClick(d, Square(editor.m_canvas.editRect, 0, 0));
        EXPECT_EQ(editor.m_pixels[0], 1);
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_IMPORTBITMAP);
        EXPECT_EQ(editor.m_pixels[0], old);
        // A refused file changes nothing and says why.
        TestSupport::WriteBytes(scratch / "top.bmp", Bytes{'B', 'A', 0, 0});
        ui.Prompts().AnswerFile(scratch / "top.bmp");
        ui.Prompts().AnswerMessageBox(IDOK);
        Menu(d, ID_IMPORTBITMAP);
        ui.Prompts().CancelFile();
        Menu(d, ID_EXPORTBITMAP);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    // OK writes the canvas back, so an unchanged image shows two things: the import restored the
    // painted pixel, and the refused file left no trace.
    EXPECT_TRUE(Rom() == before);
    const auto& log = ui.Prompts().Log();
    // Four file prompts and one message box, in the order they appeared: export, import, refused
    // import, its message at index 3, and the cancelled export, which is logged as well.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_TRUE(log[0].save);
    EXPECT_EQ(log[0].filter, kCanvasBitmapFilter);
    EXPECT_EQ(log[0].filter, "16/256 Color Bitmaps (*.bmp)|*bmp|All Files (*.*)|*.*||");
    EXPECT_EQ(log[0].defaultExtension, "bmp");
    EXPECT_EQ(log[0].flags, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT);
    EXPECT_FALSE(log[1].save);
    EXPECT_EQ(log[1].flags, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT);
    EXPECT_EQ(log[1].defaultExtension, "bmp");
    EXPECT_EQ(log[3].text, "Not a valid bitmap.");
    // The bits 0xF0 of the flags hold the icon; masking them leaves the button choice out of the
    // comparison.
    EXPECT_EQ(log[3].flags & 0xF0u, MB_ICONERROR);
}

TEST_P(TileEditors, BackdropWithAnOffsetPastTheImageDoesNotStart)
{
    Open(GetParam());
    // The offset lies beyond the end of the demo image. It is written before DoModal, which looks
    // the offset up when it loads the data.
    Ini::WriteString(project.ValuesPath, "BATTLEPATTERNTABLE_OFFSET", "value", "0x7FFF0");
    const Bytes before = Rom();
    CBackdrop editor;
    editor.m_proj = &project;
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    // rfind with position 0 tests for a prefix, so the detail after the first line may vary.
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Failed to load game data:\n", 0), 0u);
    EXPECT_TRUE(Rom() == before);
}

// ---- tile editor ----------------------------------------------------------------------------

struct TileRun {
    int invoker = 1;
    std::uint8_t tileset = 0;
    std::uint8_t tile = 3;
};

class TileEditorRuns : public TileEditors {
protected:
    // The caller's palette sets: 16 bytes each, colour 0 of group 0 not 0x0F.
    std::array<std::uint8_t, 16> sets[2] = {
        {0x21, 0x01, 0x02, 0x03, 0x0F, 0x11, 0x12, 0x13, 0x0F, 0x21, 0x22, 0x23, 0x0F, 0x31, 0x32, 0x33},
        {0x0F, 0x06, 0x07, 0x08, 0x0F, 0x16, 0x17, 0x18, 0x0F, 0x26, 0x27, 0x28, 0x0F, 0x36, 0x37, 0x38}};
    // The editor receives pointers into the fixture's own arrays, which outlive every editor
    // declared in a test body. An edited palette set would therefore show up in sets.
    void Prepare(CTileEdit& e, const TileRun& r)
    {
        e.m_proj = &project;
        e.invoker = r.invoker;
        e.tileset = r.tileset;
        e.tile = r.tile;
        e.m_paletteSets[0] = sets[0].data();
        e.m_paletteSets[1] = sets[1].data();
    }
    std::int64_t PaletteByte(const TileRun& r)
    {
        return r.tileset ? Value("TILESETPALETTE_ASSIGNMENT") + 128 * (r.tileset - 1) + r.tile
                         : Value("OVERWORLDPALETTE_ASSIGNMENT") + r.tile;
    }
};

TEST_P(TileEditorRuns, AnUneditedOkKeepsEveryByteAndAPickedGroupWritesIt)
{
    Open(GetParam());
    const TileRun run{asmProject ? 2 : 1, 0, 3};
    // A palette byte holds the group four times, in 2 bits each, and 0x01 has group 1 in the
    // lowest pair alone. Writing group 1 afresh would give 0x55, so this value shows whether an
    // unedited OK rewrites the byte.
    project.SetRomByte(PaletteByte(run), 0x01);
    const Bytes before = Rom();
    const auto setsBefore = sets[0];
    CTileEdit editor;
    Prepare(editor, run);
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        EXPECT_EQ(editor.m_group, 1);
        EXPECT_EQ(d.Get<Gui::Control>(IDC_LARGE).IsVisible(), true);
        EXPECT_EQ(d.Get<Gui::Control>(IDC_SMALL).IsVisible(), false);
        EXPECT_EQ(d.Get<Gui::Button>(IDC_SHOWROOM).IsVisible(), false);
        ExpectFramed(d, CTileEdit::kLargeTable, IDC_LARGE, "pattern table");
        ExpectFramedByCaption(d, CTileEdit::kPreview, "Tile");
        ExpectFramedByCaption(d, {19, 97, 83, 177}, "Palettes");
        ExpectFramedByCaption(d, CTileEdit::kEditGrid, "Closeup");
        // The overworld's first pattern is all 0: colour 0 of the tile's group shows as 0x0F.
        EXPECT_EQ(Pixel(d, {253 + 1, 28 + 1}), Colour(Base(0x0F)));
        Shoot(d, "IDD_TILEEDIT_overworld",
              {CTileEdit::kLargeTable, CTileEdit::kEditGrid, CTileEdit::kPreview, {19, 97, 83, 177}});
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == before);
    EXPECT_EQ(sets[0], setsBefore);

    // A fresh editor on the same tile, so the group it starts with comes from the image and not
    // from the first run.
    CTileEdit again;
    Prepare(again, run);
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        MouseClick(d, {35 + 3, 97 + 32 + 3}); // group 2, colour 1
        EXPECT_EQ(again.m_group, 2);
        Click(d, IDOK);
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    // Group 2 in all four pairs is 2 * 0x55 = 0xAA.
    EXPECT_EQ(project.GetRomByte(PaletteByte(run)), 0xAA);
}

TEST_P(TileEditorRuns, PaintingAPatternChangesItsBytesAndAssigningOneChangesOnlyThisTile)
{
    Open(GetParam());
    const TileRun run{asmProject ? 2 : 1, 1, 9};
    // A tileset stores the pattern numbers by quarter, 128 tiles at a time, so quarter 1 of this
    // tile lies 128 bytes after quarter 0, and the next tile's quarter 1 at 129.
    const std::int64_t numbers = Value("TILESETPATTERNTABLE_ASSIGNMENT") + run.tile;
    const std::int64_t table = Value("TILESETPATTERNTABLE_OFFSET");
    const Bytes before = Rom();
    CTileEdit editor;
    Prepare(editor, run);
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        EXPECT_TRUE(d.Get<Gui::Control>(IDC_SMALL).IsVisible());
        EXPECT_FALSE(d.Get<Gui::Control>(IDC_LARGE).IsVisible());
        ExpectFramed(d, CTileEdit::kSmallTable, IDC_SMALL, "pattern table");
        // Quarter 1 takes pattern 4 (the checkers) from the table; then paint its pixel (0, 0).
        MouseClick(d, {51 + 16 + 3, 28 + 3});
        MouseClick(d, {253 + 4 * 16 + 3, 28 + 3});
        EXPECT_EQ(editor.m_patterns[1], 4);
        // Picking a swatch picks its row's group as well, so this click also sets the whole
        // palette byte to 0, which the expected image below has to include.
        MouseClick(d, {35 + 32 + 3, 97 + 3}); // colour 3 of group 0
        MouseClick(d, Square(CTileEdit::kEditGrid, 0, 0));
        // Switching the palette set is a matter of display: the comparison of the whole image at
        // the end finds no byte changed by it.
        Click(d, IDC_SHOWROOM);
        EXPECT_EQ(editor.SetInUse(), 1);
        Shoot(d, "IDD_TILEEDIT_tileset", {CTileEdit::kSmallTable, CTileEdit::kEditGrid});
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    Bytes want = before;
    want[static_cast<std::size_t>(numbers + 128)] = 4;
    // Checkers 1,2,1,2...: pixel (0, 0) becomes 3: plane 0 row 0 0xAA | 0x80, plane 1 row 0 0x55 | 0x80.
    want[static_cast<std::size_t>(table + 4 * 16 + 0)] = 0xAA;
    want[static_cast<std::size_t>(table + 4 * 16 + 8)] = 0xD5;
    want[static_cast<std::size_t>(PaletteByte(run))] = 0; // group 0 was picked
    // Single bytes are compared ahead of the whole image because the last check can only say that
    // something differs, not where.
    EXPECT_EQ(project.GetRomByte(table + 4 * 16), 0xAA);
    EXPECT_EQ(project.GetRomByte(table + 4 * 16 + 8), 0xD5);
    EXPECT_EQ(project.GetRomByte(numbers + 128), 4);
    EXPECT_EQ(project.GetRomByte(numbers + 129), before[static_cast<std::size_t>(numbers + 129)]) << "the next tile";
    EXPECT_TRUE(Rom() == want);
}

TEST_P(TileEditorRuns, APatternPastTheTilesetShowsEmptyAndTakesNoPaint)
{
    Open(GetParam());
    // The fixture counts tilesets from 0 and the editor from 1, hence the + 1 below. The clicks
    // further down are fixed on quarter 1, so the first entry has to be a quarter 1 case.
    const TileFixture::PastTable past = TileFixture::Expect().pastTable.at(0); // tileset 0, tile 5, quarter 1
    const TileRun run{asmProject ? 2 : 1, static_cast<std::uint8_t>(past.tileset + 1),
                      static_cast<std::uint8_t>(past.tile)};
    const Bytes before = Rom();
    CTileEdit editor;
    Prepare(editor, run);
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        EXPECT_EQ(editor.m_patterns[static_cast<std::size_t>(past.quarter)], past.pattern);
        // The background is sampled from an empty spot of the dialog, so the check does not depend
        // on a fixed window colour.
        const QColor background = Pixel(d, {240, 200});
        EXPECT_EQ(Pixel(d, {51 + 16 + 4, 28 + 4}), background) << "the quarter is empty";
        MouseClick(d, {51 + 16 + 3, 28 + 3});
        // The pattern can be selected although it lies past the table; it is the painting that has
        // to be refused.
        EXPECT_EQ(editor.m_canvas.selectedTile, past.pattern);
        MouseClick(d, Square(CTileEdit::kEditGrid, 2, 2));
        EXPECT_EQ(Pixel(d, Square(CTileEdit::kEditGrid, 2, 2)), background) << "an empty grid";
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == before) << "the stored numbers stay";
}

std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    return row.param ? "Assembly" : "Rom";
}

INSTANTIATE_TEST_SUITE_P(Demos, TileEditors, ::testing::Values(false, true), ProjectKind);
// Tests are registered by suite name, so the derived suite needs its own line here and does not
// run the tests of TileEditors a second time.
INSTANTIATE_TEST_SUITE_P(Demos, TileEditorRuns, ::testing::Values(false, true), ProjectKind);

// Which files a save writes, per project kind and mode.
class TileEditorFiles : public TileEditorRuns {};

TEST_F(TileEditorFiles, RomProjectSavesTheWholeWorkingRomInBothModes)
{
    Open(false);
    for (int invoker : {1, 2}) {
        SCOPED_TRACE(invoker);
        CTileEdit editor;
        Prepare(editor, {invoker, static_cast<std::uint8_t>(invoker == 2 ? 2 : 0), 7});
        ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
            MouseClick(d, Square(CTileEdit::kEditGrid, 7, 7));
            Click(d, IDC_SAVE);
            // Compared while the dialog is still open, so it is the save button that wrote the
            // file and not the closing of the dialog. The second pass also carries the first one's
            // edit, since both work on the same project.
            EXPECT_TRUE(TestSupport::ReadBytes(project.WorkRomPath) == Rom());
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(editor.DoModal(), IDCANCEL);
    }
}

TEST_F(TileEditorFiles, AssemblyProjectWritesTheOverworldBanksInMode1AndNothingInMode2)
{
    Open(true);
    const Bytes bank0 = File("asm/bank_00.dat"), bank2 = File("asm/bank_02.dat"), bank3 = File("asm/bank_03.dat");
    // The mode 2 editor runs first and its edit stays in the project's memory. That gives the
    // later checks on bank 3 their force: mode 1 must not write this edit out along with its own.
    CTileEdit standard;
    Prepare(standard, {2, 1, 7});
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        MouseClick(d, {35 + 3, 97 + 48 + 3});
        MouseClick(d, Square(CTileEdit::kEditGrid, 0, 0));
        Click(d, IDOK);
    });
    EXPECT_EQ(standard.DoModal(), IDOK);
    EXPECT_EQ(File("asm/bank_00.dat"), bank0);
    EXPECT_EQ(File("asm/bank_03.dat"), bank3) << "the standard maps editor's own save writes it";

    CTileEdit overworld;
    Prepare(overworld, {1, 0, 7});
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        MouseClick(d, {35 + 3, 97 + 32 + 3});
        MouseClick(d, Square(CTileEdit::kEditGrid, 0, 0));
        Click(d, IDOK);
    });
    EXPECT_EQ(overworld.DoModal(), IDOK);
    const Bytes rom = Rom();
    // Bank n starts at 0x10 + n * 0x4000, after the 16 header bytes: bank 0 is 0x10 to 0x4010 and
    // bank 2 is 0x8010 to 0xC010.
    EXPECT_TRUE(File("asm/bank_00.dat") == Bytes(rom.begin() + 0x10, rom.begin() + 0x4010));
    EXPECT_TRUE(File("asm/bank_02.dat") == Bytes(rom.begin() + 0x8010, rom.begin() + 0xC010));
    // The files must also differ from the old ones; equality with memory alone would hold if the
    // edit had changed nothing.
    EXPECT_NE(File("asm/bank_00.dat"), bank0);
    EXPECT_NE(File("asm/bank_02.dat"), bank2);
    EXPECT_EQ(File("asm/bank_03.dat"), bank3) << "mode 1 no longer touches the tileset bank";

    // The sources build with the real ca65 and ld65 into the game with exactly the two banks changed.
    Bytes predicted = TestSupport::ReadBytes(DialogTest::Demos() + "/game.nes");
    std::copy(rom.begin() + 0x10, rom.begin() + 0x4010, predicted.begin() + 0x10);
    std::copy(rom.begin() + 0x8010, rom.begin() + 0xC010, predicted.begin() + 0x8010);
    // An earlier output must not be taken for the result of this build.
    std::filesystem::remove(Path("asm/do1.nes"));
    ASSERT_EQ(Io::RunProgram(Path("asm"), "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    EXPECT_TRUE(File("asm/do1.nes") == predicted);
}

TEST_F(TileEditorFiles, AnotherInvokerInAnAssemblyProjectDoesNotStart)
{
    Open(true);
    CTileEdit editor;
    Prepare(editor, {3, 0, 3});
    // No dialog script is set, because the message box is all that appears before DoModal returns.
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    EXPECT_EQ(ui.Prompts().MessageTexts()[0],
              "Failed to load game data:\nUnknown invoker: should only be invoked to load either Overworld or Standard "
              "Map tile data.");
}

TEST_F(TileEditorFiles, NoInvokerShowsItsMessageAndLoadsNothing)
{
    Open(false);
    CTileEdit editor;
    Prepare(editor, {0, 0, 3});
    ui.Prompts().AnswerMessageBox(IDOK);
    // A missing invoker ends with IDCANCEL and its own text, unlike an unknown one, which ends
    // with IDABORT as a failed load.
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    ASSERT_EQ(ui.Prompts().Log().size(), 1u);
    EXPECT_EQ(ui.Prompts().Log()[0].text, "An invoker must be specified, either OverworldMap or Maps.");
    EXPECT_EQ(ui.Prompts().Log()[0].flags & 0xF0u, MB_ICONERROR);
}

} // namespace
