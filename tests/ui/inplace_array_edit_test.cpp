// The array editor run modally offscreen and driven through its list, buttons and popups: the
// edge cases of its three types as one table, the array kept open on an element that cannot be
// stored, and the data list's items and layout. Both leave screenshots.
#include "tests/platform_ui/ui_test_support.h"
#include "ui/DataListDialog.h"
#include "ui/InplaceArrayEdit.h"

#include "core/type_support.h"
#include "core/value_validation.h"
#include "frame_test_support.h"
#include "platform/ui/list_box.h"
#include "platform/ui/user_input.h"
#include "res/resource_subeditors.h"
#include "res/resource_utils.h"
#include "res/shared_resids.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Gui::UserInput::Click;
using Gui::UserInput::PressEnter;
using Gui::UserInput::PressEscape;
using Gui::UserInput::Type;

void Shoot(QWidget* w, const std::string& name)
{
    UiTest::Shoot(w, name);
}

using UiTest::Settle;

// Reads one column back top to bottom, so one comparison with a vector checks the number of rows,
// their order and their texts. Column 0 holds the row numbers, column 1 the values.
std::vector<std::string> Column(CInplaceArrayEdit& a, int column)
{
    std::vector<std::string> out;
    Gui::ListView list = a.List();
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, column));
    return out;
}

// A double click on the row's Value cell, as the user makes it.
void DoubleClickRow(CInplaceArrayEdit& a, int row)
{
    // The cast is unchecked and relies on the list view being built on a QTreeWidget. The cell's
    // rectangle is in viewport coordinates, while the click is given in the dialog's, hence the
    // mapping below.
    auto* tree = static_cast<QTreeWidget*>(a.List().Widget());
    const QPoint inViewport = a.List().GetSubItemRect(row, 1).center();
    Gui::UserInput::DoubleClick(a, tree->viewport()->mapTo(a.Window(), inViewport));
    Settle();
}

// Types a text into the edit popup and presses Enter.
void TypeIn(CInplaceArrayEdit& a, const std::string& text)
{
    // A failed ASSERT returns from this helper only. The driver that called it goes on with its
    // next line, so one hidden popup can bring further failures after it.
    ASSERT_TRUE(a.m_edit.Window()->isVisible());
    Type(a.m_edit, IDC_INPLACE_EDITBOX, text);
    PressEnter(a.m_edit);
    Settle();
}

// Asks the validator itself for the refusal it gives a one-byte value, so the table compares the
// editor's message with that text and not with a copy of it.
std::string HexMessage(const std::string& text)
{
    return Types::validate_hex_edit("byte", 1, text, [](int v) { return Types::int_to_hex(v, 2); }).second;
}

class ArrayEdit : public ::testing::Test {
protected:
    void SetUp() override { UiTest::App(); }

    struct Run {
        int result;
        std::string text;
    };
    // One modal run from set-up to result. The driver runs inside DoModal, so it has to end the
    // dialog itself: each one in this file finishes with a click on OK or Cancel.
    Run Start(const std::string& type, const std::string& text, std::function<void(CInplaceArrayEdit&)> driver,
              bool upper = false)
    {
        CInplaceArrayEdit a;
        a.m_type = type;
        a.m_arrayText = text;
        a.m_title = "Edit Things";
        a.m_upperHex = upper;
        // The text a row gets from Ins or App before the user edits it. Any type other than str[]
        // and byte[] falls through to "false", which suits bool[].
        a.m_newElement = type == "str[]" ? "NewItem" : type == "byte[]" ? "0x00" : "false";
        // With no driver nothing is scripted for the dialog, which is meant for a run where
        // DoModal comes back by itself.
        if (driver)
            scripted.ui.Drive(IDD_INPLACEARRAYEDIT, [&](Gui::Dialog&) {
                // The popups live by focus and activation, so the dialog is made active and
                // settled before the driver opens one.
                UiTest::Activate(a.Window());
                Settle();
                driver(a);
            });
        // The scripted lambda holds a and driver by reference. Both outlive this call, inside
        // which the lambda runs.
        const int result = a.DoModal();
        // The text is copied out before the editor goes out of scope. After OK it is the rebuilt
        // array, after Cancel still the one passed in.
        return {result, a.m_arrayText};
    }

    FrameTest::Scripted scripted;
};

// One row of the table: an array text, what the user does to it, and the result, text and message
// boxes that must follow. An empty drive stands for a dialog that gives up while loading.
struct Case {
    const char* name;
    const char* type;
    const char* text;
    // The prompts are passed in because a message box blocks the step that raises it: its answer
    // has to be queued before that step.
    std::function<void(CInplaceArrayEdit&, Gui::QueuedPrompts&)> drive;
    int result;
    std::string after;
    // The exact texts in the order shown. The IDABORT row leaves this empty, as its message is
    // checked by its beginning only.
    std::vector<std::string> messages;
};

TEST_F(ArrayEdit, EdgeCasesOfTheThreeTypes)
{
    // Expected both after OK, where the edited byte is written in upper case again, and after
    // Cancel, where the text was never touched.
    const std::string bytes = "byte[]{ 0x0A 0xFF }";
    ::testing::internal::CaptureStderr();
    // Worked out ahead of the table so that the capture around it takes whatever the validator
    // prints.
    const std::string refusedPrefixless = HexMessage("0A");
    ::testing::internal::GetCapturedStderr();
    const std::vector<Case> cases = {
        {"a byte in lower case, then OK",
         "byte[]",
         "byte[]{ 0x0A 0xFF }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts&) {
             EXPECT_EQ(a.GetWindowText(), "Edit Things");
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"0x0A", "0xFF"}));
             DoubleClickRow(a, 0);
             TypeIn(a, "0xa");
             // The new value is padded to two digits and keeps the lower case that m_upperHex =
             // false asks for. The row not edited still shows 0xFF.
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"0x0a", "0xFF"}));
             Click(a, IDOK);
         },
         IDOK,
         bytes,
         {}},
        {"a byte past 0xFF",
         "byte[]",
         "byte[]{ 0x0A 0xFF }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts& p) {
             // Queued first, because the Enter inside TypeIn raises the refusal before TypeIn
             // returns.
             p.AnswerMessageBox(IDOK);
             DoubleClickRow(a, 0);
             TypeIn(a, "0x100");
             // 0x100 is 256, one more than a byte holds, so the row keeps its old value.
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"0x0A", "0xFF"}));
             Click(a, IDCANCEL);
         },
         IDCANCEL,
         bytes,
         {HexMessage("0x100")}},
        {"a byte without its prefix",
         "byte[]",
         "byte[]{ 0x0A 0xFF }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts& p) {
             p.AnswerMessageBox(IDOK);
             DoubleClickRow(a, 1);
             // 0A would fit in a byte. It is refused for its form, not for its value.
             TypeIn(a, "0A");
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"0x0A", "0xFF"}));
             Click(a, IDCANCEL);
         },
         IDCANCEL,
         bytes,
         {refusedPrefixless}},
        {"a blank typed",
         "str[]",
         "str[]{ one two }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts& p) {
             p.AnswerMessageBox(IDOK);
             a.EditElement(1);
             TypeIn(a, "");
             // The refused blank leaves "two" in place, so OK has nothing to remove and saves the
             // array as it was.
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"one", "two"}));
             Click(a, IDOK);
         },
         IDOK,
         "str[]{ one two }",
         {"Blank entries are not allowed."}},
        {"blank rows at OK",
         "str[]",
         "str[]{ one two three }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts& p) {
             p.AnswerMessageBox(IDOK);
             // Written straight into the list, past the popup that refuses a blank, so that OK
             // itself has to deal with empty rows. Rows 0 and 2 go and only "two" is left.
             a.List().SetItemText(0, 1, "");
             a.List().SetItemText(2, 1, "");
             Click(a, IDOK);
         },
         IDOK,
         "str[]{ two }",
         {"Removed 2 blank entries."}},
        {"Ins without a mark appends",
         "str[]",
         "str[]{ A B }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts&) {
             // Ins goes by the selection mark, and -1 means that no row is marked. With a mark the
             // new row would go before it, as the second half of this case shows.
             ASSERT_EQ(a.List().GetSelectionMark(), -1);
             Click(a, IDC_BUTTON1);
             Settle();
             EXPECT_TRUE(a.m_edit.Window()->isVisible()) << "the new row is edited";
             EXPECT_EQ(a.m_edit.GetText(), "NewItem");
             Shoot(a.Window(), "IDD_INPLACEARRAYEDIT");
             // Escape drops the edit but not the row, which stays with its starting text.
             PressEscape(a.m_edit);
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"A", "B", "NewItem"}));
             // The new row takes the mark, so another Ins now would go before row 2. The mark is
             // moved to 0 to insert at the top.
             EXPECT_EQ(a.List().GetSelectionMark(), 2);
             // Ins at the mark: before the marked row.
             a.List().SetSelectionMark(0);
             Click(a, IDC_BUTTON1);
             Settle();
             TypeIn(a, "First");
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"First", "A", "B", "NewItem"}));
             // The row numbers are given out afresh after an insertion in front, so they still run
             // from 1 without a gap.
             EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
             Click(a, IDOK);
         },
         IDOK,
         "str[]{ First A B NewItem }",
         {}},
        {"Del of the last row, then with nothing selected",
         "bool[]",
         "bool[]{ true false true }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts& p) {
             Gui::ListView list = a.List();
             list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
             Click(a, IDC_BUTTON2);
             EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"true", "false"}));
             // Row 2 no longer exists, so mark and selection step back to row 1. A second Del
             // would then remove that one.
             EXPECT_EQ(list.GetSelectionMark(), 1);
             EXPECT_EQ(list.GetNextSelectedItem(-1), 1) << "the new last row";
             // A state of 0 under the LVIS_SELECTED mask clears just that bit and leaves the list
             // with nothing selected.
             list.SetItemState(1, 0, LVIS_SELECTED);
             p.AnswerMessageBox(IDOK);
             Click(a, IDC_BUTTON2);
             EXPECT_EQ(p.Log().back().flags, MB_OK | MB_ICONWARNING);
             // Del without a selection only warns. Both rows are still there.
             EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "2"}));
             Click(a, IDOK);
         },
         IDOK,
         "bool[]{ true false }",
         {"Please select an item to remove."}},
        {"a bool ticked",
         "bool[]",
         "bool[]{ true false }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts&) {
             // In a bool[] the double click opens the check box popup in place of the text edit.
             DoubleClickRow(a, 1);
             ASSERT_TRUE(a.m_check.Window()->isVisible());
             EXPECT_EQ(a.m_check.Box().GetText(), "false");
             Click(a.m_check, IDC_INLINEBOOL_CHECK);
             EXPECT_EQ(a.m_check.Box().GetText(), "true");
             PressEnter(a.m_check);
             Click(a, IDOK);
         },
         IDOK,
         "bool[]{ true true }",
         {}},
        {"an empty str[] and App",
         "str[]",
         "str[]{  }",
         [](CInplaceArrayEdit& a, Gui::QueuedPrompts&) {
             // Nothing between the braces gives no rows at all, not one blank row.
             EXPECT_EQ(a.List().GetItemCount(), 0);
             Click(a, IDC_BUTTON3);
             Settle();
             PressEscape(a.m_edit);
             EXPECT_EQ(Column(a, 1), std::vector<std::string>{"NewItem"});
             Click(a, IDOK);
         },
         IDOK,
         "str[]{ NewItem }",
         {}},
        {"an array text of another type", "byte[]", "bool[]{ true }", nullptr, IDABORT, "bool[]{ true }", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompts belong to the fixture and their log grows from row to row. The count taken
        // here lets the check below look only at the boxes of this run.
        const std::size_t before = scripted.Prompts().MessageTexts().size();
        // This row has no driver to queue an answer, so the loop does it for the load error.
        if (c.result == IDABORT)
            scripted.Prompts().AnswerMessageBox(IDOK);
        ::testing::internal::CaptureStderr(); // the parsers' error lines
        // Start wants a driver with one argument, so the row's own is wrapped to add the prompts.
        // An empty drive has to become an empty function, since a wrapper around it would count as
        // a driver.
        const Run run = Start(c.type, c.text,
                              c.drive ? [&](CInplaceArrayEdit& a) { c.drive(a, scripted.Prompts()); }
                                      : std::function<void(CInplaceArrayEdit&)>());
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.text, c.after);
        const auto texts = scripted.Prompts().MessageTexts();
        const std::vector<std::string> shown(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        if (c.result == IDABORT) {
            ASSERT_EQ(shown.size(), 1u);
            // rfind with position 0 can only match at the very start, so this asks whether the
            // text begins with the prefix. What follows it is left open.
            EXPECT_EQ(shown[0].rfind("Error loading inplace array data:\n", 0), 0u) << shown[0];
            EXPECT_EQ(scripted.Prompts().Log().back().flags & MB_ICONMASK, MB_ICONERROR);
        } else {
            EXPECT_EQ(shown, c.messages);
        }
    }
}

// "x y" gets past the edit popup and is refused only when OK turns the list into text. The driver
// sees the first OK fail, corrects the row and lets the second OK end the dialog.
TEST_F(ArrayEdit, AnElementThatCannotBeStoredKeepsTheDialogOpenOnItsRow)
{
    std::string message;
    const Run run = Start("str[]", "str[]{ a b c }", [&](CInplaceArrayEdit& a) {
        a.EditElement(1);
        TypeIn(a, "x y");
        scripted.Prompts().AnswerMessageBox(IDOK);
        ::testing::internal::CaptureStderr();
        Click(a, IDOK);
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(a.IsEnded()) << "what the user typed is not thrown away";
        message = scripted.Prompts().MessageTexts().back();
        // Index 1 is the row that the message counts as "Row 2", and it is selected so that the
        // user finds it.
        EXPECT_EQ(a.List().GetSelectionMark(), 1);
        EXPECT_EQ(a.List().GetNextSelectedItem(-1), 1);
        EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "x y", "c"}));
        // The failed save leaves the stored text as it came in, without a half-written array.
        EXPECT_EQ(a.m_arrayText, "str[]{ a b c }");
        a.EditElement(1);
        TypeIn(a, "xy");
        Click(a, IDOK);
    });
    EXPECT_EQ(message, "Unable to save the array:\nto_string(mfcstr) doesn't yet support strings with embedded "
                       "spaces\nRow 2: x y");
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.text, "str[]{ a xy c }");
}

TEST(DataList, SetItemsReplacesTheItemsAndTheListGrowsWithTheWindow)
{
    UiTest::App();
    CDataListDialog d;
    // Set before there is a window: the dialog keeps the items and fills the list when it is
    // created.
    d.SetItems({{"kept before the window", 7}});
    ASSERT_TRUE(d.Create());
    d.ShowWindow(SW_SHOW);
    auto list = d.Get<Gui::ListBox>(IDC_LISTBOX);
    EXPECT_EQ(list.GetCount(), 1);
    // Two calls in a row, so that adding would show: replacing gives 2 items, adding to the first
    // one would give 1 + 3 + 2 = 6.
    d.SetItems({{"Battle 01", 1}, {"Battle 02", 2}, {"Battle 7F", 0x7F}});
    d.SetItems({{"Enemy 10", 0x10}, {"Enemy 11", 0x11}});
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(0), "Enemy 10");
    EXPECT_EQ(list.GetItemData(1), 0x11);
    EXPECT_EQ(d.GetWindowText(), "Data List");
    // isHidden asks whether the button itself was hidden, not whether it happens to be out of
    // sight with its parent.
    EXPECT_TRUE(d.Item(IDCANCEL)->isHidden());

    QWidget* w = d.Window();
    const QRect listBefore = d.Item(IDC_LISTBOX)->geometry();
    const QRect okBefore = d.Item(IDOK)->geometry();
    const QSize before = w->size();
    // Different amounts across and down, so that a mix-up of width and height would show in the
    // checks below.
    w->resize(before.width() + 120, before.height() + 80);
    Settle();
    // The list takes up the whole growth from a fixed top left corner, while OK moves by the same
    // amount and keeps its size.
    EXPECT_EQ(d.Item(IDC_LISTBOX)->geometry().size(), listBefore.size() + QSize(120, 80));
    EXPECT_EQ(d.Item(IDC_LISTBOX)->geometry().topLeft(), listBefore.topLeft());
    EXPECT_EQ(d.Item(IDOK)->geometry(), okBefore.translated(120, 80)) << "OK keeps to the corner";
    EXPECT_EQ(w->width() - d.Item(IDOK)->geometry().right(), before.width() - okBefore.right());
    Shoot(w, "IDD_DATALIST");
}

} // namespace
