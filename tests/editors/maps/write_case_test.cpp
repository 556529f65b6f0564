// The write cases of the fixture generator (tileedits.py) made through the backdrop, tile, battle
// sprite and map-man editors on both demo projects: the image, the working ROM, and the assembly
// sources rebuilt with ca65 and ld65 hold exactly the bytes it predicts.
#include "editors/maps/Backdrop.h"
#include "editors/maps/BattlePic.h"
#include "editors/maps/Mapman.h"
#include "editors/maps/TileEdit.h"

#include "core/asm_sourcemapping.h"
#include "core/ini_functions.h"
#include "core/io_process.h"
#include "dialog_fixture.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "project/GameSerializer.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tile_fixture.h"

#include <filesystem>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The tests take the user's actions and the predicted bytes from one EditCase. They compare the
// image in memory first and then what is on disk, which differs by kind of project.
class WriteCase : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    // The generator's own ROM file, the base for predicting files on disk. Rom is the image in
    // memory, which need not equal it before an edit.
    Bytes Game() const { return TestSupport::ReadBytes(DialogTest::Demos() + "/game.nes"); }

    // Draws one stroke: press on the first square, drag through the rest, release on the last. A
    // square is (row, column), so second gives x: (2, 3) is left + 53 and top + 37.
    static void Paint(Gui::Dialog& d, const Gfx::Rect& grid, const std::vector<std::pair<int, int>>& squares,
                      Button button)
    {
        // A case may have no squares for a button, and squares[0] and back() need at least one.
        if (squares.empty())
            return;
        auto at = [&](std::pair<int, int> s) {
            return QPoint(grid.left + 16 * s.second + 5, grid.top + 16 * s.first + 5);
        };
        // A move carries the mask of the held button, so it has to match the button that was
        // pressed.
        const unsigned held = button == Button::Left ? MK_LBUTTON : MK_RBUTTON;
        MouseDown(d, at(squares[0]), button);
        for (std::size_t i = 1; i < squares.size(); ++i)
            MouseMove(d, at(squares[i]), held);
        MouseUp(d, at(squares.back()), button);
    }
};

TEST_P(WriteCase, BackdropEditsGiveThePredictedImage)
{
    Open(GetParam());
    const TileFixture::EditCase& c = TileFixture::Expect().edits.at("backdrop");
    const Bytes before = Rom();
    CBackdrop editor;
    editor.m_proj = &project;
    editor.m_backdrop = static_cast<std::uint8_t>(c.Int("backdrop"));
    ui.Drive(IDD_BACKDROPGRAPHIC, [&](Gui::Dialog& d) {
        const int picked = c.Int("picked");
        // The colour picker opens from inside this script, so its own script must be registered
        // before the double click below.
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) {
            // The low four bits choose the column and the high four the row. The high part is
            // already 16 times the row, so 0x27 is clicked at x = 12 + 112 + 4 and y = 40 + 32 +
            // 4.
            MouseClick(p, {12 + 16 * (picked & 15) + 4, 40 + (picked & 0xF0) + 4});
        });
        const QPoint swatch(165 + 16 * (c.Int("colour") - 1) + 4, 30);
        MouseClick(d, swatch);
        DoubleClick(d, swatch);
        MouseClick(d, {20 + 16 * c.Int("cell_column") + 4, 30});
        // The paint colour is chosen after the swatch was changed, since the earlier clicks left
        // another colour selected.
        MouseClick(d, {165 + 16 * (c.Int("paint_colour") - 1) + 4, 30});
        Paint(d, editor.m_canvas.editRect, c.Squares("squares"), Button::Left);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == c.Apply(before));
}

// Clicks a colour in one of the palette groups, then a quarter of the tile, then the pattern in
// the table. The caller paints afterwards, so the strokes go to that pattern in that colour.
void DriveTileEditor(Gui::Dialog& d, const TileFixture::EditCase& c, const Gfx::Rect& table)
{
    MouseClick(d, {35 + 16 * (c.Int("colour") - 1) + 4, 97 + 16 * c.Int("group") + 4});
    // Bit 0 of the quarter is the column and bit 1 the row, so quarter 2 is the lower left one.
    const int q = c.Int("quarter");
    MouseClick(d, {51 + 16 * (q & 1) + 4, 28 + 16 * (q >> 1) + 4});
    // The table has 16 patterns a row: pattern 0x2B is in column 11 of row 2.
    const int p = c.Int("pattern");
    MouseClick(d, {table.left + 16 * (p & 15) + 4, table.top + 16 * (p >> 4) + 4});
}

TEST_P(WriteCase, OverworldTileEditsReachTheWorkingRomOrTheRebuiltSources)
{
    Open(GetParam());
    const TileFixture::EditCase& c = TileFixture::Expect().edits.at("overworld");
    const Bytes before = Rom();
    // Four groups of four colours, each led by 0x0F. The case's group number picks the row of
    // swatches that DriveTileEditor clicks.
    std::uint8_t set[16] = {0x0F, 0x01, 0x02, 0x03, 0x0F, 0x11, 0x12, 0x13,
                            0x0F, 0x21, 0x22, 0x23, 0x0F, 0x31, 0x32, 0x33};
    CTileEdit editor;
    editor.m_proj = &project;
    editor.invoker = c.Int("invoker");
    editor.tileset = static_cast<std::uint8_t>(c.Int("tileset"));
    editor.tile = static_cast<std::uint8_t>(c.Int("tile"));
    editor.m_paletteSets[0] = set;
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        DriveTileEditor(d, c, editor.PatternTable());
        Paint(d, CTileEdit::kEditGrid, c.Squares("squares"), Button::Left);
        Paint(d, CTileEdit::kEditGrid, c.Squares("erased"), Button::Right);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == c.Apply(before));
    // Files are predicted from the generator's ROM, with the same changes that were applied to the
    // image above.
    const Bytes predicted = c.Apply(Game());
    if (!asmProject) {
        EXPECT_TRUE(TestSupport::ReadBytes(project.WorkRomPath) == predicted);
        return;
    }
    // Without the old build output, the comparison below can pass only on a ROM that this build
    // made.
    std::filesystem::remove(Path("asm/do1.nes"));
    ASSERT_EQ(Io::RunProgram(Path("asm"), "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    EXPECT_TRUE(File("asm/do1.nes") == predicted);
}

TEST_P(WriteCase, TilesetTileEditsReachTheWorkingRomOrWaitForTheCallersSave)
{
    Open(GetParam());
    const TileFixture::EditCase& c = TileFixture::Expect().edits.at("tileset");
    const Bytes before = Rom();
    // The two bank files before the edit. In an assembly project this editor must leave them
    // alone, although the image in memory has already changed.
    const Bytes bank0 = asmProject ? File("asm/bank_00.dat") : Bytes{};
    const Bytes bank3 = asmProject ? File("asm/bank_03.dat") : Bytes{};
    std::uint8_t standard[16] = {0x0F, 0x06, 0x07, 0x08, 0x0F, 0x16, 0x17, 0x18,
                                 0x0F, 0x26, 0x27, 0x28, 0x0F, 0x36, 0x37, 0x38};
    std::uint8_t rooms[16] = {0x0F, 0x01, 0x02, 0x03, 0x0F, 0x11, 0x12, 0x13,
                              0x0F, 0x21, 0x22, 0x23, 0x0F, 0x31, 0x32, 0x33};
    CTileEdit editor;
    editor.m_proj = &project;
    editor.invoker = c.Int("invoker");
    editor.tileset = static_cast<std::uint8_t>(c.Int("tileset"));
    editor.tile = static_cast<std::uint8_t>(c.Int("tile"));
    editor.m_paletteSets[0] = standard;
    // This case fills both palette sets, where the overworld case needs just the first.
    editor.m_paletteSets[1] = rooms;
    ui.Drive(IDD_TILEEDIT, [&](Gui::Dialog& d) {
        DriveTileEditor(d, c, editor.PatternTable());
        Paint(d, CTileEdit::kEditGrid, c.Squares("squares"), Button::Left);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == c.Apply(before));
    if (!asmProject) {
        EXPECT_TRUE(TestSupport::ReadBytes(project.WorkRomPath) == c.Apply(Game()));
        return;
    }
    EXPECT_EQ(File("asm/bank_00.dat"), bank0);
    EXPECT_EQ(File("asm/bank_03.dat"), bank3);
}

TEST_P(WriteCase, BattleSpriteEditsWithoutTheCallerReachTheImageAndTheRebuiltSources)
{
    Open(GetParam());
    const TileFixture::EditCase& c = TileFixture::Expect().edits.at("battlepic");
    if (asmProject) {
        // The image as the editor's own load leaves it: its two tables and the palettes from the sources.
        auto label = [&](const char* name, const char* value) {
            // Ties a label in the source to the image offset stored under a key of the values
            // file, which is where LoadInline puts the bytes.
            return asm_sourcemapping{
                asm_sourcetype::label, name, {static_cast<std::uint32_t>(Ini::ReadHex(project.ValuesPath, value))}, {}};
        };
        GameSerializer serializer(project);
        serializer.LoadInline("bank_0C.asm", {label("lut_InBattleCharPaletteAssign", "CHARBATTLEPALETTE_ASSIGNMENT1")});
        serializer.LoadInline("bank_0F.asm", {label("lut_BattleSpritePalettes", "CHARBATTLEPALETTE_OFFSET"),
                                              label("lutClassBatSprPalette", "CHARBATTLEPALETTE_ASSIGNMENT2")});
    }
    // Taken after the tables were loaded from the sources. A copy taken earlier could lack those
    // bytes, and the final comparison would then count the editor's load as part of the edit.
    const Bytes before = Rom();
    const Bytes work = TestSupport::ReadBytes(project.WorkRomPath);
    CBattlePic editor;
    editor.m_proj = &project;
    editor.classIndex = c.Int("class_index");
    ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& d) {
        // The radio buttons' ids are listed in palette order, so the case's palette number, 0 to
        // 3, serves as the index.
        const int radios[4] = {IDC_PALETTE1, IDC_PALETTE2, IDC_PALETTE3, IDC_PALETTE4};
        Click(d, radios[c.Int("palette")]);
        const int picked = c.Int("picked");
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) {
            MouseClick(p, {12 + 16 * (picked & 15) + 4, 40 + (picked & 0xF0) + 4});
        });
        const QPoint swatch(162 + 16 * (c.Int("colour") - 1) + 4, 97);
        MouseClick(d, swatch);
        DoubleClick(d, swatch);
        MouseClick(d, {20 + 16 * c.Int("cell_column") + 4, 27 + 16 * c.Int("cell_row") + 4});
        MouseClick(d, {162 + 16 * (c.Int("paint_colour") - 1) + 4, 97});
        Paint(d, CBattlePic::kEditGrid, c.Squares("squares"), Button::Left);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == c.Apply(before));
    if (!asmProject) {
        EXPECT_TRUE(TestSupport::ReadBytes(project.WorkRomPath) == work) << "the caller writes the working ROM";
        return;
    }
    std::filesystem::remove(Path("asm/do1.nes"));
    ASSERT_EQ(Io::RunProgram(Path("asm"), "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    const Bytes built = File("asm/do1.nes");
    const Bytes predicted = c.Apply(Game());
    // Equal sizes must be known before the loop indexes both. The loop stops at the first
    // difference and names its offset, which a single comparison of the whole ROM could not do.
    ASSERT_EQ(built.size(), predicted.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        ASSERT_EQ(built[i], predicted[i]) << "at 0x" << std::hex << i;
}

TEST_P(WriteCase, MapManEditsFromTheStandardMapsEditorWriteBank00InAnAssemblyProject)
{
    Open(GetParam());
    const TileFixture::EditCase& c = TileFixture::Expect().edits.at("mapman");
    const Bytes before = Rom();
    const Bytes work = TestSupport::ReadBytes(project.WorkRomPath);
    CMapman editor;
    editor.m_proj = &project;
    editor.invoker = 0;
    // A sprite takes 256 bytes, or 16 tiles, so sprite 3 starts 768 bytes past the base.
    editor.graphicOffset =
        static_cast<int>(Ini::ReadHex(project.ValuesPath, "MAPMANGRAPHIC_OFFSET") + 256 * c.Int("sprite"));
    editor.paletteSource = c.Int("source");
    ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& d) {
        const int picked = c.Int("picked");
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) {
            MouseClick(p, {12 + 16 * (picked & 15) + 4, 40 + (picked & 0xF0) + 4});
        });
        // This swatch is in the lower row, at y = 48, while the painting colour below comes from
        // the upper row, at y = 30. One action changes a palette and the other selects a colour to
        // draw with.
        DoubleClick(d, {165 + 16 * (c.Int("colour") - 1) + 4, 44 + 4});
        MouseClick(d, {20 + 16 * c.Int("cell_column") + 4, 28 + 16 * c.Int("cell_row") + 4});
        MouseClick(d, {165 + 16 * (c.Int("paint_colour") - 1) + 4, 30});
        Paint(d, CMapman::kEditGrid, c.Squares("squares"), Button::Left);
        // The save happens while the dialog stays open, and the cancel after it must not take the
        // saved bytes back.
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_TRUE(Rom() == c.Apply(before));
    if (!asmProject) {
        EXPECT_TRUE(TestSupport::ReadBytes(project.WorkRomPath) == work) << "the caller writes the working ROM";
        return;
    }
    std::filesystem::remove(Path("asm/do1.nes"));
    ASSERT_EQ(Io::RunProgram(Path("asm"), "build.sh", "ca65 ld65 do1.nes 262160", 120000), 0);
    // The built ROM has its own prediction, mapman_files, because the bytes that reach the sources
    // are listed apart from those that change in the image.
    EXPECT_TRUE(File("asm/do1.nes") == TileFixture::Expect().edits.at("mapman_files").Apply(Game()));
}

std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    return row.param ? "Assembly" : "Rom";
}

// Every write case runs on both kinds of project, and the branches on asmProject choose what is
// checked on disk.
INSTANTIATE_TEST_SUITE_P(Demos, WriteCase, ::testing::Values(false, true), ProjectKind);

} // namespace
