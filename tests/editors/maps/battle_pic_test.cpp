// The class battle sprite editor offscreen from its template on both demo projects: the start
// texts, the palette switch writing colours at once, the assignment bytes kept by an unedited
// save, the shared tiles of the first two poses, and which files a save writes with and without
// callerLoads.
#include "editors/maps/BattlePic.h"

#include "core/asm_sourcemapping.h"
#include "core/ini_functions.h"
#include "dialog_fixture.h"
#include "platform/gfx/nes_tile.h"
#include "platform/ui/button.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "project/GameSerializer.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

#include <QWidget>

using namespace Gui::UserInput;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Clicks drive the class sprite dialog while the tests watch three places: the editor's buffers,
// the project's ROM and the project's files. Palette colours reach the ROM as soon as another
// palette is chosen, whereas pixels and the assignment wait for a save. With callerLoads set, a
// save stops at the ROM; without it, an assembly project's sources and includes are written too. A
// script must be queued before DoModal, and the scripts for the colour picker before the
// double-click that opens it.
QPoint Square(int row, int column)
{
    return {CBattlePic::kEditGrid.left + 16 * column + 8, CBattlePic::kEditGrid.top + 16 * row + 8};
}

QPoint Cell(int row, int column)
{
    return {CBattlePic::kArrangement.left + 16 * column + 5, CBattlePic::kArrangement.top + 16 * row + 5};
}

constexpr QPoint kPick2D{12 + 16 * 13 + 3, 40 + 32 + 3};
// The position in this array is the palette number, 0 to 3, that the ROM tables store.
constexpr int kRadios[4] = {IDC_PALETTE1, IDC_PALETTE2, IDC_PALETTE3, IDC_PALETTE4};

class BattlePic : public DialogTest::Fixture, public ::testing::WithParamInterface<bool> {
protected:
    Bytes Rom() const { return Bytes(project.ROM.begin(), project.ROM.end()); }
    std::int64_t Value(const char* name) const { return Ini::ReadHex(project.ValuesPath, name); }
    // Converts a NES colour byte to the screen colour of the first palette set, for comparison
    // with drawn pixels.
    Gfx::Colorref Base(std::uint8_t b) const { return project.Palettes[0][CVarnholdProject::PaletteIndex(b)]; }
    // The files whose contents the tests watch: two sources and two binary includes for an
    // assembly project, the working ROM otherwise.
    std::vector<std::string> Files() const
    {
        return asmProject ? std::vector<std::string>{"asm/bank_0C.asm", "asm/bank_0F.asm", "asm/bin/bank_09_data.bin",
                                                     "asm/bin/bank_09_gfxdata.bin"}
                          : std::vector<std::string>{"Demo.work.nes"};
    }
    std::vector<Bytes> Contents() const
    {
        std::vector<Bytes> all;
        for (const auto& f : Files())
            all.push_back(File(f));
        return all;
    }
    // Gives the checked radio's index, -1 if none is checked, or 9 if several are, so a broken
    // radio group cannot pass for a valid palette.
    static int Checked(Gui::Dialog& d)
    {
        int checked = -1;
        for (int k = 0; k < 4; ++k)
            if (d.Get<Gui::Button>(kRadios[k]).GetCheck() == BST_CHECKED)
                checked = checked == -1 ? k : 9;
        return checked;
    }
};

TEST_P(BattlePic, WithoutAProjectOrAClassTheStartSaysWhy)
{
    Open(GetParam());
    {
        CBattlePic editor;
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(editor.DoModal(), IDABORT);
    }
    {
        // With a project but no class, classIndex keeps its default, which the dialog rejects with
        // a message and IDABORT.
        CBattlePic editor;
        editor.m_proj = &project;
        ui.Prompts().AnswerMessageBox(IDOK);
        EXPECT_EQ(editor.DoModal(), IDABORT);
    }
    const auto& texts = ui.Prompts().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Failed to load game data:\nA valid VRH2017 project must be specified before editing battle "
                        "sprites.");
    EXPECT_EQ(texts[1],
              "Failed to load game data:\nA class most be specified before its battle sprites can be edited.");
}

TEST_P(BattlePic, AnUneditedDoneKeepsAnAssignmentOf6AndDifferingTables)
{
    Open(GetParam());
    const int cls = 4;
    // The palette number is the low two bits, so 6 is shown as 2. Storing the shown number would
    // turn 6 into 2, and storing it in both tables would overwrite the differing 1; an unedited
    // save must do neither.
    project.SetRomByte(Value("CHARBATTLEPALETTE_ASSIGNMENT1") + cls, 0x06);
    project.SetRomByte(Value("CHARBATTLEPALETTE_ASSIGNMENT2") + cls, 0x01);
    const Bytes before = Rom();
    const auto files = Contents();
    CBattlePic editor;
    editor.m_proj = &project;
    editor.classIndex = cls;
    // Tells the editor that its caller handles the files, so saving stops at the ROM in memory.
    editor.callerLoads = 1;
    ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& d) {
        EXPECT_EQ(editor.m_paletteNumber, 2);
        EXPECT_EQ(Checked(d), 2);
        Click(d, IDC_SAVE);
        Click(d, IDOK);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(Rom() == before);
    EXPECT_EQ(Contents(), files) << "the caller loads and saves";
}

TEST_P(BattlePic, ThePaletteSwitchWritesColoursAtOnceAndChoosingStoresTheNumberIntoBothTables)
{
    Open(GetParam());
    const int cls = 1;
    const std::int64_t a1 = Value("CHARBATTLEPALETTE_ASSIGNMENT1") + cls;
    const std::int64_t a2 = Value("CHARBATTLEPALETTE_ASSIGNMENT2") + cls;
    const std::int64_t colours = Value("CHARBATTLEPALETTE_OFFSET");
    // A class has 512 bytes of graphics, which is 32 tiles of 16 bytes.
    const std::int64_t sprite = Value("CHARBATTLEPIC_OFFSET") + 512 * cls;
    project.SetRomByte(a1, 0x06);
    project.SetRomByte(a2, 0x00);
    // Palettes 2 and 3 get different values for colour 1, so the checks can tell which of them is
    // loaded.
    project.SetRomByte(colours + 4 * 2 + 1, 0x11);
    project.SetRomByte(colours + 4 * 3 + 1, 0x12);
    Bytes want = Rom();
    // The cancelled pass comes first and its colour change stays in the project, so both passes
    // share one expected image.
    for (const bool cancel : {true, false}) {
        CBattlePic editor;
        editor.m_proj = &project;
        editor.classIndex = cls;
        editor.callerLoads = 1;
        ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& d) {
            if (cancel) {
                ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
                MouseClick(d, {162 + 4, 97});
                DoubleClick(d, {162 + 4, 97});
                EXPECT_EQ(editor.m_palette[1], 0x2D);
                Click(d, IDC_PALETTE4);
                EXPECT_EQ(Checked(d), 3);
                // Leaving palette 2 writes its edited colours to the ROM, before the dialog is
                // saved or cancelled.
                EXPECT_EQ(project.GetRomByte(colours + 4 * 2 + 1), 0x2D) << "written on the switch";
                EXPECT_EQ(editor.m_palette[1], 0x12);
                Click(d, IDC_PALETTE3);
                EXPECT_EQ(editor.m_palette[1], 0x2D);
                EXPECT_EQ(Pixel(d, {162 + 4, 97}), Colour(Base(0x2D)));
                // This stroke stays in the editor's pixel buffer and must vanish with Cancel.
                MouseClick(d, Square(0, 0));
                Click(d, IDCANCEL);
                return;
            }
            // Tile 00 shows in cells (0, 0) and (0, 2): painting it changes both.
            MouseClick(d, {162 + 32 + 4, 97});
            MouseClick(d, Cell(0, 2));
            EXPECT_EQ(editor.m_canvas.selectedTile, 0);
            MouseClick(d, Square(3, 4));
            // Tiles are drawn at double size, so row 3, column 4 lies 6 down and 8 right of the
            // cell's corner; the added 1 stays inside the doubled pixel. The second point is two
            // cells, 32 pixels, further right.
            EXPECT_EQ(Pixel(d, {20 + 8 + 1, 27 + 6 + 1}), Pixel(d, {20 + 32 + 8 + 1, 27 + 6 + 1}));
            EXPECT_EQ(Pixel(d, {20 + 32 + 8 + 1, 27 + 6 + 1}), Colour(Base(editor.m_palette[3])));
            // Choosing a radio counts as an edit of the assignment, so Done stores number 1 in
            // both tables, replacing 6 and 0.
            Click(d, IDC_PALETTE2);
            Shoot(d, "IDD_BATTLEPIC", {CBattlePic::kArrangement, CBattlePic::kEditGrid, {162, 93, 210, 125}});
            Click(d, IDOK);
        });
        EXPECT_EQ(editor.DoModal(), cancel ? IDCANCEL : IDOK);
        if (cancel) {
            // Offset 9 is colour 1 of palette 2: 4 * 2 + 1.
            want[static_cast<std::size_t>(colours + 9)] = 0x2D;
            EXPECT_TRUE(Rom() == want) << "Cancel keeps the colours written on the switch, and only them";
            continue;
        }
        std::array<std::uint8_t, 16> tile{};
        std::copy_n(want.begin() + sprite, 16, tile.begin());
        auto v = Gfx::DecodeNesTile(tile);
        // Pixels run row by row, eight to a row, so this is pixel 28, set to the chosen colour 3.
        v[3 * 8 + 4] = 3;
        const auto encoded = Gfx::EncodeNesTile(v);
        std::copy(encoded.begin(), encoded.end(), want.begin() + sprite);
        want[static_cast<std::size_t>(a1)] = 1;
        want[static_cast<std::size_t>(a2)] = 1;
        EXPECT_TRUE(Rom() == want);
    }
}

TEST_P(BattlePic, WithoutCallerLoadsAnAssemblySaveRewritesBothSourcesAndBothIncludes)
{
    Open(GetParam());
    const int cls = 0;
    const std::int64_t a1 = Value("CHARBATTLEPALETTE_ASSIGNMENT1") + cls;
    const std::int64_t a2 = Value("CHARBATTLEPALETTE_ASSIGNMENT2") + cls;
    const std::int64_t colours = Value("CHARBATTLEPALETTE_OFFSET");
    const auto files = Contents();
    CBattlePic editor;
    editor.m_proj = &project;
    editor.classIndex = cls;
    int chosen = 0;
    ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& d) {
        // Takes the palette after the current one, wrapping from 3 to 0, so the click is sure to
        // change the assignment.
        chosen = (editor.m_paletteNumber + 1) & 3;
        Click(d, kRadios[chosen]);
        ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& p) { MouseClick(p, kPick2D); });
        MouseClick(d, {162 + 16 + 4, 97});
        DoubleClick(d, {162 + 16 + 4, 97});
        MouseClick(d, Cell(2, 12)); // tile 1F
        MouseClick(d, Square(7, 0));
        // The save comes before Cancel on purpose: what was saved must survive closing the dialog
        // that way.
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    const Bytes saved = Rom();
    EXPECT_EQ(saved[static_cast<std::size_t>(a1)], chosen);
    EXPECT_EQ(saved[static_cast<std::size_t>(a2)], chosen);
    EXPECT_EQ(saved[static_cast<std::size_t>(colours + 4 * chosen + 2)], 0x2D);
    if (!asmProject) {
        EXPECT_EQ(Contents(), files) << "a ROM project's caller writes the working ROM";
        return;
    }
    // The sources read back through the library give the saved bytes.
    for (const std::int64_t at : {a1, a2, colours + 4 * chosen + 2})
        project.SetRomByte(at, 0xEE);
    GameSerializer serializer(project);
    // Ties a source label to the ROM offset where its data belongs. The tables start at class 0,
    // hence the subtraction of cls in the calls.
    auto label = [](const char* name, std::int64_t offset) {
        return asm_sourcemapping{asm_sourcetype::label, name, {static_cast<std::uint32_t>(offset)}, {}};
    };
    serializer.LoadInline("bank_0C.asm", {label("lut_InBattleCharPaletteAssign", a1 - cls)});
    serializer.LoadInline("bank_0F.asm",
                          {label("lut_BattleSpritePalettes", colours), label("lutClassBatSprPalette", a2 - cls)});
    EXPECT_TRUE(Rom() == saved);
    // The includes are raw ROM ranges, so each file must equal the saved ROM from its offset on,
    // for the file's full length.
    for (const auto& [file, value] : {std::pair{"asm/bin/bank_09_data.bin", "BINBANK09DATA_OFFSET"},
                                      std::pair{"asm/bin/bank_09_gfxdata.bin", "BINBANK09GFXDATA_OFFSET"}}) {
        const Bytes include = File(file);
        const auto at = saved.begin() + Value(value);
        EXPECT_TRUE(std::equal(include.begin(), include.end(), at)) << file;
    }
}

TEST_P(BattlePic, ExportThenImportGivesThePixelsBack)
{
    Open(GetParam());
    const int cls = 3;
    // Four distinct colours in the class's palette.
    const std::int64_t colours =
        Value("CHARBATTLEPALETTE_OFFSET") + 4 * (project.GetRomByte(Value("CHARBATTLEPALETTE_ASSIGNMENT1") + cls) & 3);
    // Entry 0 keeps its value; entries 1 to 3 become 0x21 to 0x23, so that each exported colour
    // can be matched to one entry on import.
    for (int k = 1; k < 4; ++k)
        project.SetRomByte(colours + k, static_cast<std::uint8_t>(0x20 + k));
    const std::string path = scratch / "battlepic.bmp";
    CBattlePic editor;
    editor.m_proj = &project;
    editor.classIndex = cls;
    editor.callerLoads = 1;
    ui.Drive(IDD_BATTLEPIC, [&](Gui::Dialog& d) {
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_EXPORTBITMAP);
        // Copied before the strokes, as the state that the import has to restore.
        const auto pixels = editor.m_pixels;
        MouseClick(d, Cell(1, 11)); // tile 1B
        for (int colour = 1; colour <= 3; ++colour) {
            MouseClick(d, {162 + 16 * (colour - 1) + 4, 97});
            MouseClick(d, Square(colour, colour));
        }
        // Without a real change here, the final comparison would also hold for an import that does
        // nothing.
        EXPECT_NE(editor.m_pixels, pixels);
        ui.Prompts().AnswerFile(path);
        Menu(d, ID_IMPORTBITMAP);
        EXPECT_EQ(editor.m_pixels, pixels);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

// Supplies the readable suffix of the test names in place of a bare index.
std::string ProjectKind(const ::testing::TestParamInfo<bool>& row)
{
    return row.param ? "Assembly" : "Rom";
}

INSTANTIATE_TEST_SUITE_P(Demos, BattlePic, ::testing::Values(false, true), ProjectKind);

} // namespace
