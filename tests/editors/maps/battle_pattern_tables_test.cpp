// The battle pattern tables editor offscreen from its template on both demo projects: the normal
// picture, the fiends and Chaos with their cells past the tile buffer, the three modes, the
// backdrop switch, the palette rows, the Ctrl-click box and the bitmap commands.
#include "editors/maps/BattlePatternTables.h"

#include "core/ini_functions.h"
#include "dialog_fixture.h"
#include "editors/maps/CanvasBitmap.h"
#include "platform/gfx/nes_tile.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QWidget>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;
using Editor = CBattlePatternTables;

namespace {

// Each test opens a demo project, queues a script of clicks with ui.Drive and then calls DoModal,
// which runs the script against the real dialog. The coordinate helpers turn grid positions into
// client points, so the scripts speak of cells, tiles and swatches. Most checks end by comparing
// the whole ROM with a copy edited by hand, which catches a missing write as well as a stray one.
// Scripts and prompt answers must be queued before the action that opens their dialog.
QPoint Square(int row, int column)
{
    return {Editor::kEditGrid.left + 16 * column + 8, Editor::kEditGrid.top + 16 * row + 8};
}

QPoint Cell(int row, int column)
{
    return {Editor::kArrangementLeft + 16 * column + 5, Editor::kArrangementTop + 16 * row + 5};
}

// The low four bits give the column and the high bits the row, already times 16: tile 0x7E lies at
// column 14 and 112 pixels down, which is row 7.
QPoint Raw(int tile)
{
    return {Editor::kRawView.left + 16 * (tile & 15) + 5, Editor::kRawView.top + (tile & 0xF0) + 5};
}

// Colours count from 1 here, as the strip has no swatch for colour 0.
QPoint Swatch(int row, int colour)
{
    return {Editor::kSwatches.left + 16 * (colour - 1) + 5, Editor::kSwatches.top + 16 * row + 5};
}

// Column 13 and row 2 of a grid of 16-pixel squares, 3 pixels inside the square: colour 0x2D.
constexpr QPoint kPick2D{12 + 16 * 13 + 3, 40 + 32 + 3};
const std::vector<Gfx::Rect> kAreas = {{20, 27, 244, 219}, Editor::kRawView, Editor::kEditGrid, {91, 234, 155, 314}};

class PatternTables : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    std::int64_t Value(const char* name) const { return Ini::ReadHex(project.ValuesPath, name); }
    // Sets the editor's inputs and must run before DoModal. The pattern table is fixed at 2, which
    // PaintPixel relies on for its offset.
    void Prepare(Editor& e, int kind, int palette1 = 5, int palette2 = 9)
    {
        e.m_proj = &project;
        e.patternTable = 2;
        e.pictureKind = static_cast<std::uint8_t>(kind);
        e.palette1 = static_cast<std::uint8_t>(palette1);
        e.palette2 = static_cast<std::uint8_t>(palette2);
    }
    static bool Checked(Gui::Dialog& d, int id) { return d.Get<Gui::Button>(id).GetCheck() == BST_CHECKED; }
    // Applies one pixel edit to an expected ROM image, not to the project. A table takes 2048
    // bytes and a tile 16, so tile 0x57 of table 2 starts 4096 + 1392 = 5488 bytes after the
    // tables' base. Decoding and encoding the full tile leaves its other 63 pixels as they were.
    void PaintPixel(Bytes& rom, int tile, int row, int column, int value) const
    {
        const std::int64_t at = Value("BATTLEPATTERNTABLE_OFFSET") + 2048 * 2 + 16 * tile;
        std::array<std::uint8_t, 16> bytes{};
        std::copy_n(rom.begin() + at, 16, bytes.begin());
        auto v = Gfx::DecodeNesTile(bytes);
        v[static_cast<std::size_t>(8 * row + column)] = static_cast<std::uint8_t>(value);
        const auto encoded = Gfx::EncodeNesTile(v);
        std::copy(encoded.begin(), encoded.end(), rom.begin() + at);
    }
};

TEST_P(PatternTables, TheNormalPicturePaintsTilesAndExportsFourColours)
{
    Open(GetParam());
    // Taken before the dialog opens, so that the edits made below are the sole differences allowed
    // at the end.
    Bytes want = Rom();
    const std::string path = scratch / "normal.bmp";
    Editor editor;
    Prepare(editor, 0);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        ASSERT_NE(d.MenuBar(), nullptr);
        ExpectFramedByCaption(d, {20, 27, 244, 219}, "Graphics");
        ExpectFramedByCaption(d, Editor::kRawView, "Raw Pattern Tables");
        ExpectFramedByCaption(d, Editor::kEditGrid, "Close-up");
        EXPECT_TRUE(d.Item(IDC_REPALETTE)->isHidden());
        EXPECT_TRUE(d.Item(IDC_RESHAPE)->isHidden());
        EXPECT_TRUE(d.Item(IDC_PAL2)->isHidden());
        // The radio is hidden outside Re-palette mode but still carries the current row.
        EXPECT_TRUE(Checked(d, IDC_PAL2));
        EXPECT_EQ(editor.m_canvas.selectedTile, 0x12);
        // The normal picture is 12 by 10 cells, smaller than the 14 by 12 frame it is drawn in.
        EXPECT_EQ(editor.m_canvas.arrangementRect, (Gfx::Rect{20, 27, 20 + 16 * 12, 27 + 16 * 10}));
        // Columns 8 to 11 of rows 0 to 3 are empty: a click there selects nothing.
        MouseClick(d, Cell(2, 9));
        EXPECT_EQ(editor.m_canvas.selectedTile, 0x12);
        MouseClick(d, Cell(4, 7));
        EXPECT_EQ(editor.m_canvas.selectedTile, 0x57);
        // A swatch of row 2 picks its colour and the row.
        MouseClick(d, Swatch(2, 3));
        // The offset counts colours, four to a row, so row 2 starts at 8.
        EXPECT_EQ(editor.m_rowOffset, 8);
        EXPECT_TRUE(Checked(d, IDC_PAL3));
        // Paints with the colour picked last, 3, into tile 0x57; the expected image repeats this
        // below.
        MouseClick(d, Square(0, 1));
        // The raw view selects any tile, also one the picture does not show.
        MouseClick(d, Raw(0x7E));
        EXPECT_EQ(editor.m_canvas.selectedTile, 0x7E);
        // The right button paints colour 0, whatever swatch is chosen.
        MouseClick(d, Square(5, 5), Button::Right);
        // Ctrl-click: the pointer position, y from the swatch strip's top on a swatch.
        ui.Prompts().AnswerMessageBox(IDOK);
        // The message box opens during the click, so its answer has to be queued beforehand.
        MouseClick(d, {200, 250}, Button::Left, MK_CONTROL);
        ui.Prompts().AnswerMessageBox(IDOK);
        MouseClick(d, Swatch(1, 1), Button::Left, MK_CONTROL);
        // A Ctrl-click on a swatch still selects its row, and the export below uses that row.
        EXPECT_EQ(editor.m_rowOffset, 4);
        // Export in the current row's four colours.
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        EXPECT_EQ(editor.m_canvas.colorCount, 16);
        // The editor's own canvas stays at 16 colours. The expected file is built from a copy set
        // to 4, with the four entries of row 1, which start at index 4.
        sTileCanvas four = editor.m_canvas;
        four.colorCount = 4;
        EXPECT_EQ(TestSupport::ReadBytes(path),
                  CanvasBitmapBytes(four, project, std::span<const std::uint8_t>(editor.m_rows).subspan(4, 4)));
        Shoot(d, "IDD_BATTLEPATTERNTABLES_normal", kAreas);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    const auto& texts = ui.Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "200,250");
    // Row 1 begins 16 pixels below the strip's top and the click lands 5 further down, hence 21.
    EXPECT_EQ(texts[1], std::to_string(Swatch(1, 1).x()) + ",21");
    PaintPixel(want, 0x57, 0, 1, 3);
    PaintPixel(want, 0x7E, 5, 5, 0);
    EXPECT_TRUE(Rom() == want);
}

TEST_P(PatternTables, AFiendReadsItsTablesAShiftApartAndCellsPastTheBufferStayEmpty)
{
    Open(GetParam());
    const int fiend = 3;
    // Picture kinds 1 to 4 are the fiends, so kind 3 lies two shifts after the first table.
    const std::int64_t draw = Value("FIENDDRAW_TABLE") + 2 * Value("FIENDDRAW_SHIFT");
    // Ends as the last cell whose tile number is 128 or more but not 0xFF, or stays -1 if the
    // table has none.
    int wide = -1;
    for (int cell = 0; cell < 64; ++cell)
        if (project.GetRomByte(draw + cell) >= 128 && project.GetRomByte(draw + cell) != 0xFF)
            wide = cell;
    ASSERT_GE(wide, 0) << "the generator lists one such cell";
    const Bytes before = Rom();
    const std::string path = scratch / "fiend.bmp";
    Editor editor;
    Prepare(editor, fiend);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        // The arrangement points straight into project.ROM instead of copying it, so the ROM
        // buffer must not be reallocated while the dialog is open.
        EXPECT_EQ(editor.m_canvas.arrangement.data(), project.ROM.data() + draw);
        EXPECT_EQ(editor.m_canvas.columns, 8);
        EXPECT_FALSE(d.Item(IDC_RESHAPE)->isHidden());
        EXPECT_TRUE(d.Item(IDC_PAL1)->isHidden());
        const std::uint8_t selected = editor.m_canvas.selectedTile;
        MouseClick(d, Cell(wide / 8, wide % 8));
        EXPECT_EQ(editor.m_canvas.selectedTile, selected) << "the cell from 128 up picks nothing";
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        // Unlike the normal picture, a fiend is exported with the full set of palette rows.
        EXPECT_EQ(TestSupport::ReadBytes(path), CanvasBitmapBytes(editor.m_canvas, project, editor.m_rows));
        Click(d, IDC_REPALETTE);
        EXPECT_FALSE(d.Item(IDC_PAL1)->isHidden());
        Shoot(d, "IDD_BATTLEPATTERNTABLES_fiend", kAreas);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == before) << "an unedited Done stores what it loaded";
}

TEST_P(PatternTables, ChaosRePaletteGivesTheClickedBlockTheBorderPaletteOnStore)
{
    Open(GetParam());
    const std::int64_t attributes = Value("CHAOSPALETTE_TABLE");
    Bytes want = Rom();
    Editor editor;
    Prepare(editor, kBattlePictureChaos);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        EXPECT_EQ(editor.m_canvas.arrangementRect, (Gfx::Rect{20, 27, 244, 219}));
        Click(d, IDC_REPALETTE);
        EXPECT_TRUE(Checked(d, IDC_REPALETTE));
        MouseClick(d, Cell(5, 3));
        // Palettes go to blocks of 2 by 2 cells, so the click at row 5, column 3 selects the
        // block's top left cell: row 4, column 2, index 58.
        EXPECT_EQ(editor.m_canvas.selectedTile, 4 * 14 + 2);
        Click(d, IDC_PAL4);
        // The fourth radio stands for palette 3, and the four cells of the block, 58, 59, 72 and
        // 73, must take it together.
        for (const int cell : {4 * 14 + 2, 4 * 14 + 3, 5 * 14 + 2, 5 * 14 + 3})
            EXPECT_EQ(editor.m_cells[static_cast<std::size_t>(cell)], 3) << cell;
        Shoot(d, "IDD_BATTLEPATTERNTABLES_chaos_repalette", kAreas);
        // Re-shape clears Re-palette and hides the radios.
        Click(d, IDC_RESHAPE);
        EXPECT_FALSE(Checked(d, IDC_REPALETTE));
        EXPECT_TRUE(d.Item(IDC_PAL4)->isHidden());
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    // The four cells share one quadrant of the attribute bytes, so a single call describes the
    // change. Comparing the full ROM shows that the neighbouring quadrants were kept.
    SetAttributeQuadrant(std::span(want).subspan(static_cast<std::size_t>(attributes), 16), 3, 2, 3);
    EXPECT_TRUE(Rom() == want);
}

TEST_P(PatternTables, ChaosReShapeWritesAtOnceWrapsAfterTheLastCellAndCancelKeepsIt)
{
    Open(GetParam());
    const std::int64_t draw = Value("CHAOSDRAW_TABLE");
    Bytes want = Rom();
    Editor editor;
    Prepare(editor, kBattlePictureChaos);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        Click(d, IDC_RESHAPE);
        MouseClick(d, Cell(11, 13), Button::Right); // the last cell, 167
        // In Re-shape mode the selection is a cell index, not a tile number: 11 * 14 + 13 = 167.
        EXPECT_EQ(editor.m_canvas.selectedTile, 167);
        MouseClick(d, Raw(0x45));
        // The raw view click stores the tile in the ROM at once and moves the selection on; after
        // cell 167 it wraps to 0, so the next tile lands in the first cell.
        EXPECT_EQ(project.GetRomByte(draw + 167), 0x45);
        EXPECT_EQ(editor.m_canvas.selectedTile, 0);
        MouseClick(d, Raw(0x7F));
        EXPECT_EQ(editor.m_canvas.selectedTile, 1);
        Shoot(d, "IDD_BATTLEPATTERNTABLES_chaos_reshape", kAreas);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    // Both cells keep their new tiles although the dialog was cancelled, because Cancel does not
    // undo Re-shape writes.
    want[static_cast<std::size_t>(draw + 167)] = 0x45;
    want[static_cast<std::size_t>(draw)] = 0x7F;
    EXPECT_TRUE(Rom() == want);
}

TEST_P(PatternTables, TheBackdropSwitchWritesRowZeroBackAndOnePaletteTwiceChangesBothRows)
{
    Open(GetParam());
    const std::int64_t backdrops = Value("BATTLEBACKDROPPALETTE_OFFSET");
    const std::int64_t palettes = Value("BATTLEPALETTE_OFFSET");
    Bytes want = Rom();
    Editor editor;
    // The same battle palette is given twice, so rows 1 and 2 show one palette and must change
    // together.
    Prepare(editor, 1, 7, 7);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.Get<Gui::ComboBox>(IDC_BATTLEBACKDROP).GetCount(), 16);
        // Registered before the double-click, since the colour picker opens inside it.
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
        DoubleClick(d, Swatch(0, 2));
        EXPECT_EQ(editor.m_rows[2], 0x2D);
        Select(d, IDC_BATTLEBACKDROP, 3);
        // Changing the backdrop first stores the edited row 0 under the old selection, then loads
        // the new one. Backdrop 3 starts at 3 * 4 = 12, as the next check uses.
        EXPECT_EQ(project.GetRomByte(backdrops + 2), 0x2D) << "written at once";
        EXPECT_EQ(editor.m_rows[1], project.GetRomByte(backdrops + 12 + 1));
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
        DoubleClick(d, Swatch(2, 3));
        // The edited swatch is index 2 * 4 + 3 = 11; index 7 is the same colour in row 1 and has
        // to follow it.
        EXPECT_EQ(editor.m_rows[7], 0x2D);
        EXPECT_EQ(editor.m_rows[11], 0x2D);
        DoubleClick(d, Swatch(3, 1)); // the border row opens no picker
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    want[static_cast<std::size_t>(backdrops + 2)] = 0x2D;
    EXPECT_TRUE(Rom() == want) << "Cancel keeps the backdrop left, drops the battle palette";
    // Battle palette 7 lives in the editor's rows until Done, so cancelling must leave its fourth
    // colour in the ROM alone.
    EXPECT_NE(project.GetRomByte(palettes + 4 * 7 + 3), 0x2D);
}

TEST_P(PatternTables, EveryFiendAndChaosPaintsTheTileOfAClickedCellAndStoresOnlyIt)
{
    Open(GetParam());
    for (const int kind : {1, 2, 3, 4, kBattlePictureChaos}) {
        SCOPED_TRACE("picture kind " + std::to_string(kind));
        const auto layout = BattlePictureLayout(kind);
        const std::int64_t draw = kind == kBattlePictureChaos
                                      ? Value("CHAOSDRAW_TABLE")
                                      : FiendTableOffset(Value("FIENDDRAW_TABLE"), Value("FIENDDRAW_SHIFT"), kind);
        // Walks back from the last cell to one whose tile number is below 128, because higher ones
        // cannot be selected by a click. The loop has no lower bound and relies on the picture
        // having such a cell.
        int cell = layout.CellCount() - 1;
        while (project.GetRomByte(draw + cell) >= 128)
            --cell;
        const int tile = project.GetRomByte(draw + cell);
        // Taken afresh for each kind, as the project keeps the edits of the earlier passes.
        Bytes want = Rom();
        Editor editor;
        Prepare(editor, kind);
        ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
            MouseClick(d, Cell(cell / layout.columns, cell % layout.columns));
            EXPECT_EQ(editor.m_canvas.selectedTile, tile);
            // The swatch's row affects the display alone; the tile stores colour number 3,
            // whichever row is chosen.
            MouseClick(d, Swatch(1, 3));
            MouseClick(d, Square(6, 2));
            Click(d, IDOK);
        });
        EXPECT_EQ(editor.DoModal(), IDOK);
        PaintPixel(want, tile, 6, 2, 3);
        EXPECT_TRUE(Rom() == want);
    }
}

TEST_P(PatternTables, ExportThenImportGivesAFiendsPixelsBack)
{
    Open(GetParam());
    // Every cell in the backdrop's row, whose four colours appear in no other row.
    const int fiend = 2;
    const std::int64_t attributes = FiendTableOffset(Value("FIENDPALETTE_TABLE"), Value("FIENDDRAW_SHIFT"), fiend);
    for (int i = 0; i < 16; ++i)
        project.SetRomByte(attributes + i, 0);
    // Import has to turn colours back into palette entries, which works without doubt if they are
    // distinct: 0x11 to 0x14, 0x21 to 0x24 and 0x31 to 0x34. Palettes 5 and 9 are the defaults of
    // Prepare.
    for (int k = 0; k < 4; ++k) {
        project.SetRomByte(Value("BATTLEBACKDROPPALETTE_OFFSET") + k, static_cast<std::uint8_t>(0x11 + k));
        project.SetRomByte(Value("BATTLEPALETTE_OFFSET") + 4 * 5 + k, static_cast<std::uint8_t>(0x21 + k));
        project.SetRomByte(Value("BATTLEPALETTE_OFFSET") + 4 * 9 + k, static_cast<std::uint8_t>(0x31 + k));
    }
    const std::string path = scratch / "fiend.bmp";
    Editor editor;
    Prepare(editor, fiend);
    ui.Drive(IDD_BATTLEPATTERNTABLES, [&](Gui::Dialog& d) {
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        // A copy, not a reference, so the edits below cannot change it.
        const auto pixels = editor.m_pixels;
        int cell = 0;
        // A negative result means that the cell shows no tile, and painting needs one that does.
        while (CanvasCellTile(editor.m_canvas, cell) < 0)
            ++cell;
        MouseClick(d, Cell(cell / 8, cell % 8));
        for (int colour = 1; colour <= 3; ++colour) {
            MouseClick(d, Swatch(1, colour));
            MouseClick(d, Square(colour, colour));
        }
        // Proves that the strokes changed something; otherwise an import that did nothing would
        // pass.
        EXPECT_NE(editor.m_pixels, pixels);
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_IMPORTBITMAP);
        EXPECT_EQ(editor.m_canvas.colorCount, 16);
        EXPECT_EQ(editor.m_pixels, pixels);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    return row.param ? "Assembly" : "Rom";
}

// Runs each test twice, with false for the ROM demo and true for the assembly demo.
INSTANTIATE_TEST_SUITE_P(Demos, PatternTables, ::testing::Values(false, true), ProjectKind);

} // namespace
