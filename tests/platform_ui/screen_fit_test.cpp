// A dialog larger than its screen's available area: cut to the area, every part of it reachable
// by scrolling, with the keyboard as with the mouse; one that fits stays as it is.
#include "platform/ui/dialog.h"
#include "platform/ui/screen_fit.h"
#include "ui_test_support.h"

#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Gui;

namespace {

// Dialog 1 is far larger than the tests' screen (1920 by 1200); dialog 2 is small.
const char* kScript = "// fit\n"
                      "1 DIALOGEX 0, 0, 1400, 900\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"Near\",10,4,4,40,14\n"
                      "    PUSHBUTTON \"Far\",11,1350,880,40,14\n"
                      "END\n"
                      "2 DIALOGEX 0, 0, 100, 60\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"Near\",10,4,4,40,14\n"
                      "END\n";

bool Inside(QWidget* control, QWidget* window)
{
    return window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

} // namespace

TEST(ScreenFit, ADialogLargerThanTheScreenIsCutToItAndScrollsToEveryControl)
{
    UiTest::Resources r;
    r.Add("F.RC", "RES_RC", kScript);
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    Dialog big(1, nullptr, &r.Get());
    int farClicks = 0;
    big.On(11, BN_CLICKED, [&] { ++farClicks; });
    ui.Drive(1, [&](Dialog& d) {
        QDialog* w = d.Window();
        const QRect area = AvailableArea(w);
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "cut to the screen's available area";
        EXPECT_EQ(d.ClientRect().size(), d.Units().ToPixels(0, 0, 1400, 900).size()) << "the dialog keeps its size";
        QWidget* nearButton = d.Item(10);
        QWidget* farButton = d.Item(11);
        EXPECT_TRUE(Inside(nearButton, w));
        EXPECT_FALSE(Inside(farButton, w)) << "out of view at first";
        ASSERT_TRUE(w->findChild<QScrollArea*>());
        UiTest::Shoot(w, "screen_fit_cut");

        // Tab from the near button brings the far one into view, and Space presses it.
        nearButton->setFocus();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(nearButton, Qt::Key_Tab);
        ASSERT_EQ(w->focusWidget(), farButton) << "the tab order survives the cut";
        EXPECT_TRUE(Inside(farButton, w));
        QTest::keyClick(farButton, Qt::Key_Space);
        EXPECT_EQ(farClicks, 1);

        // The bars scroll back to the start, and a click reaches the near button again.
        auto* scroller = w->findChild<QScrollArea*>();
        QTest::keyClick(scroller->horizontalScrollBar(), Qt::Key_Home);
        QTest::keyClick(scroller->verticalScrollBar(), Qt::Key_Home);
        EXPECT_TRUE(Inside(nearButton, w));
        EXPECT_FALSE(Inside(farButton, w));
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(big.DoModal(), IDOK);

    Dialog small(2, nullptr, &r.Get());
    ui.Drive(2, [&](Dialog& d) {
        EXPECT_FALSE(d.Window()->findChild<QScrollArea*>()) << "a dialog that fits is not cut";
        EXPECT_EQ(d.Window()->size(), d.ClientRect().size());
        EXPECT_TRUE(AvailableArea(d.Window()).contains(d.Window()->frameGeometry()));
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(small.DoModal(), IDOK);
    EXPECT_TRUE(failures.messages.empty());
}
