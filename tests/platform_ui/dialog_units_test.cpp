/*
 * Checks the step from dialog units to pixels: first the rounding, then the conversion of a
 * rectangle, then base units taken from a font, and last a built dialog whose control geometry
 * must agree with that conversion.
 */
#include "platform/ui/dialog_units.h"

#include "platform/ui/dialog.h"
#include "ui_test_support.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Gui;

TEST(DialogUnitsTest, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDiv(7, 6, 4), 11);   // 10.5
    EXPECT_EQ(MulDiv(5, 6, 4), 8);    // 7.5
    EXPECT_EQ(MulDiv(3, 13, 8), 5);   // 4.875
    EXPECT_EQ(MulDiv(-7, 6, 4), -11); // -10.5
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(DialogUnitsTest, EdgesAreConvertedOneByOne)
{
    // With base units 6 and 13, x 180 gives 180 * 6 / 4 = 270 and y 20 gives 20 * 13 / 8 = 32.5,
    // so 33. Converting the width 173 alone would give 260, where the edges give 259.
    const DialogUnits u{6, 13};
    // x 7..180 and y 7..20 in dialog units.
    EXPECT_EQ(u.ToPixels(7, 7, 173, 13), QRect(11, 11, 270 - 11, 33 - 11));
    // Two neighbours share their edge in pixels too.
    const QRect a = u.ToPixels(3, 0, 5, 5);
    const QRect b = u.ToPixels(8, 0, 5, 5);
    // Left plus width is the shared edge itself, since QRect::right() is one less. Both sides are
    // x 8 here, so 12 px.
    EXPECT_EQ(a.left() + a.width(), b.left());
}

TEST(DialogUnitsTest, BaseUnitsFollowTheTemplateFont)
{
    UiTest::App();
    DialogTemplate small;
    small.fontSize = 8;
    DialogTemplate large = small;
    large.fontSize = 16;
    const DialogUnits a = DialogUnits::FromFont(TemplateFont(small));
    const DialogUnits b = DialogUnits::FromFont(TemplateFont(large));
    EXPECT_GT(a.baseX, 0);
    EXPECT_GT(a.baseY, 0);
    EXPECT_GT(b.baseX, a.baseX);
    EXPECT_GT(b.baseY, a.baseY);
}

TEST(DialogUnitsTest, ABuiltDialogPlacesItsControlsInTemplateUnits)
{
    UiTest::App();
    UiTest::Resources r;
    r.Add("g.h", "RES_H", "// g\n#define IDD_G 10\n#define IDC_A 11\n#define IDC_B 12\n")
        .Add("G.RC", "RES_RC",
             "// g\n#include \"g.h\"\n"
             "IDD_G DIALOGEX 0, 0, 100, 50\n"
             "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
             "FONT 16, \"MS Shell Dlg\"\n"
             "BEGIN\n"
             "    LTEXT \"A\",IDC_A,4,8,40,8\n"
             "    PUSHBUTTON \"B\",IDC_B,50,30,46,14\n"
             "END\n");
    Dialog d(10, nullptr, &r.Get());
    ASSERT_TRUE(d.Create());
    const DialogUnits u = DialogUnits::FromFont(TemplateFont(d.Template()));
    EXPECT_EQ(d.Units().baseX, u.baseX);
    EXPECT_EQ(d.Item(11)->geometry(), u.ToPixels(4, 8, 40, 8));
    EXPECT_EQ(d.Item(12)->geometry(), u.ToPixels(50, 30, 46, 14));
    EXPECT_EQ(d.Window()->size(), u.ToPixels(0, 0, 100, 50).size());
}
