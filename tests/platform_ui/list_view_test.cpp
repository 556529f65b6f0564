/*
 * Drives a report list view inside a real dialog built from a small script. The fixture creates
 * and shows the dialog anew for each test, and the tests fetch control 20 from it as a ListView.
 * They cover how rows and columns shift on insertion and deletion, how selection and the selection
 * mark are kept apart, and which row and column a click notice carries.
 */
#include "platform/ui/dialog.h"
#include "platform/ui/list_view.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Gui;

namespace {

const char* kScript = "// l\n"
                      "1 DIALOGEX 0, 0, 200, 120\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    CONTROL \"\",20,\"SysListView32\",LVS_REPORT | LVS_SINGLESEL | WS_BORDER,4,4,190,110\n"
                      "END\n";

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("L.RC", "RES_RC", kScript);
        d_ = std::make_unique<Dialog>(1, nullptr, &r_.Get());
        ASSERT_TRUE(d_->Create());
        d_->ShowWindow(SW_SHOW);
    }
    // Declared before the dialog, which was given a pointer to these resources: members are
    // destroyed in reverse order, so the dialog goes first.
    UiTest::Resources r_;
    std::unique_ptr<Dialog> d_;
};

} // namespace

TEST_F(ListViewTest, ColumnsRowsAndItemData)
{
    ListView v = d_->Get<ListView>(20);
    EXPECT_EQ(v.InsertColumn(0, "Name", 80), 0);
    EXPECT_EQ(v.InsertColumn(1, "Value", 60), 1);
    EXPECT_EQ(v.InsertColumn(1, "Type", 40), 1); // between: later texts move right
    EXPECT_EQ(v.GetColumnCount(), 3);
    EXPECT_EQ(v.GetColumnWidth(2), 60);

    EXPECT_EQ(v.InsertItem(0, "ROM_SIZE"), 0);
    // An index past the end appends, so 99 becomes row 1.
    EXPECT_EQ(v.InsertItem(99, "ENEMY_COUNT"), 1);
    // Pushes ROM_SIZE down to row 1, the row that the calls below fill.
    EXPECT_EQ(v.InsertItem(0, "FIRST"), 0);
    v.SetItemText(1, 1, "int32");
    v.SetItemText(1, 2, "262160");
    v.SetItemData(1, 77);
    EXPECT_EQ(v.GetItemText(1, 0), "ROM_SIZE");
    EXPECT_EQ(v.GetItemData(1), 77);
    EXPECT_FALSE(v.SetItemText(5, 0, "x"));

    EXPECT_TRUE(v.DeleteColumn(1));
    EXPECT_EQ(v.GetItemText(1, 1), "262160");
    EXPECT_EQ(v.GetColumnCount(), 2);
    EXPECT_TRUE(v.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GT(v.GetColumnWidth(0), 0);

    EXPECT_TRUE(v.DeleteItem(0));
    EXPECT_EQ(v.GetItemCount(), 2);
    v.DeleteAllItems();
    EXPECT_EQ(v.GetItemCount(), 0);
}

TEST_F(ListViewTest, SelectionStatesAndItsChangeNotice)
{
    ListView v = d_->Get<ListView>(20);
    v.InsertColumn(0, "A", 50);
    for (const char* s : {"a", "b", "c"})
        v.InsertItem(-1, s);
    int changes = 0;
    d_->On(20, LVN_ITEMCHANGED, [&] { ++changes; });
    v.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The number of notices is left open, since one call changes both selection and focus.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(v.GetNextSelectedItem(), 2);
    EXPECT_EQ(v.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    // The search starts after the given row, and row 2 is the last.
    EXPECT_EQ(v.GetNextSelectedItem(2), -1);
    // Returns the mark held before, which is still -1 although row 2 is selected.
    EXPECT_EQ(v.SetSelectionMark(1), -1);
    EXPECT_EQ(v.GetSelectionMark(), 1);
}

TEST_F(ListViewTest, ClicksCarryTheRowAndColumnUnderTheMouse)
{
    ListView v = d_->Get<ListView>(20);
    v.InsertColumn(0, "A", 50);
    v.InsertColumn(1, "B", 50);
    v.InsertItem(0, "one");
    v.InsertItem(1, "two");
    v.SetItemText(1, 1, "2");
    std::vector<std::pair<int, int>> clicks;
    d_->On(20, NM_CLICK, [&] { clicks.push_back({d_->CurrentNotify().item, d_->CurrentNotify().subItem}); });
    // Right clicks are stored as -10 minus the row, so row 1 becomes -11 and cannot be taken for a
    // left click.
    d_->On(20, NM_RCLICK, [&] { clicks.push_back({-10 - d_->CurrentNotify().item, 0}); });

    const QRect cell = v.GetSubItemRect(1, 1);
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_EQ(v.SubItemHitTest(cell.center()), (std::pair<int, int>{1, 1}));
    auto* tree = static_cast<QTreeWidget*>(d_->Item(20));
    const QPoint inDialog = tree->viewport()->mapTo(d_->Window(), cell.center());
    UserInput::MouseClick(*d_, inDialog);
    UserInput::MouseClick(*d_, inDialog, UserInput::Button::Right);
    // Three pixels above the viewport's bottom lies below both rows, so this click must report -1
    // for row and column.
    const QPoint below = tree->viewport()->mapTo(d_->Window(), QPoint(5, tree->viewport()->height() - 3));
    UserInput::MouseClick(*d_, below);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}, {-11, 0}, {-1, -1}}));
}
