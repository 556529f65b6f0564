// The map-man editor offscreen from its template on both demo projects: both palette sources,
// the halves in their palettes, double-clicks on either swatch row, exactly which bytes a save
// stores, which file it writes, the bitmap commands and a refused palette source.
#include "editors/maps/Mapman.h"

#include "core/ini_functions.h"
#include "dialog_fixture.h"
#include "editors/maps/CanvasBitmap.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/nes_tile.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "project/GameSerializer.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QWidget>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;

namespace {

QPoint Square(const Gfx::Rect& grid, int row, int column)
{
    // The close-up draws each pixel as a 16-pixel square, and + 8 aims at its middle. Row 2,
    // column 3 is (56, 40) from the grid's corner.
    return {grid.left + 16 * column + 8, grid.top + 16 * row + 8};
}

QPoint Cell(int row, int column)
{
    // The arrangement has two rows of eight tiles. Tiles are numbered by pose, four to each 2 by 2
    // block: tile = 4 * (column / 2) + 2 * row + column % 2. Row 1, column 4 gives 8 + 2 + 0 = 10,
    // tile 0A.
    return {CMapman::kArrangement.left + 16 * column + 5, CMapman::kArrangement.top + 16 * row + 5};
}

void SetPixel(Bytes& rom, std::int64_t tileOffset, int row, int column, int value)
{
    // A NES tile keeps the two bits of a pixel in separate planes 8 bytes apart, so the tile is
    // decoded, changed and encoded as a whole. The other 63 pixels keep their values.
    std::array<std::uint8_t, 16> tile{};
    std::copy_n(rom.begin() + tileOffset, 16, tile.begin());
    Gfx::NesTileValues v = Gfx::DecodeNesTile(tile);
    v[static_cast<std::size_t>(8 * row + column)] = static_cast<std::uint8_t>(value);
    const auto encoded = Gfx::EncodeNesTile(v);
    std::copy(encoded.begin(), encoded.end(), rom.begin() + tileOffset);
}

// The NES palette picker's square of colour 0x2D.
constexpr QPoint kPick2D{12 + 16 * 13 + 3, 40 + 32 + 3};

// The parameter tells which demo is opened, true for the assembly project. The tests build the
// expected image beside the editor and compare the whole of it, so a stray byte anywhere shows up.
class Mapman : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    std::int64_t Value(const char* name) const { return Ini::ReadHex(project.ValuesPath, name); }
    Gfx::Colorref Base(std::uint8_t b) const { return project.Palettes[0][CVarnholdProject::PaletteIndex(b)]; }
    std::string WorkFile() const { return asmProject ? "asm/bank_00.dat" : "Demo.work.nes"; }
    // Colours 1 to 3 of both palettes differ from each other and from 0x2D.
    void Distinct(std::int64_t at, std::initializer_list<std::int64_t> bytes)
    {
        // Counts up from 0x11, so the six offsets used below receive 0x11 to 0x16 in order. Only
        // the image in memory changes, not the files.
        std::uint8_t c = 0x11;
        for (const std::int64_t b : bytes)
            project.SetRomByte(at + b, c++);
    }
};

// A class draws colours 1, 3, 5 and 7 from the overworld palette shared by all classes, and
// colours 2 and 6 from two bytes of its own. Saving has to send each colour back to where it came
// from.
TEST_P(Mapman, AClassTakesTheSharedColoursAndItsOwnAndStoresThemApart)
{
    Open(GetParam());
    const int cls = 2;
    const std::int64_t overworld = Value("OVERWORLDPALETTE_OFFSET") + 16;
    // Each class has two palette bytes and 256 graphic bytes, which is 16 tiles of 16 bytes.
    const std::int64_t own = Value("MAPMANPALETTE_OFFSET") + 2 * cls;
    const std::int64_t graphic = Value("MAPMANGRAPHIC_OFFSET") + 256 * cls;
    Distinct(overworld, {1, 2, 3, 5, 6, 7});
    project.SetRomByte(own, 0x21);
    project.SetRomByte(own + 1, 0x22);
    Bytes want = Rom();
    const Bytes work = File(WorkFile());
    CMapman editor;
    editor.m_proj = &project;
    editor.invoker = 1;
    editor.graphicOffset = static_cast<int>(graphic);
    // A class is passed as its complement, a negative number, while a palette's offset in the
    // image is zero or more. Class 2 becomes -3 and class 0 becomes -1, so class 0 cannot be taken
    // for offset 0.
    editor.paletteSource = ~cls;
    ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& d) {
        ASSERT_NE(d.MenuBar(), nullptr);
        using P = std::array<std::uint8_t, 8>;
        // Entries 2 and 6 hold the class's 0x21 and 0x22 in place of the shared 0x12 and 0x15.
        // Entries 0 and 4 hold 64, outside the NES colours 0 to 63, and are not read from the
        // image.
        EXPECT_EQ(editor.m_palette, (P{64, 0x11, 0x21, 0x13, 64, 0x14, 0x22, 0x16}));
        ExpectFramedByCaption(d, CMapman::kArrangement, "Graphic");
        ExpectFramedByCaption(d, CMapman::kEditGrid, "Close-up");
        ExpectFramedByCaption(d, {165, 28, 213, 76}, "Palette");
        // Each swatch row starts at colour 1, so the second square is entry 2 in the upper row and
        // entry 6 in the lower.
        EXPECT_EQ(Pixel(d, {165 + 16 + 4, 28 + 4}), Colour(Base(0x21)));
        EXPECT_EQ(Pixel(d, {165 + 16 + 4, 44 + 4}), Colour(Base(0x22)));
        // Colour 1 of the upper palette (shared), colour 2 of the lower one from its first pixel row.
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
        MouseClick(d, {165 + 4, 30});
        DoubleClick(d, {165 + 4, 30});
        EXPECT_EQ(editor.m_palette[1], 0x2D);
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, {12 + 16 * 10 + 3, 40 + 3}); });
        MouseClick(d, {165 + 16 + 4, 44});
        DoubleClick(d, {165 + 16 + 4, 44});
        EXPECT_EQ(editor.m_palette[6], 0x0A);
        EXPECT_EQ(editor.m_palette[2], 0x21);
        // Tile 03 (lower right of pose 1) paints and shows in the lower palette, tile 05 in the upper.
        MouseClick(d, Cell(1, 1));
        EXPECT_EQ(editor.m_canvas.selectedTile, 3);
        MouseClick(d, {165 + 32 + 4, 30}); // colour 3, picked on the upper row
        MouseClick(d, Square(CMapman::kEditGrid, 2, 3));
        // A swatch click picks the colour number, not the row. Colour 3 shows as entry 7 (0x16) in
        // a lower tile, and the next click draws the same number as entry 3 (0x13) in an upper
        // one.
        EXPECT_EQ(Pixel(d, Square(CMapman::kEditGrid, 2, 3)), Colour(Base(0x16)));
        MouseClick(d, Cell(0, 3));
        EXPECT_EQ(editor.m_canvas.selectedTile, 5);
        MouseClick(d, Square(CMapman::kEditGrid, 0, 0));
        EXPECT_EQ(Pixel(d, Square(CMapman::kEditGrid, 0, 0)), Colour(Base(0x13)));
        Shoot(d, "IDD_MAPMAN_class", {CMapman::kArrangement, CMapman::kEditGrid, {165, 28, 213, 76}});
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    // Both pixels are stored as 3, though they looked different on screen: which palette applies
    // depends on the tile's place and is not part of its data.
    SetPixel(want, graphic + 16 * 3, 2, 3, 3);
    SetPixel(want, graphic + 16 * 5, 0, 0, 3);
    want[static_cast<std::size_t>(overworld + 1)] = 0x2D;
    want[static_cast<std::size_t>(own + 1)] = 0x0A;
    EXPECT_TRUE(Rom() == want) << "colours 0 and 4 stay as the image held them";
    EXPECT_EQ(File(WorkFile()), work) << "the classes editor writes the files";
}

TEST_P(Mapman, FromTheStandardMapsEditorOnlyColours1To3AreStoredAndAnAssemblySaveWritesBank00)
{
    Open(GetParam());
    const std::int64_t source = Value("MAPPALETTE_OFFSET") + 48 * 3 + 24;
    const std::int64_t graphic = Value("MAPMANGRAPHIC_OFFSET") + 256 * 5;
    Distinct(source, {1, 2, 3, 5, 6, 7});
    project.SetRomByte(source, 0x0F);
    project.SetRomByte(source + 4, 0x30);
    // Without this the reload would bring back the file's old palette and lose the bytes set
    // above.
    if (asmProject) // the standard maps editor saves its own data first; the editor loads its bank again
        GameSerializer(project).SaveAsmBin("bank_00.dat", static_cast<int>(Value("BANK00_OFFSET")));
    Bytes want = Rom();
    const Bytes bank00 = File("asm/bank_00.dat");
    const Bytes work = File(asmProject ? "asm/bank_02.dat" : "Demo.work.nes");
    CMapman editor;
    editor.m_proj = &project;
    editor.invoker = 0;
    editor.graphicOffset = static_cast<int>(graphic);
    editor.paletteSource = static_cast<int>(source);
    ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& d) {
        using P = std::array<std::uint8_t, 8>;
        EXPECT_EQ(editor.m_palette, (P{64, 0x11, 0x12, 0x13, 64, 0x14, 0x15, 0x16}));
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
        DoubleClick(d, {165 + 32 + 4, 44 + 15});
        EXPECT_EQ(editor.m_palette[7], 0x2D);
        MouseClick(d, Cell(1, 7)); // tile 0F
        // The right button paints colour 0, whichever colour is picked.
        MouseClick(d, Square(CMapman::kEditGrid, 7, 7), Button::Right);
        // Saving leaves the dialog open, and the Cancel after it does not undo what was stored,
        // although the result is IDCANCEL.
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    SetPixel(want, graphic + 16 * 15, 7, 7, 0);
    want[static_cast<std::size_t>(source + 7)] = 0x2D;
    EXPECT_TRUE(Rom() == want);
    EXPECT_EQ(File(asmProject ? "asm/bank_02.dat" : "Demo.work.nes"), work) << "the graphic waits for the caller";
    if (asmProject) {
        const std::int64_t b00 = Value("BANK00_OFFSET");
        Bytes wantBank = bank00;
        wantBank[static_cast<std::size_t>(source + 7 - b00)] = 0x2D;
        // The offsets count from the start of the whole image, so the bank's own offset is taken
        // off to index the bank file.
        for (const std::int64_t k : {1, 2, 3, 5, 6, 7})
            wantBank[static_cast<std::size_t>(source + k - b00)] = want[static_cast<std::size_t>(source + k)];
        wantBank[static_cast<std::size_t>(source - b00)] = want[static_cast<std::size_t>(source)];
        wantBank[static_cast<std::size_t>(source + 4 - b00)] = want[static_cast<std::size_t>(source + 4)];
        EXPECT_EQ(File("asm/bank_00.dat"), wantBank);
    }
}

TEST_P(Mapman, ExportPutsTheLowerHalfAtIndexes4To7AndImportGivesThePixelsBack)
{
    Open(GetParam());
    const std::int64_t source = Value("MAPPALETTE_OFFSET") + 24;
    Distinct(source, {1, 2, 3, 5, 6, 7});
    const std::string path = scratch / "mapman.bmp";
    CMapman editor;
    editor.m_proj = &project;
    editor.invoker = 1;
    editor.graphicOffset = static_cast<int>(Value("MAPMANGRAPHIC_OFFSET"));
    editor.paletteSource = static_cast<int>(source);
    ui.Drive(IDD_MAPMAN, [&](Gui::Dialog& d) {
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        const Bytes file = TestSupport::ReadBytes(path);
        EXPECT_EQ(file, CanvasBitmapBytes(editor.m_canvas, project, editor.m_palette));
        Gfx::IndexedBmpView bmp;
        ASSERT_EQ(Gfx::ParseIndexedBmp(file, bmp), Gfx::BmpReadError::None);
        // Eight tiles by two at one pixel each, not enlarged as in the dialog.
        ASSERT_EQ(bmp.Width(), 64);
        ASSERT_EQ(bmp.Height(), 16);
        EXPECT_EQ(bmp.Colour(7), Base(0x16));
        // The lower row of tiles (pixel rows 8 to 15) uses only indexes 4 to 7, the upper only 0 to 3.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(bmp.IndexAt(x, y) / 4, y / 8) << x << "," << y;
        // A copy taken before painting; the import has to bring exactly these values back.
        const auto pixels = editor.m_pixels;
        MouseClick(d, Cell(1, 4)); // tile 0A
        for (int colour = 1; colour <= 3; ++colour) {
            MouseClick(d, {165 + 16 * (colour - 1) + 4, 30});
            // Paints rows 1 to 3 of the tile, each with its own colour in column 0 and with colour
            // 0 in column 1, so the import has changed pixels to restore.
            MouseClick(d, Square(CMapman::kEditGrid, colour, 0));
            MouseClick(d, Square(CMapman::kEditGrid, colour, 1), Button::Right);
        }
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_IMPORTBITMAP);
        EXPECT_EQ(editor.m_pixels, pixels);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

TEST_P(Mapman, APaletteSourcePastTheImageDoesNotStart)
{
    Open(GetParam());
    const Bytes before = Rom();
    CMapman editor;
    editor.m_proj = &project;
    editor.invoker = 1;
    editor.graphicOffset = static_cast<int>(Value("MAPMANGRAPHIC_OFFSET"));
    // The palette takes 8 bytes, and starting 4 before the end would read 4 past it. The dialog
    // has to refuse before it is shown, so no driver is queued.
    editor.paletteSource = static_cast<int>(project.ROM.size() - 4);
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(editor.DoModal(), IDABORT);
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
    // Searching from position 0 only and getting 0 back means that the text starts with this
    // heading; what follows it is left open.
    EXPECT_EQ(ui.Prompts().MessageTexts()[0].rfind("Failed to load game data:\n", 0), 0u);
    EXPECT_TRUE(Rom() == before);
}

std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    // Becomes the last part of the test's name, so a failure tells which demo it ran on.
    return row.param ? "Assembly" : "Rom";
}

INSTANTIATE_TEST_SUITE_P(Demos, Mapman, ::testing::Values(false, true), ProjectKind);

} // namespace
