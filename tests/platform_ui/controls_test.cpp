/*
 * Drives the control wrappers of a dialog built from a resource script and checks their Win32-like
 * results: indices, counts, error codes and former values. The fixture creates a fresh dialog for
 * each test, which then fetches typed handles by control id and calls them. The text limit and the
 * tooltip are also tried through simulated input, so that the Qt widget beneath takes part as well
 * as the wrapper. The last test asks for wrong types and ids and expects exceptions.
 */
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Gui;

namespace {

const char* kScript = "// c\n"
                      "1 DIALOGEX 0, 0, 200, 200\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    COMBOBOX 10,0,0,50,80,CBS_DROPDOWNLIST | CBS_SORT\n"
                      "    LISTBOX 11,60,0,50,50\n"
                      "    LISTBOX 12,60,60,50,50,LBS_SORT\n"
                      "    EDITTEXT 13,0,20,50,14\n"
                      "    EDITTEXT 14,0,40,50,40,ES_MULTILINE | ES_WANTRETURN\n"
                      "    CONTROL \"\",15,\"msctls_progress32\",WS_BORDER,0,90,100,10\n"
                      "    LTEXT \"Save && &close\",16,0,110,100,8\n"
                      "    PUSHBUTTON \"p\",17,0,120,50,14,NOT WS_VISIBLE\n"
                      "END\n";

// r_ is declared before dlg_ and so is destroyed after it; the dialog was given a pointer to those
// resources.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("C.RC", "RES_RC", kScript);
        dlg_ = std::make_unique<Dialog>(1, nullptr, &r_.Get());
        ASSERT_TRUE(dlg_->Create());
    }
    UiTest::Resources r_;
    std::unique_ptr<Dialog> dlg_;
};

// The two boxes name their getter differently, so the branch is chosen at compile time.
template <class Box>
std::vector<std::string> Texts(Box b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.GetCount(); ++i) {
        if constexpr (std::is_same_v<Box, ComboBox>)
            out.push_back(b.GetLBText(i));
        else
            out.push_back(b.GetText(i));
    }
    return out;
}

} // namespace

TEST_F(ControlsTest, SortedBoxesInsertInCaseBlindOrderAndInsertStringNeverSorts)
{
    ComboBox c = dlg_->Get<ComboBox>(10);
    for (const char* s : {"beta", "Alpha", "alpha", "Gamma"})
        c.AddString(s);
    // Equal but for case, alpha stays behind Alpha, which was added first.
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
    // -1 appends: aaa lands at index 4, after Gamma, though sorting would put it first. With five
    // items, 9 is past the end.
    EXPECT_EQ(c.InsertString(-1, "aaa"), 4);
    EXPECT_EQ(c.InsertString(9, "x"), CB_ERR);

    ListBox sorted = dlg_->Get<ListBox>(12);
    // AddString returns the index the item got, so A, sorted before b, also answers 0.
    EXPECT_EQ(sorted.AddString("b"), 0);
    EXPECT_EQ(sorted.AddString("A"), 0);
    EXPECT_EQ(sorted.AddString("c"), 2);
    ListBox plain = dlg_->Get<ListBox>(11);
    plain.AddString("b");
    plain.AddString("A");
    EXPECT_EQ(Texts(plain), (std::vector<std::string>{"b", "A"}));
}

TEST_F(ControlsTest, ItemDataAndSelectionFollowTheirItems)
{
    ComboBox c = dlg_->Get<ComboBox>(10);
    c.AddString("a");
    c.AddString("c");
    c.SetItemData(0, 100);
    c.SetItemData(1, -7);
    c.SetCurSel(1);
    // Everything below shifts by one: the selection goes from 1 to 2 and the -7 with it, while the
    // new item starts with data 0.
    c.InsertString(0, "new");
    EXPECT_EQ(c.GetCurSel(), 2);
    EXPECT_EQ(c.GetItemData(0), 0);
    EXPECT_EQ(c.GetItemData(2), -7);
    EXPECT_EQ(c.GetItemData(3), CB_ERR);
    // The result is the number of items left, 3 - 1 = 2; deleting the selected item clears the
    // selection.
    EXPECT_EQ(c.DeleteString(2), 2);
    EXPECT_EQ(c.GetCurSel(), CB_ERR);
    EXPECT_EQ(c.DeleteString(5), CB_ERR);
    EXPECT_EQ(c.SetCurSel(2), CB_ERR); // past the end: no selection
    EXPECT_EQ(c.GetCurSel(), -1);

    ListBox l = dlg_->Get<ListBox>(11);
    for (const char* s : {"x", "y", "z"})
        l.AddString(s);
    l.SetItemData(2, 42);
    EXPECT_EQ(l.SetCurSel(2), 2);
    EXPECT_EQ(l.GetCurSel(), 2);
    EXPECT_EQ(l.GetItemData(2), 42);
    EXPECT_EQ(l.GetItemData(3), LB_ERR);
    // -1 clears the selection, and LB_ERR is its normal answer rather than a failure.
    EXPECT_EQ(l.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(l.GetCurSel(), LB_ERR);
    l.ResetContent();
    EXPECT_EQ(l.GetCount(), 0);
}

TEST_F(ControlsTest, TheListItemNearestAScreenPointIsTheOneUnderItOrTheClosestRow)
{
    ListBox l = dlg_->Get<ListBox>(11);
    EXPECT_EQ(l.ItemFromScreenPoint(QPoint(0, 0)), -1) << "an empty list has none";
    for (const char* s : {"x", "y", "z"})
        l.AddString(s);
    // Item rectangles are relative to the scroll area's viewport, not the list widget, so points
    // are mapped to the screen from there.
    QWidget* viewport = dlg_->Item(11)->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(viewport, nullptr);
    const QRect second = l.GetItemRect(1);
    EXPECT_EQ(l.ItemFromScreenPoint(viewport->mapToGlobal(second.center())), 1);
    EXPECT_EQ(l.ItemFromScreenPoint(viewport->mapToGlobal(QPoint(2, l.GetItemRect(2).bottom() + 40))), 2)
        << "below the rows: the last";
    EXPECT_EQ(l.ItemFromScreenPoint(viewport->mapToGlobal(QPoint(2, -30))), 0) << "above them: the first";
}

TEST_F(ControlsTest, EditsLimitTextAndMultiLineEditsUseCrLf)
{
    Edit e = dlg_->Get<Edit>(13);
    e.SetLimitText(3);
    UserInput::Type(*dlg_, 13, "abcdef");
    EXPECT_EQ(e.GetText(), "abc");
    // An end of -1 selects to the end of the text, which GetSel reads back as the real length, 3.
    e.SetSel(0, -1);
    EXPECT_EQ(e.GetSel(), (std::pair<int, int>{0, 3}));

    Edit m = dlg_->Get<Edit>(14);
    m.SetText("one\r\ntwo");
    EXPECT_EQ(m.GetText(), "one\r\ntwo");
}

TEST_F(ControlsTest, ProgressBarRangeStepAndWrap)
{
    ProgressBar p = dlg_->Get<ProgressBar>(15);
    EXPECT_EQ(p.GetRange(), (std::pair<int, int>{0, 100}));
    p.SetRange32(0, 6);
    p.SetStep(1);
    const auto [lo, hi] = p.GetRange();
    // The range grows from 0..6 to 0..9, and StepIt returns the position before the step: nine
    // steps answer 0 to 8 and end at 9.
    p.SetRange32(lo, hi + 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.StepIt(), i);
    EXPECT_EQ(p.GetPos(), 9);
    p.StepIt(); // past the end: starts over
    const int wrapped = p.GetPos();
    EXPECT_LT(wrapped, 9);
    EXPECT_EQ(p.SetPos(50), wrapped);
    EXPECT_EQ(p.GetPos(), 9); // clamped
}

TEST_F(ControlsTest, StaticsDropMnemonicsAndVisibilityIsTheControlsOwn)
{
    EXPECT_EQ(dlg_->Get<Static>(16).GetText(), "Save & close");
    Control hidden(*dlg_, 17, dlg_->Item(17));
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_EQ(hidden.Style() & 0x10000000u, 0u);
    hidden.ShowWindow(SW_SHOW);
    // True although no call here shows the dialog: it is the control's own state, not whether it
    // can be seen on screen.
    EXPECT_TRUE(hidden.IsVisible());
    hidden.Enable(false);
    EXPECT_FALSE(hidden.IsEnabled());
}

TEST_F(ControlsTest, AToolTipShowsWhileTheMouseRestsOnTheControl)
{
    dlg_->ShowWindow(SW_SHOW);
    Control edit(*dlg_, 13, dlg_->Item(13));
    EXPECT_EQ(edit.ToolTip(), "");
    edit.SetToolTip("Only the two gold pieces");
    EXPECT_EQ(edit.ToolTip(), "Only the two gold pieces");
    QWidget* w = dlg_->Item(13);
    // Sent by hand, the event stands for the mouse resting, so the test need not wait for the
    // hover delay.
    QHelpEvent rest(QEvent::ToolTip, QPoint(3, 3), w->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(w, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Only the two gold pieces"));
    QToolTip::hideText();
    edit.SetToolTip("");
    EXPECT_EQ(w->toolTip(), QString());
}

TEST_F(ControlsTest, WrongKindsAndMissingIdsAreProgrammingErrors)
{
    // 10 is a combo box, 999 is not in the script and 11 is a list box; 17 passes though it is
    // hidden.
    EXPECT_THROW(dlg_->Get<Edit>(10), std::logic_error);
    EXPECT_THROW(dlg_->Get<ListBox>(999), std::logic_error);
    EXPECT_THROW(dlg_->Get<Static>(11), std::logic_error);
    EXPECT_NO_THROW(dlg_->Get<Button>(17));
}
