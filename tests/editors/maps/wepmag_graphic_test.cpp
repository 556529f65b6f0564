// The weapon and magic graphic editor offscreen from its template on both demo projects: its
// palette, which group box shows, painting through real mouse events, exactly which bytes a
// save stores, Cancel, the refused "none" graphic and the bitmap commands.
#include "editors/maps/WepMagGraphic.h"

#include "core/ini_functions.h"
#include "dialog_fixture.h"
#include "platform/gfx/nes_tile.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QWidget>

#include <cstdio>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The centre of a close-up square, which is 16 screen pixels wide for one tile pixel. Row 1,
// column 2 gives left + 40 and top + 24.
QPoint Square(const Gfx::Rect& grid, int row, int column)
{
    return {grid.left + 16 * column + 8, grid.top + 16 * row + 8};
}

// A point inside a tile's cell. Cells are 16 pixels apart, so row 1, column 3 gives left + 53 and
// top + 21.
QPoint Cell(const Gfx::Rect& arrangement, int row, int column)
{
    return {arrangement.left + 16 * column + 5, arrangement.top + 16 * row + 5};
}

// The tile's bytes with pixel (row, column) set to the value.
void SetPixel(Bytes& rom, std::int64_t tileOffset, int row, int column, int value)
{
    // The tile goes through decode, one changed value and encode, so its 63 other pixels keep
    // their values. The value index is 8 * row + column, for example 63 for (7, 7).
    std::array<std::uint8_t, 16> tile{};
    std::copy_n(rom.begin() + tileOffset, 16, tile.begin());
    Gfx::NesTileValues v = Gfx::DecodeNesTile(tile);
    v[static_cast<std::size_t>(8 * row + column)] = static_cast<std::uint8_t>(value);
    const auto encoded = Gfx::EncodeNesTile(v);
    std::copy(encoded.begin(), encoded.end(), rom.begin() + tileOffset);
}

// The bool parameter goes to Open: false opens the ROM demo and true the assembly demo. Each test
// builds its expected image from a copy taken before the editor runs.
class WepMagGraphic : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    // A graphic number is worth 64 bytes, or four tiles of 16. Number 14 starts 896 bytes past the
    // base, and a spell's eight tiles run on into number 15.
    std::int64_t Graphic(int index) const
    {
        return Ini::ReadHex(project.ValuesPath, "WEAPONMAGICGRAPHIC_OFFSET") + 64 * index;
    }
    // The screen colour of a NES colour byte, taken from the project's first palette, for
    // comparison with pixels read off the dialog.
    Gfx::Colorref Base(std::uint8_t b) const { return project.Palettes[0][CVarnholdProject::PaletteIndex(b)]; }
    std::string WorkFile() const { return asmProject ? "asm/bin/bank_09_gfxdata.bin" : "Demo.work.nes"; }
    // These fields must be set before DoModal, which loads the graphic from them.
    void Prepare(CWepMagGraphic& e, bool weapon, std::uint8_t index)
    {
        e.m_proj = &project;
        e.isWeapon = weapon ? 1 : 0;
        e.colorByte = 0x06;
        e.graphicIndex = index;
    }
};

// Colours 1 and 2 are the colour byte plus 0x20 and plus 0x10: 0x0C gives 0x2C and 0x1C. Colour 0
// stays 0x0F. Colour 3 is 0x30 for a spell and the byte itself for a weapon.
TEST(WepMagGraphicPalette, FollowsTheColourByteByKind)
{
    using P = std::array<std::uint8_t, 4>;
    EXPECT_EQ(CWepMagGraphic::GraphicPalette(0x06, false), (P{0x0F, 0x26, 0x16, 0x30}));
    EXPECT_EQ(CWepMagGraphic::GraphicPalette(0x06, true), (P{0x0F, 0x26, 0x16, 0x06}));
    EXPECT_EQ(CWepMagGraphic::GraphicPalette(0x00, true), (P{0x0F, 0x20, 0x10, 0x00}));
    EXPECT_EQ(CWepMagGraphic::GraphicPalette(0x0C, false), (P{0x0F, 0x2C, 0x1C, 0x30}));
}

TEST_P(WepMagGraphic, ASpellShowsTwoFramesAndStoresExactlyItsEightTiles)
{
    Open(GetParam());
    const int index = 14;
    Bytes want = Rom();
    const Bytes work = File(WorkFile());
    CWepMagGraphic editor;
    Prepare(editor, false, static_cast<std::uint8_t>(index));
    editor.title = "Graphic of FIRE";
    // Drive registers the script here, and it runs once DoModal below opens the dialog. The checks
    // after DoModal therefore see the finished edit.
    ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& d) {
        ASSERT_NE(d.MenuBar(), nullptr);
        EXPECT_EQ(d.Window()->windowTitle().toStdString(), "Graphic of FIRE");
        EXPECT_FALSE(d.Item(IDC_MAGIC)->isHidden());
        EXPECT_TRUE(d.Item(IDC_WEAPON)->isHidden());
        ExpectFramed(d, CWepMagGraphic::kSpellArrangement, IDC_MAGIC, "Magic");
        // The frame is 48 pixels wide and holds three swatches of 16 for colours 1 to 3, so colour
        // n is clicked at x = 20 + 16 * (n - 1) + 4.
        ExpectFramedByCaption(d, {20, 80, 68, 112}, "Palette");
        ExpectFramedByCaption(d, CWepMagGraphic::kEditGrid, "Close-up");
        // Cell (0, 2) is tile 4, the first tile of the next graphic number.
        MouseClick(d, Cell(CWepMagGraphic::kSpellArrangement, 0, 2));
        EXPECT_EQ(editor.m_canvas.selectedTile, 4);
        MouseClick(d, {20 + 32 + 4, 84}); // colour 3: 0x30 for a spell
        MouseClick(d, Square(CWepMagGraphic::kEditGrid, 1, 2));
        EXPECT_EQ(Pixel(d, Square(CWepMagGraphic::kEditGrid, 1, 2)), Colour(Base(0x30)));
        // Cell (1, 3) is tile 7, the last one.
        MouseClick(d, Cell(CWepMagGraphic::kSpellArrangement, 1, 3));
        EXPECT_EQ(editor.m_canvas.selectedTile, 7);
        MouseClick(d, {20 + 16 + 4, 84}); // colour 2
        MouseClick(d, Square(CWepMagGraphic::kEditGrid, 7, 7));
        // This reads the small picture, not the close-up. A cell shows each tile pixel as 2 by 2
        // screen pixels, so offset 14 in cell (1, 3) falls on pixel (7, 7), the one just painted.
        EXPECT_EQ(Pixel(d, {20 + 48 + 14, 25 + 16 + 14}), Colour(Base(0x16))) << "inside the red frame";
        Shoot(d, "IDD_WEPMAG_GRAPHIC_spell",
              {CWepMagGraphic::kSpellArrangement, CWepMagGraphic::kEditGrid, {20, 80, 68, 112}});
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    // The expected image gets two pixels, in tiles 4 and 7. The comparison covers the whole image,
    // so a write outside the spell's eight tiles fails as well.
    SetPixel(want, Graphic(index) + 16 * 4, 1, 2, 3);
    SetPixel(want, Graphic(index) + 16 * 7, 7, 7, 2);
    EXPECT_TRUE(Rom() == want);
    EXPECT_EQ(File(WorkFile()), work) << "the caller writes the files";
}

TEST_P(WepMagGraphic, AWeaponShowsFourTilesAndStoresOnlyThem)
{
    Open(GetParam());
    const int index = 3;
    Bytes want = Rom();
    CWepMagGraphic editor;
    Prepare(editor, true, static_cast<std::uint8_t>(index));
    ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.Window()->windowTitle().toStdString(), "Weapon/Magic Graphic Editor");
        EXPECT_TRUE(d.Item(IDC_MAGIC)->isHidden());
        EXPECT_FALSE(d.Item(IDC_WEAPON)->isHidden());
        ExpectFramed(d, CWepMagGraphic::kWeaponArrangement, IDC_WEAPON, "Wep");
        // Two columns of 16 pixels end at x = 52 and this click lands at 57, so the selection has
        // to stay on tile 0.
        MouseClick(d, {20 + 32 + 5, 30}); // right of the two columns: no cell
        EXPECT_EQ(editor.m_canvas.selectedTile, 0);
        MouseClick(d, Cell(CWepMagGraphic::kWeaponArrangement, 1, 1));
        EXPECT_EQ(editor.m_canvas.selectedTile, 3);
        MouseClick(d, {20 + 32 + 4, 84}); // colour 3: the colour byte itself for a weapon
        // A drag from one square to the next: the press paints (0, 0), and the move with the left
        // button held paints (0, 1).
        MouseDown(d, Square(CWepMagGraphic::kEditGrid, 0, 0));
        MouseMove(d, Square(CWepMagGraphic::kEditGrid, 0, 1), MK_LBUTTON);
        MouseUp(d, Square(CWepMagGraphic::kEditGrid, 0, 1));
        EXPECT_EQ(Pixel(d, Square(CWepMagGraphic::kEditGrid, 0, 1)), Colour(Base(0x06)));
        Shoot(d, "IDD_WEPMAG_GRAPHIC_weapon",
              {CWepMagGraphic::kWeaponArrangement, CWepMagGraphic::kEditGrid, {20, 80, 68, 112}});
        // Saving and then closing with IDOK stores the same tile twice, and the second store must
        // not change the result.
        Click(d, IDC_SAVE);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    // Tile 3 starts 48 bytes into the graphic. Both dragged squares hold value 3.
    SetPixel(want, Graphic(index) + 16 * 3, 0, 0, 3);
    SetPixel(want, Graphic(index) + 16 * 3, 0, 1, 3);
    EXPECT_TRUE(Rom() == want);
}

TEST_P(WepMagGraphic, CancelLeavesTheImageAndAnUneditedDoneKeepsEveryByte)
{
    Open(GetParam());
    const Bytes before = Rom();
    // Two ways to leave the image alone: painting with both buttons and then cancelling, and
    // closing with IDOK without an edit, where decoding and encoding must give back the same
    // bytes.
    for (const int end : {IDCANCEL, IDOK}) {
        CWepMagGraphic editor;
        Prepare(editor, false, 20);
        ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& d) {
            if (end == IDCANCEL) {
                MouseClick(d, Square(CWepMagGraphic::kEditGrid, 4, 4));
                MouseClick(d, Square(CWepMagGraphic::kEditGrid, 4, 5), Button::Right);
            }
            Click(d, end);
        });
        EXPECT_EQ(editor.DoModal(), end);
        EXPECT_TRUE(Rom() == before) << end;
    }
}

TEST_P(WepMagGraphic, TheNoneItemAndAGraphicPastTheImageDoNotStart)
{
    Open(GetParam());
    const Bytes before = Rom();
    {
        CWepMagGraphic editor;
        Prepare(editor, false, CWepMagGraphic::kNoGraphic);
        // No script is registered, because the dialog must not open. The answer has to be queued
        // before DoModal, which shows the message.
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(editor.DoModal(), IDABORT);
    }
    char past[32];
    // A spell is eight tiles of 16 bytes. Starting 100 bytes before the end, graphic 0 would run
    // 28 bytes past the image.
    std::snprintf(past, sizeof past, "0x%zX", project.ROM.size() - 100); // a spell needs 128 bytes
    Ini::WriteString(project.ValuesPath, "WEAPONMAGICGRAPHIC_OFFSET", "value", past);
    {
        CWepMagGraphic editor;
        Prepare(editor, false, 0);
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(editor.DoModal(), IDABORT);
    }
    const auto& texts = ui.Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Failed to load game data:\nNo graphic is selected.");
    // A result of 0 from rfind with start 0 means that the text begins with this prefix. The
    // reason after it is left open.
    EXPECT_EQ(texts[1].rfind("Failed to load game data:\n", 0), 0u);
    EXPECT_TRUE(Rom() == before);
}

TEST_P(WepMagGraphic, ExportThenImportGivesThePixelsBack)
{
    Open(GetParam());
    const std::string path = scratch / "spell.bmp";
    CWepMagGraphic editor;
    Prepare(editor, false, 16);
    ui.Drive(IDD_WEPMAG_GRAPHIC, [&](Gui::Dialog& d) {
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        // A copy of the pixels as they were exported, which the import must bring back.
        const auto pixels = editor.m_pixels;
        MouseClick(d, Cell(CWepMagGraphic::kSpellArrangement, 1, 2)); // tile 6
        // One square of each colour along the diagonal. The check after the loop makes sure that
        // the picture really changed, since otherwise an import that does nothing would pass.
        for (int colour = 1; colour <= 3; ++colour) {
            MouseClick(d, {20 + 16 * (colour - 1) + 4, 84});
            MouseClick(d, Square(CWepMagGraphic::kEditGrid, colour, colour));
        }
        EXPECT_NE(editor.m_pixels, pixels);
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_IMPORTBITMAP);
        EXPECT_EQ(editor.m_pixels, pixels);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

// The suffix googletest adds to each test's name for its parameter. It may hold letters, digits
// and underscores, so no spaces.
std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    return row.param ? "Assembly" : "Rom";
}

// Runs every TEST_P of this fixture twice, first on the ROM demo and then on the assembly demo.
INSTANTIATE_TEST_SUITE_P(Demos, WepMagGraphic, ::testing::Values(false, true), ProjectKind);

} // namespace
