// The colour and battle palette pickers, the tint and the custom tool dialogs, offscreen from
// their templates over the demo projects, driven through real mouse and key events.
#include "editors/maps/BattlePalettes.h"
#include "editors/maps/CustomTool.h"
#include "editors/maps/NESPalette.h"
#include "editors/maps/Tint.h"

#include "core/ini_functions.h"
#include "dialog_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/resource_subeditors.h"

#include <QApplication>
#include <QWidget>

using namespace Gui::UserInput;

namespace {

class Pickers : public DialogTest::Fixture {};

// Gives a point inside a colour's cell; the grid starts at (12, 40) with cells of 16 pixels. Row
// 2, column 13 is (227, 81), which is colour 0x2D.
QPoint GridPoint(int row, int column)
{
    return {12 + 16 * column + 7, 40 + 16 * row + 9};
}

TEST_F(Pickers, NesPaletteStoresTheClickedColourAndClosesAtOnce)
{
    Open(false);
    // The picker writes its result through m_target, so this variable has to outlive DoModal.
    std::uint8_t target = 0x21;
    CNESPalette picker;
    picker.m_proj = &project;
    picker.m_target = &target;
    ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& d) {
        EXPECT_EQ(Pixel(d, {90, 15}), Colour(project.Palettes[0][0x21])) << "the current colour";
        EXPECT_EQ(Pixel(d, {12, 40}), Colour(project.Palettes[0][0]));
        // The grid is 16 by 4 colours, so its last pixel is (12 + 255, 40 + 63) = (267, 103) and
        // belongs to colour 63.
        EXPECT_EQ(Pixel(d, {267, 103}), Colour(project.Palettes[0][63]));
        Shoot(d, "IDD_NESPALETTE", {picker.Grid()});
        MouseClick(d, {5, 5}); // outside the grid: nothing, and no window move
        EXPECT_FALSE(d.IsEnded());
        MouseClick(d, GridPoint(2, 13));
        EXPECT_TRUE(d.IsEnded());
    });
    // DoModal runs the handler registered above; a click on a colour counts as OK, with no button
    // pressed.
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(target, 0x2D);
}

TEST_F(Pickers, NesPaletteOnTheTransparentColourAndCancel)
{
    Open(false);
    // Value 64 is one past the grid's last colour, 63, so no cell can stand for it and the picker
    // marks it separately.
    std::uint8_t target = 64;
    CNESPalette picker;
    picker.m_proj = &project;
    picker.m_target = &target;
    ui.Drive(IDD_NESPALETTE, [&](Gui::Dialog& d) {
        EXPECT_EQ(Pixel(d, {90, 15}), Colour(project.Palettes[0][64]));
        // The asterisk sits just below the grid, at (12, 104): something dark is drawn there.
        bool mark = false;
        // Searches a small area for any dark pixel instead of one exact point, so the check does
        // not depend on how the font draws the asterisk.
        for (int y = 104; y < 120; ++y)
            for (int x = 12; x < 22; ++x)
                mark = mark || Pixel(d, {x, y}).lightness() < 100;
        EXPECT_TRUE(mark);
        Shoot(d, "IDD_NESPALETTE_transparent");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(target, 64);
}

TEST_F(Pickers, BattlePalettesLabelsPicksAndCancel)
{
    Open(false);
    EXPECT_EQ(CBattlePalettes::PaletteLabel(5), "[05]");
    EXPECT_EQ(CBattlePalettes::PaletteLabel(26), "[1A]");
    const std::int64_t table = Ini::ReadHex(project.ValuesPath, "BATTLEPALETTE_OFFSET");
    CBattlePalettes picker;
    picker.m_proj = &project;
    picker.m_startPalette = 5;
    ui.Drive(IDD_BATTLEPALETTES, [&](Gui::Dialog& d) {
        EXPECT_EQ(d.Get<Gui::Static>(IDC_ORIGPAL).GetText(), "[05]");
        EXPECT_EQ(d.Get<Gui::Static>(IDC_NEWPAL).GetText(), "[05]");
        // Palette 26 lies at column 2, row 3; its first colour is byte 1 of its record.
        EXPECT_EQ(Pixel(d, {30 + 2 * 64 + 3, 75 + 3 * 16 + 3}),
                  Colour(project.Palettes[0][CVarnholdProject::PaletteIndex(project.GetRomByte(table + 4 * 26 + 1))]));
        MouseClick(d, {30 + 5 * 64 + 4, 75 + 0 * 16 + 4}); // palette 5 again: nothing
        EXPECT_EQ(picker.m_chosenPalette, 5);
        // Any point within the palette's 64 pixels picks it, not just its first colour; this one
        // is 40 pixels in.
        MouseClick(d, {30 + 2 * 64 + 40, 75 + 3 * 16 + 4});
        EXPECT_EQ(picker.m_chosenPalette, 26);
        EXPECT_EQ(d.Get<Gui::Static>(IDC_NEWPAL).GetText(), "[1A]");
        EXPECT_EQ(Pixel(d, {115 + 2, 30 + 2}),
                  Colour(project.Palettes[0][CVarnholdProject::PaletteIndex(project.GetRomByte(table + 4 * 26 + 1))]));
        // The finger marks the chosen palette in the gap to its left, and no longer the first one.
        bool marked = false;
        // Compares the 16 pixels left of the palette with a spot of plain background at (300, 60);
        // one different pixel is enough to show the finger.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                marked = marked || Pixel(d, {30 + 2 * 64 - 16 + x, 75 + 3 * 16 + y}) != Pixel(d, {300, 60});
        EXPECT_TRUE(marked);
        Shoot(d, "IDD_BATTLEPALETTES", {{14, 75, 542, 203}});
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
}

TEST_F(Pickers, BattlePalettesWithoutItsValueAbort)
{
    Open(false);
    // With the table's offset empty the dialog cannot start. No handler is registered, since
    // DoModal must report one message and return IDABORT before any dialog is shown.
    Ini::WriteString(project.ValuesPath, "BATTLEPALETTE_OFFSET", "value", "");
    CBattlePalettes picker;
    picker.m_proj = &project;
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(picker.DoModal(), IDABORT);
    ASSERT_EQ(ui.Prompts().MessageTexts().size(), 1u);
}

TEST_F(Pickers, TintShowsItsRadioAndChecksTheVariant)
{
    Open(false);
    CTint tint;
    tint.m_tint = 5;
    tint.m_variant = 32;
    ui.Drive(IDD_TINT, [&](Gui::Dialog& d) {
        for (int k = 0; k <= 8; ++k)
            EXPECT_EQ(d.Get<Gui::Button>(IDC_TINT0 + k).GetCheck(), k == 5 ? BST_CHECKED : BST_UNCHECKED) << k;
        EXPECT_EQ(d.Get<Gui::Button>(IDC_TINT5).GetText(), "Tint Sky-Blue (-++)");
        EXPECT_EQ(d.Get<Gui::Edit>(IDC_TINTVARIANT).GetText(), "32");
        Shoot(d, "IDD_TINT");
        Click(d, IDC_TINT0);
        EXPECT_EQ(d.Get<Gui::Button>(IDC_TINT5).GetCheck(), BST_UNCHECKED);
        // Out of range, then no number: the warning, the focus back on the edit, the dialog open.
        Type(d, IDC_TINTVARIANT, "256");
        ui.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // An offscreen window may not be the active one, and then the application has no focus
        // widget. The window's own focus widget is accepted as well.
        EXPECT_EQ(QApplication::focusWidget() == d.Item(IDC_TINTVARIANT) ||
                      d.Window()->focusWidget() == d.Item(IDC_TINTVARIANT),
                  true);
        Type(d, IDC_TINTVARIANT, "x");
        ui.Prompts().AnswerMessageBox(IDOK);
        // Enter has to run the same check as the OK button.
        PressEnter(d);
        EXPECT_FALSE(d.IsEnded());
        Type(d, IDC_TINTVARIANT, "0");
        Click(d, IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(tint.DoModal(), IDOK);
    EXPECT_EQ(tint.m_tint, 0);
    EXPECT_EQ(tint.m_variant, 0);
    const auto& log = ui.Prompts().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Please enter an integer between 0 and 255.");
    // The mask 0xF0 keeps the icon bits of the message box flags, so the button choice does not
    // affect the comparison.
    EXPECT_EQ(log[0].flags & 0xF0u, MB_ICONEXCLAMATION);
    EXPECT_EQ(log[1].text, "Please enter an integer.");
}

// 128 tiles of one colour each: tile i is (i, 255 - i, 7).
Gfx::ImageList SolidTiles()
{
    Gfx::ImageList list(16, 16, false);
    // All tiles are drawn in one strip 2048 pixels wide, which Add cuts into images of the list's
    // width. The mask colour 0xFF00FF has blue 255 while each tile has blue 7, so no tile pixel
    // becomes transparent.
    Gfx::Surface strip(16 * 128, 16);
    for (int i = 0; i < 128; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                strip.SetPixel(16 * i + x, y, Gfx::Rgb(static_cast<unsigned>(i), static_cast<unsigned>(255 - i), 7));
    list.Add(strip, 0xFF00FF);
    return list;
}

// Gives the centre of a tile in a picker of 16 columns that starts at (75, 15): tile 0x7F is
// column 15 of row 7, at (323, 135).
QPoint PickerPoint(int tile)
{
    return {75 + 16 * (tile % 16) + 8, 15 + 16 * (tile / 16) + 8};
}

TEST_F(Pickers, CustomToolFillsThePatternInReadingOrder)
{
    Open(false);
    const Gfx::ImageList tiles = SolidTiles();
    // The filler makes a write outside the record visible: record 2 is bytes 18 to 26, and bytes
    // 17 and 27 must still be 0x55 afterwards.
    project.SmartTools.fill(0x55);
    CCustomTool tool;
    tool.m_record = 2;
    tool.m_proj = &project;
    tool.m_tileImages = &tiles;
    ui.Drive(IDD_CUSTOMTOOL, [&](Gui::Dialog& d) {
        // Each pick fills the selected cell and moves the selection on. After nine picks it has
        // wrapped round to cell 0.
        for (int k = 0; k < 9; ++k)
            MouseClick(d, PickerPoint(0x10 + k));
        EXPECT_EQ(tool.m_selectedCell, 0);
        // Cell 4 (the inside) shows tile 0x14; the selection frame is back on cell 0.
        EXPECT_EQ(Pixel(d, {15 + 16 + 8, 15 + 16 + 8}), Colour(Gfx::Rgb(0x14, 255 - 0x14, 7)));
        EXPECT_EQ(Pixel(d, {15, 15}), QColor(255, 0, 0));
        // Selecting cell 8 by hand lets the next pick replace its 0x18 with 0x7F, which is why the
        // saved record ends in 0x7F.
        MouseClick(d, {15 + 32 + 3, 15 + 32 + 3}); // cell 8
        MouseClick(d, PickerPoint(0x7F));
        EXPECT_EQ(tool.m_selectedCell, 0) << "after cell 8 comes cell 0";
        MouseClick(d, {340, 100}); // beside both areas: nothing
        Shoot(d, "IDD_CUSTOMTOOL", {CCustomTool::kPattern, CCustomTool::kPicker});
        Click(d, IDOK);
    });
    EXPECT_EQ(tool.DoModal(), IDOK);
    const std::vector<std::uint8_t> record(project.SmartTools.begin() + 18, project.SmartTools.begin() + 27);
    EXPECT_EQ(record, (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x7F}));
    EXPECT_EQ(project.SmartTools[17], 0x55);
    EXPECT_EQ(project.SmartTools[27], 0x55);

    // Cancel writes nothing.
    CCustomTool again;
    again.m_record = 0;
    again.m_proj = &project;
    again.m_tileImages = &tiles;
    ui.Drive(IDD_CUSTOMTOOL, [&](Gui::Dialog& d) {
        MouseClick(d, PickerPoint(3));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(project.SmartTools[0], 0x55);
}

} // namespace
