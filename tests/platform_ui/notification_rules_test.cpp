/*
 * Checks which notices a dialog's controls send, and when. The fixture builds one dialog with each
 * kind of control and logs the notices as "id:code" strings, which a table of actions is compared
 * against. In that table, text set from code notifies as typing does, while selections and checks
 * set from code stay silent. The other tests replace the log with handlers of their own, to see
 * what a control reports while its notice is being handled. The last one follows the focus as it
 * moves between controls.
 */
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Gui;

namespace {

// These values must match the numbers written in the script below, where 101 is the first edit and
// 111 the multi-line one. They also have to stay consecutive, because the fixture loops from kEdit
// to kMulti.
enum : int {
    kEdit = 101,
    kCombo,
    kList,
    kQuietList,
    kAutoCheck,
    kCheck,
    kRadioA,
    kRadioB,
    kPush,
    kDisabled,
    kMulti,
};

// WS_GROUP on the first radio button opens a group that the second one joins by having no such
// style. List 104 differs from 103 only in lacking LBS_NOTIFY, apart from its place.
const char* kScript = "// n\n"
                      "1 DIALOGEX 0, 0, 200, 200\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    EDITTEXT 101,0,0,50,14\n"
                      "    COMBOBOX 102,0,20,50,80,CBS_DROPDOWNLIST\n"
                      "    LISTBOX 103,60,0,50,50\n"
                      "    LISTBOX 104,60,60,50,50,NOT LBS_NOTIFY\n"
                      "    AUTOCHECKBOX \"a\",105,0,120,50,10\n"
                      "    CHECKBOX \"c\",106,0,130,50,10\n"
                      "    AUTORADIOBUTTON \"ra\",107,0,140,50,10,WS_GROUP\n"
                      "    AUTORADIOBUTTON \"rb\",108,0,150,50,10\n"
                      "    PUSHBUTTON \"p\",109,0,160,50,14\n"
                      "    PUSHBUTTON \"d\",110,60,160,50,14,WS_DISABLED\n"
                      "    EDITTEXT 111,120,0,50,40,ES_MULTILINE\n"
                      "END\n";

class NotificationRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("N.RC", "RES_RC", kScript);
        dlg_ = std::make_unique<Dialog>(1, nullptr, &r_.Get());
        ASSERT_TRUE(dlg_->Create()) << "template";
        const int codes[] = {BN_CLICKED, EN_CHANGE, EN_UPDATE, CBN_SELCHANGE, LBN_SELCHANGE};
        // Each code is registered for each control, even where the two do not belong together, so
        // that a notice from an unexpected control shows up in the log too.
        for (int id = kEdit; id <= kMulti; ++id)
            for (int code : codes)
                dlg_->On(id, code,
                         [this, id, code] { log_.push_back(std::to_string(id) + ":" + std::to_string(code)); });
        // Leaves the rows in the order b, a, c, which the row numbers in the tests rely on.
        for (const char* s : {"b", "a", "c"}) {
            dlg_->Get<ComboBox>(kCombo).AddString(s);
            dlg_->Get<ListBox>(kList).AddString(s);
            dlg_->Get<ListBox>(kQuietList).AddString(s);
        }
    }

    // Declared before the dialog, so that the resources it points to are destroyed after it.
    UiTest::Resources r_;
    std::unique_ptr<Dialog> dlg_;
    std::vector<std::string> log_;
};

// Must format exactly as the handlers in SetUp do, since the log is compared as text.
std::string N(int id, int code)
{
    return std::to_string(id) + ":" + std::to_string(code);
}

} // namespace

TEST_F(NotificationRulesTest, CodeAndUserActionsNotifyAsTheWindowSystemDoes)
{
    struct Case {
        const char* what;
        std::function<void(Dialog&)> act;
        std::vector<std::string> expected;
    };
    // The cases share one dialog and run in order, so each starts from what the one before left.
    // The second edit case needs this: the text is already "x", and setting it again must still
    // notify. EN_UPDATE must come before EN_CHANGE, as the lists are compared in order.
    const std::vector<Case> cases = {
        {"edit text set from code",
         [](Dialog& d) { d.Get<Edit>(kEdit).SetText("x"); },
         {N(kEdit, EN_UPDATE), N(kEdit, EN_CHANGE)}},
        {"edit text set again, unchanged",
         [](Dialog& d) { d.Get<Edit>(kEdit).SetText("x"); },
         {N(kEdit, EN_UPDATE), N(kEdit, EN_CHANGE)}},
        {"edit typed by the user",
         [](Dialog& d) { UserInput::Type(d, kEdit, "typed"); },
         {N(kEdit, EN_UPDATE), N(kEdit, EN_CHANGE)}},
        {"selection replaced from code",
         [](Dialog& d) { d.Get<Edit>(kEdit).ReplaceSel("!"); },
         {N(kEdit, EN_UPDATE), N(kEdit, EN_CHANGE)}},
        {"multi-line edit set from code",
         [](Dialog& d) { d.Get<Edit>(kMulti).SetText("a\r\nb"); },
         {N(kMulti, EN_UPDATE), N(kMulti, EN_CHANGE)}},
        {"combo selection from code", [](Dialog& d) { d.Get<ComboBox>(kCombo).SetCurSel(1); }, {}},
        {"combo items changed from code",
         [](Dialog& d) {
             // Inserts z at the front and deletes it again, then appends d, so the combo box holds
             // b, a, c, d for the pick of row 2 that follows.
             ComboBox c = d.Get<ComboBox>(kCombo);
             c.InsertString(0, "z");
             c.DeleteString(0);
             c.AddString("d");
         },
         {}},
        {"combo item picked by the user",
         [](Dialog& d) { UserInput::Select(d, kCombo, 2); },
         {N(kCombo, CBN_SELCHANGE)}},
        {"list selection from code", [](Dialog& d) { d.Get<ListBox>(kList).SetCurSel(2); }, {}},
        {"list selection cleared from code", [](Dialog& d) { d.Get<ListBox>(kList).SetCurSel(-1); }, {}},
        {"selected list item deleted from code",
         [](Dialog& d) {
             // Deleting the selected row removes the selection without a user's action, so no
             // notice is due. The insertion brings the list back to three rows, and row 1 is there
             // for the pick below.
             ListBox l = d.Get<ListBox>(kList);
             l.SetCurSel(0);
             l.DeleteString(0);
             l.InsertString(0, "a");
         },
         {}},
        {"list item picked by the user", [](Dialog& d) { UserInput::Select(d, kList, 1); }, {N(kList, LBN_SELCHANGE)}},
        {"list without LBS_NOTIFY picked by the user", [](Dialog& d) { UserInput::Select(d, kQuietList, 1); }, {}},
        {"check set from code", [](Dialog& d) { d.Get<Button>(kAutoCheck).SetCheck(BST_CHECKED); }, {}},
        {"radio set from code", [](Dialog& d) { d.Get<Button>(kRadioB).SetCheck(BST_CHECKED); }, {}},
        {"automatic check box clicked",
         [](Dialog& d) { UserInput::Click(d, kAutoCheck); },
         {N(kAutoCheck, BN_CLICKED)}},
        {"plain check box clicked", [](Dialog& d) { UserInput::Click(d, kCheck); }, {N(kCheck, BN_CLICKED)}},
        {"automatic radio clicked", [](Dialog& d) { UserInput::Click(d, kRadioA); }, {N(kRadioA, BN_CLICKED)}},
        {"push button clicked", [](Dialog& d) { UserInput::Click(d, kPush); }, {N(kPush, BN_CLICKED)}},
        {"disabled button clicked", [](Dialog& d) { UserInput::Click(d, kDisabled); }, {}},
    };
    for (const Case& c : cases) {
        // Drops what SetUp or the previous case has logged, so each case answers for its own
        // notices.
        log_.clear();
        c.act(*dlg_);
        EXPECT_EQ(log_, c.expected) << c.what;
    }
}

TEST_F(NotificationRulesTest, AListRowClickedShowsAsTheSelectionInsideItsNotice)
{
    Dialog& d = *dlg_;
    auto* list = qobject_cast<QListWidget*>(d.Item(kList));
    ASSERT_NE(list, nullptr);
    d.Window()->show();
    std::vector<int> seen;
    // Reads the selection inside the notice. If the notice came before the selection moved, the
    // first value would not be 1 and the rest would lag one click behind.
    d.On(kList, LBN_SELCHANGE, [&] { seen.push_back(d.Get<ListBox>(kList).GetCurSel()); });
    // Starts with no selection and never repeats a row, so each click is a change and brings a
    // notice.
    for (int row : {1, 2, 0}) {
        QListWidgetItem* item = list->item(row);
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST_F(NotificationRulesTest, ClicksChangeOnlyAutomaticButtons)
{
    Dialog& d = *dlg_;
    UserInput::Click(d, kAutoCheck);
    EXPECT_EQ(d.Get<Button>(kAutoCheck).GetCheck(), BST_CHECKED);
    UserInput::Click(d, kCheck);
    // The click does send BN_CLICKED, but a plain check box leaves its mark alone.
    EXPECT_EQ(d.Get<Button>(kCheck).GetCheck(), BST_UNCHECKED); // its handler decides
    // Set first so that the click on the other radio button has a mark to take away.
    d.Get<Button>(kRadioB).SetCheck(BST_CHECKED);
    UserInput::Click(d, kRadioA);
    EXPECT_EQ(d.Get<Button>(kRadioA).GetCheck(), BST_CHECKED);
    EXPECT_EQ(d.Get<Button>(kRadioB).GetCheck(), BST_UNCHECKED); // same group
}

TEST_F(NotificationRulesTest, UserSelectionIsWhatTheControlsReportAfterwards)
{
    Dialog& d = *dlg_;
    // The notices are covered by the table above; here the state after the user's choice counts,
    // read through the same wrappers that a dialog would use.
    UserInput::Select(d, kList, 2);
    EXPECT_EQ(d.Get<ListBox>(kList).GetCurSel(), 2);
    UserInput::Select(d, kCombo, 1);
    EXPECT_EQ(d.Get<ComboBox>(kCombo).GetCurSel(), 1);
    EXPECT_EQ(d.Get<ComboBox>(kCombo).GetText(), "a"); // items b, a, c
}

// What a handler reads at the notice of a user's choice is the row the user chose, and the notice
// comes once: clicks on the viewport and keys through the platform, from a row selected before.
TEST_F(NotificationRulesTest, AHandlerReadsTheRowTheUserChoseAtTheNotice)
{
    Dialog& d = *dlg_;
    d.Window()->show();
    std::vector<int> seen;
    d.On(kList, LBN_SELCHANGE, [&] { seen.push_back(d.Get<ListBox>(kList).GetCurSel()); });
    d.On(kCombo, CBN_SELCHANGE, [&] { seen.push_back(d.Get<ComboBox>(kCombo).GetCurSel()); });
    auto* list = qobject_cast<QListWidget*>(d.Item(kList));
    auto* combo = d.Item(kCombo);

    // A selection set from code sends no notice, so seen is still empty when the click comes.
    d.Get<ListBox>(kList).SetCurSel(0);
    UiTest::ClickRow(list, 2);
    EXPECT_EQ(seen, (std::vector<int>{2})) << "a click on the third row";
    seen.clear();
    UiTest::ClickRow(list, 1);
    EXPECT_EQ(seen, (std::vector<int>{1})) << "a click on the second row";
    seen.clear();
    // The key moves on from row 1, where the last click left the selection, to row 2.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(seen, (std::vector<int>{2})) << "the down key";
    seen.clear();
    // Row 2 is already chosen through the key, so this click must not bring a second notice.
    UiTest::ClickRow(list, 2);
    EXPECT_TRUE(seen.empty()) << "a click on the row already chosen changes nothing";

    d.Get<ComboBox>(kCombo).SetCurSel(0);
    seen.clear();
    // With the list closed, the key changes the choice directly from row 0 to row 1, and that
    // counts as a user's choice.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(seen, (std::vector<int>{1})) << "the down key on a closed drop-down list";
}

TEST_F(NotificationRulesTest, KillFocusNamesTheWindowGainingTheFocusAndAComboListIsNoLoss)
{
    Dialog& d = *dlg_;
    d.ShowWindow(SW_SHOW);
    // Keyboard focus moves between widgets only in the active window; without this the focus
    // notices below would not come.
    UiTest::Activate(d.Window());
    std::vector<std::pair<int, QWidget*>> losses;
    // The id is captured as id = id because C++17 lambdas cannot capture a structured binding by
    // its plain name.
    for (auto [id, code] : {std::pair{kEdit, EN_KILLFOCUS}, std::pair{kCombo, CBN_KILLFOCUS}})
        d.On(id, code, [&d, &losses, id = id] { losses.emplace_back(id, d.CurrentNotify().focus); });
    d.Item(kEdit)->setFocus(Qt::OtherFocusReason);
    // The edit loses the focus here, and its notice must already name the combo box as the window
    // that gains it.
    d.Item(kCombo)->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(losses, (std::vector<std::pair<int, QWidget*>>{{kEdit, d.Item(kCombo)}}));

    // On a real display the drop-down's focus changes arrive in their own time: each is waited for.
    d.Get<ComboBox>(kCombo).ShowDropDown(true);
    // Waits after opening and again after closing, so that a late focus change is counted before
    // the size is checked.
    UiTest::Settle();
    d.Get<ComboBox>(kCombo).ShowDropDown(false);
    UiTest::Settle();
    EXPECT_EQ(losses.size(), 1u) << "the drop-down list took the focus only for a while";
    // Now the focus really leaves the combo box, so a second loss is recorded, with the push
    // button as the one that gains it.
    d.Item(kPush)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(losses.back(), (std::pair<int, QWidget*>{kCombo, d.Item(kPush)}));
}
