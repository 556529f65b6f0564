// The three in-place popups over a real list view offscreen, with the focus moved for real: what
// commits (Enter, a click elsewhere, the window losing activation), what does not (Escape, the
// popup's own control, the combo's drop-down list), reuse for the next cell, placement, and the
// check box's texts. Each popup leaves a screenshot over its list.
#include "tests/platform_ui/ui_test_support.h"
#include "ui/InplaceCheck.h"
#include "ui/InplaceCombo.h"
#include "ui/InplaceEdit.h"
#include "ui/inplace_popup.h"
#include "ui/ui_helpers.h"

#include "frame_test_support.h"
#include "platform/ui/list_view.h"
#include "platform/ui/user_input.h"
#include "res/resource_utils.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Gui::UserInput::MouseClick;
using Gui::UserInput::PressEnter;
using Gui::UserInput::PressEscape;

// These three ids are repeated as plain numbers in the script below and have to agree with it.
constexpr int kHost = 100;
constexpr int kList = 10;
constexpr int kButton = 20;

// The host's template is given as resource script text, so the tests need no dialog of the
// program. The button is there only to take the focus away from a popup.
const char* kScript =
    "// the popups' host\n"
    "100 DIALOGEX 0, 0, 240, 120\n"
    "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
    "CAPTION \"Host\"\n"
    "FONT 8, \"MS Shell Dlg\"\n"
    "BEGIN\n"
    "    CONTROL \"\",10,\"SysListView32\",LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP,4,4,200,90\n"
    "    PUSHBUTTON \"Elsewhere\",20,4,100,60,14\n"
    "END\n";

void Shoot(QWidget* w, const std::string& name)
{
    UiTest::Shoot(w, name);
}

using UiTest::Settle;

// On a real display the window system hands the focus over in its own time.
bool GetsTheFocus(QWidget* w)
{
    // Returns as soon as the focus has arrived, or false once 5000 ms have passed without it.
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 5000);
}

// A visible host with a filled list, and the ways a popup can lose the focus. The members are
// public because the lambdas in Steps are not part of the fixture and call them from outside.
class Popups : public ::testing::Test {
public:
    void SetUp() override
    {
        UiTest::App();
        // The script has to be in the resources before Create, which looks up template 100 there.
        res.Add("HOST.RC", "RES_RC", kScript);
        ASSERT_TRUE(host.Create());
        host.ShowWindow(SW_SHOW);
        Activate(host.Window());
        auto list = List();
        list.InsertColumn(0, "Name", 90);
        list.InsertColumn(1, "Value", 120);
        // Indexes count from 0 and texts from 1: the cell of row 1 reads "value 2".
        for (int i = 0; i < 4; ++i) {
            list.InsertItem(i, "Item " + std::to_string(i + 1));
            list.SetItemText(i, 1, "value " + std::to_string(i + 1));
        }
        list.SetFocus();
        Settle();
    }

    static void Activate(QWidget* window) { UiTest::Activate(window); }

    Gui::ListView List() { return host.Get<Gui::ListView>(kList); }
    // The list gives the rectangle in its own coordinates. The popups are placed, and ScreenRect
    // answers, in screen coordinates.
    QRect Cell(int item, int sub)
    {
        return InplacePopup::CellOnScreen(host.Item(kList), List().GetSubItemRect(item, sub));
    }
    // The window system gives a clicked control the focus on the press.
    void ClickElsewhere()
    {
        host.Item(kButton)->setFocus(Qt::MouseFocusReason);
        MouseClick(host, host.Item(kButton)->geometry().center());
        Settle();
        ASSERT_TRUE(GetsTheFocus(host.Item(kButton)));
    }
    // Moves the focus without any mouse event, so that a popup has only the focus change to go by.
    void FocusElsewhere()
    {
        host.Item(kButton)->setFocus(Qt::OtherFocusReason);
        Settle();
    }
    // The host is activated again at the end, so that the next step can open its popup with real
    // focus.
    void LoseActivation()
    {
        other.resize(50, 50);
        other.show();
        Activate(&other);
        Activate(host.Window());
    }

    // Declared before the host, which is built with a pointer into these resources. Members are
    // destroyed in reverse order, so the host goes first.
    UiTest::Resources res;
    Gui::Dialog host{kHost, nullptr, &res.Get()};
    QWidget other;
    FrameTest::Scripted scripted;
};

// What happens to one use of a popup, and how many commits it makes.
struct Step {
    const char* name;
    // Takes the popup as a plain dialog, so that one table serves the edit, the combo and the
    // check box.
    std::function<void(Popups&, Gui::Dialog& popup)> act;
    // Commits made by act alone. A commit made later, when a popup left open is closed, is not
    // counted here.
    int calls;
    bool visibleAfter;
};

// In the first two steps the popup is already finished when the focus moves, and that loss must
// not commit a second time or undo the Escape. In the last one the focus stays within the popup,
// so it remains open and commits nothing.
std::vector<Step> Steps()
{
    return {
        {"Enter then the focus loss",
         [](Popups& t, Gui::Dialog& p) {
             PressEnter(p);
             t.FocusElsewhere();
         },
         1, false},
        {"Escape then the focus loss",
         [](Popups& t, Gui::Dialog& p) {
             PressEscape(p);
             t.FocusElsewhere();
         },
         0, false},
        {"a click elsewhere", [](Popups& t, Gui::Dialog&) { t.ClickElsewhere(); }, 1, false},
        {"the window loses activation", [](Popups& t, Gui::Dialog&) { t.LoseActivation(); }, 1, false},
        {"the focus to the popup itself",
         [](Popups&, Gui::Dialog& p) {
             p.Window()->setFocus(Qt::OtherFocusReason);
             Settle();
         },
         0, true},
    };
}

TEST_F(Popups, TheEditCommitsOnceForEnterOrAFocusLossAndNeverAfterEscape)
{
    CInplaceEdit edit;
    // One popup serves all the steps, so a flag left over from one use would spoil the next.
    ASSERT_TRUE(edit.CreateOver(host.Item(kList)));
    std::vector<std::string> got;
    // Read by reference at each commit, so the test can switch to refusing later without a new
    // callback.
    bool answer = true;
    edit.m_commit = [&](const std::string& text) {
        got.push_back(text);
        return answer;
    };
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        got.clear();
        edit.BeginEdit(Cell(1, 1), "value 2");
        Settle();
        ASSERT_TRUE(edit.Window()->isVisible());
        // A loss can only be noticed after the focus has arrived, so this is waited for before the
        // step acts.
        ASSERT_TRUE(GetsTheFocus(edit.Item(IDC_INPLACE_EDITBOX)));
        // "value 2" has 7 characters, so the selection runs from 0 to 7 and typing replaces it.
        // Without it the commit would carry the old text as well.
        EXPECT_EQ(edit.EditBox().GetSel(), (std::pair<int, int>{0, 7})) << "all of the text selected";
        Gui::UserInput::Type(edit, IDC_INPLACE_EDITBOX, "typed");
        step.act(*this, edit);
        EXPECT_EQ(got.size(), static_cast<std::size_t>(step.calls));
        if (!got.empty()) {
            EXPECT_EQ(got.front(), "typed");
        }
        EXPECT_EQ(edit.Window()->isVisible(), step.visibleAfter);
        if (step.visibleAfter) {
            EXPECT_TRUE(edit.Item(IDC_INPLACE_EDITBOX)->hasFocus()) << "the popup passes the focus on to its edit";
            // The popup is still open here, so a real loss has to close it with its one and only
            // commit.
            FocusElsewhere();
            EXPECT_EQ(got.size(), 1u) << "and a later loss still commits once";
        }
    }
    // A callback that refuses: hidden all the same; the next cell starts afresh.
    answer = false;
    got.clear();
    edit.BeginEdit(Cell(2, 1), "value 3");
    Settle();
    // Nothing was typed, and a focus loss still commits: the callback gets the starting text
    // unchanged.
    ClickElsewhere();
    EXPECT_EQ(got, std::vector<std::string>{"value 3"});
    EXPECT_FALSE(edit.Window()->isVisible());
    edit.BeginEdit(Cell(3, 1), "value 4");
    // Checked before any event is handled, so BeginEdit itself has to clear the flags that the
    // last use left.
    EXPECT_FALSE(edit.m_committed);
    EXPECT_FALSE(edit.m_cancelled);
    EXPECT_EQ(InplacePopup::ScreenRect(edit).topLeft(), Cell(3, 1).topLeft());
    EXPECT_EQ(InplacePopup::ScreenRect(edit).width(), Cell(3, 1).width());
    Shoot(host.Window(), "IDD_INPLACE_EDIT");
    // The variables the callback refers to are declared after the popup and so are destroyed
    // before it. Escape ends the edit while they still exist.
    PressEscape(edit);
}

TEST_F(Popups, TheComboCommitsOnceAndItsDropDownIsNoFocusLoss)
{
    CInplaceCombo combo;
    ASSERT_TRUE(combo.CreateOver(host.Item(kList)));
    std::vector<std::pair<int, Gui::ItemData>> got;
    // Opens the combo over a cell of column 1. The choices are added after BeginInplaceCombo,
    // which empties the box, and choice 2 is selected, so a commit must report index 2 with data
    // 100 + 2 = 102. The callback refuses each time, and the popup has to close all the same.
    auto begin = [&](int item) {
        Gui::ListView list = List();
        Ui::BeginInplaceCombo(list, item, 1, combo, [&](int index, Gui::ItemData data) {
            got.emplace_back(index, data);
            return false;
        });
        auto box = combo.Combo();
        for (int i = 0; i < 3; ++i) {
            box.AddString("choice " + std::to_string(i));
            box.SetItemData(i, 100 + i);
        }
        box.SetCurSel(2);
        Settle();
    };
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        got.clear();
        begin(1);
        ASSERT_TRUE(combo.Window()->isVisible());
        ASSERT_TRUE(GetsTheFocus(combo.Item(IDC_COMBO)));
        // The combo prints its focus moves. The capture starts only now, so the lines from opening
        // it are left out.
        testing::internal::CaptureStdout();
        step.act(*this, combo);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got.size(), static_cast<std::size_t>(step.calls));
        if (!got.empty()) {
            EXPECT_EQ(got.front(), (std::pair<int, Gui::ItemData>{2, 102}));
        }
        EXPECT_EQ(combo.Window()->isVisible(), step.visibleAfter);
        if (step.visibleAfter) {
            // Two moves, in this order: from the combo to its dialog, then back again. Neither
            // counts as leaving the popup.
            EXPECT_EQ(out, "user moved focus from combo to dialog, refocus the combo.\n"
                           "dialog gave focus to the combo, don't hide the dialog\n");
            PressEscape(combo);
        }
    }

    // The drop-down list takes the focus while it is open: no loss.
    got.clear();
    begin(2);
    // Opening and closing the list both move the focus, and the checks below want no commit and a
    // visible popup after the pair.
    combo.Combo().ShowDropDown(true);
    Settle();
    EXPECT_TRUE(combo.Combo().GetDroppedState());
    EXPECT_TRUE(combo.Window()->isVisible());
    Shoot(host.Window(), "IDD_INPLACE_COMBO_dropped");
    combo.Combo().ShowDropDown(false);
    Settle();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(combo.Window()->isVisible());

    // Nothing selected commits -1 and CB_ERR.
    combo.Combo().SetCurSel(-1);
    PressEnter(combo);
    EXPECT_EQ(got, (std::vector<std::pair<int, Gui::ItemData>>{{-1, CB_ERR}}));
}

TEST_F(Popups, TheComboCoversItsCellCutAtTheClientWidthAndStartsEmpty)
{
    CInplaceCombo combo;
    ASSERT_TRUE(combo.CreateOver(host.Item(kList)));
    Gui::ListView list = List();
    list.SetColumnWidth(1, 900); // past the client area
    // Stands for a choice from an earlier use, which BeginInplaceCombo has to clear away.
    combo.Combo().AddString("left over");
    Ui::BeginInplaceCombo(list, 0, 1, combo, [](int, Gui::ItemData) { return true; });
    EXPECT_EQ(combo.Combo().GetCount(), 0);
    const QRect cell = Cell(0, 1);
    const QRect placed = InplacePopup::ScreenRect(combo);
    auto* tree = static_cast<QTreeWidget*>(host.Item(kList));
    EXPECT_EQ(placed.left(), cell.left());
    EXPECT_EQ(placed.top(), cell.top() - 2 - 1) << "SM_CYEDGE and SM_CYBORDER above the cell";
    // QRect::right is the last pixel inside the rectangle, hence width - 1. The cell of the 900
    // wide column runs further, and the popup stops at the edge of the viewport.
    EXPECT_EQ(placed.right(), tree->viewport()->mapToGlobal(QPoint(tree->viewport()->width() - 1, 0)).x());
    EXPECT_EQ(combo.Item(IDC_COMBO)->size(), combo.Window()->size()) << "the combo fills the popup";
    // A width of 0 gives the list the combo's own width, while 500 is taken as it is.
    combo.SetDroppedWidth(0);
    EXPECT_EQ(combo.Combo().GetDroppedWidth(), combo.Item(IDC_COMBO)->width());
    combo.SetDroppedWidth(500);
    EXPECT_EQ(combo.Combo().GetDroppedWidth(), 500);
    PressEscape(combo);
}

TEST_F(Popups, TheDefaultCheckTemplateCoversItsCellAndShowsItsState)
{
    CInplaceCheck check;
    ASSERT_TRUE(check.CreateOver(host.Item(kList)));
    check.m_commit = [](bool) { return true; };
    // The empty string is the text and the last argument the state the box starts with.
    check.BeginEdit(Cell(1, 1), "", true);
    Settle();
    EXPECT_TRUE(check.Window()->isVisible());
    EXPECT_EQ(check.Box().GetCheck(), BST_CHECKED);
    Shoot(host.Window(), "IDD_INPLACECHECK");
    PressEscape(check);
}

TEST_F(Popups, TheCheckCommitsOnceAndItsAutoTextFollowsTheClicks)
{
    CInplaceCheck check(IDD_INLINEBOOL);
    ASSERT_TRUE(check.CreateOver(host.Item(kList)));
    std::vector<bool> got;
    check.m_commit = [&](bool checked) {
        got.push_back(checked);
        return true;
    };
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        got.clear();
        // An empty text hands the caption over to the box, which then shows its state: "false"
        // now, "true" after the click.
        check.BeginEdit(Cell(1, 1), "", false);
        Settle();
        ASSERT_TRUE(GetsTheFocus(check.Item(IDC_INLINEBOOL_CHECK)));
        EXPECT_EQ(check.Box().GetText(), "false");
        // Ticked before the step acts, so a commit must carry true. The starting value would be
        // false.
        Gui::UserInput::Click(check, IDC_INLINEBOOL_CHECK);
        EXPECT_EQ(check.Box().GetText(), "true");
        testing::internal::CaptureStdout();
        step.act(*this, check);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got.size(), static_cast<std::size_t>(step.calls));
        if (!got.empty()) {
            EXPECT_TRUE(got.front());
        }
        EXPECT_EQ(check.Window()->isVisible(), step.visibleAfter);
        if (step.visibleAfter) {
            // The check box uses the word edit for itself in these lines, unlike the combo.
            EXPECT_EQ(out, "user moved focus from edit to dialog, refocus the edit.\n"
                           "dialog gave focus to the edit, don't hide the dialog\n");
            PressEscape(check);
        }
    }

    // A given text stays whatever the state.
    check.BeginEdit(Cell(2, 1), "Poisoned", true);
    Settle();
    EXPECT_EQ(check.Box().GetCheck(), BST_CHECKED);
    // Two clicks take the box from ticked to clear and back, so the commit below is true again.
    // The caption is checked in between, where an automatic one would read "false".
    Gui::UserInput::Click(check, IDC_INLINEBOOL_CHECK);
    EXPECT_EQ(check.Box().GetText(), "Poisoned");
    Gui::UserInput::Click(check, IDC_INLINEBOOL_CHECK);
    Shoot(host.Window(), "IDD_INLINEBOOL");
    got.clear();
    PressEnter(check);
    EXPECT_EQ(got, std::vector<bool>{true});
    EXPECT_TRUE(check.m_value) << "the last value committed";
}

} // namespace
