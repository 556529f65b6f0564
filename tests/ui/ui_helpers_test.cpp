// The window helpers the dialogs share, on real widgets offscreen.
#include "ui/ui_helpers.h"

#include "tests/platform_ui/ui_test_support.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CenterCase {
    const char* name;
    QRect parent;
    QSize own;
    QPoint expected;
};

void PrintTo(const CenterCase& c, std::ostream* os) { *os << c.name; }

class CenterOnParentTest : public ::testing::TestWithParam<CenterCase> {};

TEST_P(CenterOnParentTest, MovesTheWindowToTheMiddleOfItsParent)
{
    UiTest::App();
    const CenterCase& c = GetParam();
    QWidget parent;
    parent.setGeometry(c.parent);
    QWidget child(&parent, Qt::Window);
    child.resize(c.own);
    Ui::CenterOnParent(&child);
    EXPECT_EQ(child.frameGeometry().topLeft(), c.expected);
    EXPECT_EQ(child.size(), c.own);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CenterOnParentTest,
    ::testing::Values(CenterCase{"even", {100, 100, 400, 300}, {100, 50}, {250, 225}},
                      CenterCase{"odd_differences_truncate", {100, 100, 400, 300}, {101, 51}, {249, 224}},
                      // A window larger than its parent: half a negative difference truncates
                      // towards zero, not downwards.
                      CenterCase{"larger_than_parent", {100, 100, 100, 100}, {201, 203}, {50, 49}}),
    [](const ::testing::TestParamInfo<CenterCase>& p) { return std::string(p.param.name); });

TEST(CenterOnParent, ChildControlCentresInsideItsParentAndNullIsIgnored)
{
    UiTest::App();
    QWidget parent;
    parent.setGeometry(40, 30, 300, 200);
    QWidget control(&parent);
    control.setGeometry(5, 5, 51, 21);
    Ui::CenterOnParent(&control);
    // The parent's window rectangle, in its own client coordinates, starts at 0, 0.
    EXPECT_EQ(control.geometry(), QRect(124, 89, 51, 21));
    Ui::CenterOnParent(nullptr);
}

TEST(CenterOnParent, WindowWithoutParentCentresOnTheDesktop)
{
    UiTest::App();
    QDialog window;
    window.resize(201, 101);
    Ui::CenterOnParent(&window);
    const QRect desktop = window.screen()->geometry();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(desktop.left() + (desktop.width() - 201) / 2, desktop.top() + (desktop.height() - 101) / 2));
}

} // namespace
