// The "New Label" dialog from its template, driven through its controls, and the rename that
// writes the label and replaces the one item of the editor's list box or combo box.
#include "tests/platform_ui/ui_test_support.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"

#include "label_project.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "tests/support/qt/TestResources.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <sys/stat.h>

using namespace LabelTest;
using Gui::UserInput::Click;
using Gui::UserInput::Type;

namespace {

// The template's number, which ui_.Drive uses to match a script to this dialog and which the
// dialog also reports as its help id.
constexpr int IDD_NEWLABEL = 400;
constexpr int IDC_LABEL = 4005;

// An editor's window with the four kinds of box a label list sits in.
constexpr int kHost = 9100;
constexpr int kCombo = 10, kSortedCombo = 11, kList = 12, kSortedList = 13;
// The numbers in this script must agree with kHost and the four box constants, because the fixture
// looks the boxes up by number. Within each pair the styles differ by the sort flag alone.
const char* kHostScript = "// a window with label lists\n"
                          "9100 DIALOGEX 0, 0, 240, 120\n"
                          "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                          "FONT 8, \"MS Shell Dlg\"\n"
                          "BEGIN\n"
                          "    COMBOBOX 10,4,4,100,80,CBS_DROPDOWNLIST\n"
                          "    COMBOBOX 11,120,4,100,80,CBS_DROPDOWNLIST | CBS_SORT\n"
                          "    LISTBOX 12,4,24,100,90,LBS_NOTIFY\n"
                          "    LISTBOX 13,120,24,100,90,LBS_NOTIFY | LBS_SORT\n"
                          "END\n";

void Shoot(Gui::Dialog& d, const char* name)
{
    UiTest::Shoot(d, name);
}

// What a box shows: each item's text and data, and the selection.
struct BoxState {
    std::vector<std::pair<std::string, Gui::ItemData>> items;
    int selected = -1;
    // The defaulted comparison covers text, data, item order and selection together, so one
    // EXPECT_EQ catches a lost data value or a moved item as well as a wrong text.
    bool operator==(const BoxState&) const = default;
};

// The two box classes name their text getter differently. if constexpr drops the branch that
// doesn't apply; with a plain if, both getters would have to exist on each class.
template <class Box>
BoxState StateOf(Box box)
{
    BoxState s;
    for (int i = 0; i < box.GetCount(); ++i) {
        if constexpr (std::is_same_v<Box, Gui::ComboBox>)
            s.items.emplace_back(box.GetLBText(i), box.GetItemData(i));
        else
            s.items.emplace_back(box.GetText(i), box.GetItemData(i));
    }
    s.selected = box.GetCurSel();
    return s;
}

// A test first registers what the user will do, through ui_.Drive or DriveOk, and then calls Run
// or EditLabelDialog. That order is needed because the dialog is modal: the call returns only
// after the script has closed it. Afterwards the test compares the returned text, the label passed
// by reference, the recorded writes and the box's state.
class NewLabelTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a window that was
    // not created.
    void SetUp() override
    {
        ASSERT_NE(QApplication::instance(), nullptr);
        // The host's template is added before the dialog is built, since the dialog is handed
        // these resources to find template 9100 in.
        res_.Add("HOST.RC", "RES_RC", kHostScript);
        host_ = std::make_unique<Gui::Dialog>(kHost, nullptr, &res_.Get());
        ASSERT_TRUE(host_->Create());
        // Three battles, each item carrying the battle's game number as its data.
        for (int box : {kCombo, kSortedCombo}) {
            auto c = host_->Get<Gui::ComboBox>(box);
            for (int i = 0; i < 3; ++i) {
                c.InsertString(i, "Battle " + std::to_string(i));
                // Data of 100 to 102 can't be mistaken for the positions 0 to 2, so a rename that
                // stored the index as the item's data would fail the comparison.
                c.SetItemData(i, 100 + i);
            }
            // With the middle item selected, renaming item 1 exercises the selected case and
            // renaming 0 or 2 the unselected one.
            c.SetCurSel(1);
        }
        for (int box : {kList, kSortedList}) {
            auto l = host_->Get<Gui::ListBox>(box);
            for (int i = 0; i < 3; ++i) {
                l.InsertString(i, "Battle " + std::to_string(i));
                l.SetItemData(i, 100 + i);
            }
            l.SetCurSel(1);
        }
    }

    // A writer that records its calls and can be made to fail.
    LabelWriteFunc Recorder()
    {
        // The lambda keeps the fixture's address, so it must not outlive the test. It ignores the
        // project it is given and leaves the label file untouched; tests that check the file pass
        // Editorlabels::WriteBattleLabel instead.
        return [this](CVarnholdProject&, int index, std::string text) {
            calls_.emplace_back(index, text);
            if (writerFails_)
                throw std::runtime_error("the writer failed");
        };
    }

    void DriveOk(const std::string& text, const char* shot = nullptr)
    {
        // The script runs after DriveOk has returned, so text is captured by copy. A captured
        // reference could dangle by then, for instance when a caller passes a temporary.
        ui_.Drive(IDD_NEWLABEL, [text, shot](Gui::Dialog& d) {
            Type(d, IDC_LABEL, text);
            // The picture is taken before OK, while the dialog is still open with the typed text
            // in it.
            if (shot)
                Shoot(d, shot);
            Click(d, IDOK);
        });
    }

    // A maxLength of -1 means no limit. The label is both input and output: OK puts the new text
    // in it, Cancel leaves it alone, and the returned string is expected to agree with it either
    // way.
    std::string Run(int maxLength, std::string& label, int index, Gui::ListBox* list, Gui::ComboBox* combo)
    {
        return EditLabelDialog(lp_.project, maxLength, label, Recorder(), index, list, combo);
    }

    // Numbers other than the two combo boxes are taken for list boxes, so a new combo box in the
    // host script must be added to this test too.
    BoxState State(int box)
    {
        if (box == kCombo || box == kSortedCombo)
            return StateOf(host_->Get<Gui::ComboBox>(box));
        return StateOf(host_->Get<Gui::ListBox>(box));
    }

    // Problems the scripted UI reports become non-fatal failures of the running test, which then
    // carries on.
    Gui::ScriptedUi ui_{[](const std::string& m) { ADD_FAILURE() << m; }};
    TestSupport::TestResources res_;
    // Declared after res_, so it is destroyed first, while the resources it was given a pointer to
    // still exist.
    std::unique_ptr<Gui::Dialog> host_;
    // The count of 3 matches the three items in each box and makes 0 to 2 the valid indexes. The
    // IndexPastTheCount row relies on that when it writes to index 3.
    LabelProject lp_{"BATTLELABELS=BATTLE_COUNT\r\n", Value("BATTLE_COUNT", "3"),
                     "[BATTLELABELS]\r\n0=Battle 0\r\n1=Battle 1\r\n2=Battle 2\r\n"};
    std::vector<std::pair<int, std::string>> calls_;
    bool writerFails_ = false;
};

TEST_F(NewLabelTest, TheTemplateShowsTheCurrentLabel)
{
    // The script ends with Cancel because DoModal below would not return until something closes
    // the dialog.
    ui_.Drive(IDD_NEWLABEL, [](Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New Label");
        EXPECT_EQ(d.Get<Gui::Edit>(IDC_LABEL).GetText(), "Battle 1");
        Shoot(d, "IDD_NEWLABEL");
        Click(d, IDCANCEL);
    });
    CNewLabel dlg;
    dlg.label = "Battle 1";
    EXPECT_EQ(dlg.GetHelpId(), 400);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(NewLabelTest, CancelWritesNothingAndChangesNothing)
{
    const BoxState before = State(kCombo);
    // The typed text differs from the label, so if Cancel let it through, it would show in the
    // result, the label, the recorded calls or the combo box.
    ui_.Drive(IDD_NEWLABEL, [](Gui::Dialog& d) {
        Type(d, IDC_LABEL, "Never");
        Click(d, IDCANCEL);
    });
    std::string label = "Battle 1";
    auto combo = host_->Get<Gui::ComboBox>(kCombo);
    EXPECT_EQ(Run(-1, label, 1, nullptr, &combo), "Battle 1");
    EXPECT_EQ(label, "Battle 1");
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(State(kCombo), before);
}

// OK replaces the item at its position with its data; the selection comes back by position; a
// sorted box is not re-sorted.
struct Rename {
    const char* name;
    int box;
    // Serves both as the item's position in the box and as the label index handed to the writer.
    int index;
    std::string text;
};

// GoogleTest finds this through the parameter's namespace and uses it in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const Rename& r, std::ostream* os)
{
    *os << r.name;
}

class Renames : public NewLabelTest, public ::testing::WithParamInterface<Rename> {};

TEST_P(Renames, ReplaceTheOneItemKeepingDataAndSelection)
{
    const Rename& r = GetParam();
    // The expectation is the box's own earlier state with one text exchanged, so data, order and
    // selection must stay as they were. For ComboSelected that is Battle 0 with 100, Pirates with
    // 101 and Battle 2 with 102, with item 1 still selected.
    BoxState expected = State(r.box);
    expected.items[static_cast<std::size_t>(r.index)].first = r.text;
    DriveOk(r.text);
    std::string label = "Battle " + std::to_string(r.index);
    std::string result;
    // The dialog function takes both kinds of box; the one not in use is passed as null.
    if (r.box == kCombo || r.box == kSortedCombo) {
        auto combo = host_->Get<Gui::ComboBox>(r.box);
        result = Run(-1, label, r.index, nullptr, &combo);
    } else {
        auto list = host_->Get<Gui::ListBox>(r.box);
        result = Run(-1, label, r.index, &list, nullptr);
    }
    EXPECT_EQ(result, r.text);
    EXPECT_EQ(label, r.text);
    // Exactly one write is expected, even in the ComboUnchangedText row, where OK is pressed on
    // the same text.
    EXPECT_EQ(calls_, (std::vector<std::pair<int, std::string>>{{r.index, r.text}}));
    EXPECT_EQ(State(r.box), expected);
}

// The texts for the sorted boxes belong elsewhere in sort order: Zombies stays first at position 0
// and Aaa stays last at position 2. The row names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Boxes, Renames,
                         ::testing::Values(Rename{"ComboSelected", kCombo, 1, "Pirates"},
                                           Rename{"ComboUnselected", kCombo, 2, "Aaa"},
                                           Rename{"ComboUnchangedText", kCombo, 0, "Battle 0"},
                                           Rename{"SortedComboNotResorted", kSortedCombo, 0, "Zombies"},
                                           Rename{"ListSelected", kList, 1, "Pirates"},
                                           Rename{"ListUnselected", kList, 0, "Zzz"},
                                           Rename{"SortedListNotResorted", kSortedList, 2, "Aaa"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Index 7 is past the three items of the list box. The write still happens and the new text is
// still returned; only the replacement in the control is skipped.
TEST_F(NewLabelTest, AnIndexWithoutAnItemLeavesTheControlAlone)
{
    const BoxState before = State(kList);
    DriveOk("Far away");
    std::string label = "x";
    auto list = host_->Get<Gui::ListBox>(kList);
    EXPECT_EQ(Run(-1, label, 7, &list, nullptr), "Far away");
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(State(kList), before);
}

TEST_F(NewLabelTest, MaxLengthLimitsTyping)
{
    const std::string longText = "A label of twenty-six chars";
    // The box is not refilled between passes. The second one finds item 0 already reading "A label
    // of t" while label says "Battle 0", which works because the item is found by position and not
    // by its text.
    for (int limit : {12, -1}) {
        SCOPED_TRACE(limit);
        DriveOk(longText, limit == 12 ? "IDD_NEWLABEL-limit" : nullptr);
        std::string label = "Battle 0";
        auto combo = host_->Get<Gui::ComboBox>(kCombo);
        // With a limit of 12 the edit control stops taking characters after "A label of t", so OK
        // has nothing to object to. The next test covers text that is already too long when the
        // dialog opens.
        const std::string expected = limit == 12 ? longText.substr(0, 12) : longText;
        EXPECT_EQ(Run(limit, label, 0, nullptr, &combo), expected);
        EXPECT_EQ(combo.GetLBText(0), expected);
    }
}

TEST_F(NewLabelTest, ALongerCurrentLabelShowsWholeAndOkAsksForAShorterOne)
{
    ui_.Drive(IDD_NEWLABEL, [this](Gui::Dialog& d) {
        // The limit of 12 restricts typing, not the text the dialog starts with, so all 16
        // characters are shown.
        EXPECT_EQ(d.Get<Gui::Edit>(IDC_LABEL).GetText(), "Sixteen letters!");
        // The answer is queued before the click, because the message box opens and must be
        // answered while the click is being handled.
        ui_.Prompts().AnswerMessageBox(IDOK);
        Click(d, IDOK);
        // A refused OK keeps the dialog open, which lets the same script type a shorter text and
        // press OK again.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(ui_.Prompts().MessageTexts(), (std::vector<std::string>{"Please enter no more than 12 characters."}));
        Type(d, IDC_LABEL, "Short");
        Click(d, IDOK);
    });
    std::string label = "Sixteen letters!";
    // Both boxes may be null; the label is then written and returned without a control to update.
    EXPECT_EQ(Run(12, label, 0, nullptr, nullptr), "Short");
    EXPECT_EQ(calls_, (std::vector<std::pair<int, std::string>>{{0, "Short"}}));
}

TEST_F(NewLabelTest, TheRealWriterWritesAnEmptyLabelUnderItsKey)
{
    DriveOk("");
    std::string label = "Battle 2";
    auto list = host_->Get<Gui::ListBox>(kList);
    EXPECT_EQ(EditLabelDialog(lp_.project, -1, label, Editorlabels::WriteBattleLabel, 2, &list, nullptr), "");
    // An empty label keeps its key with nothing after the equals sign, so the entry is not removed
    // from the section.
    EXPECT_EQ(lp_.Strings(), "[BATTLELABELS]\r\n0=Battle 0\r\n1=Battle 1\r\n2=\r\n");
    EXPECT_EQ(list.GetText(2), "");
    EXPECT_EQ(Editorlabels::LoadBattleLabel(lp_.project, 2).name, "");
}

// A failing writer: the user sees why; the label, the file and the control stay as they were.
struct WriterFailure {
    const char* name;
    std::string text;
    int index;
    bool readOnly;
    // Only a part of the expected message; the test searches for it inside the text shown to the
    // user.
    std::string reason;
};

void PrintTo(const WriterFailure& f, std::ostream* os)
{
    *os << f.name;
}

class WriterFailures : public NewLabelTest, public ::testing::WithParamInterface<WriterFailure> {};

TEST_P(WriterFailures, KeepTheOldLabelEverywhere)
{
    const WriterFailure& f = GetParam();
    if (f.readOnly)
        ::chmod(lp_.project.StringsPath.c_str(), 0444);
    // The file and the box are captured before the dialog runs, so the checks below show that a
    // failed write left neither half changed.
    const std::string before = lp_.Strings();
    const BoxState boxBefore = State(kSortedCombo);
    ui_.Drive(IDD_NEWLABEL, [&f](Gui::Dialog& d) {
        // Set as a paste would, control characters included.
        d.Get<Gui::Edit>(IDC_LABEL).SetText(f.text);
        Click(d, IDOK);
    });
    // Queued ahead of the call, since the error box appears inside EditLabelDialog, after the
    // dialog's OK.
    ui_.Prompts().AnswerMessageBox(IDOK);
    std::string label = "Battle 1";
    auto combo = host_->Get<Gui::ComboBox>(kSortedCombo);
    // The failure may also be logged to stderr. It is captured to keep the test output quiet, and
    // the text is dropped because the message box is what counts here.
    testing::internal::CaptureStderr();
    const std::string result =
        EditLabelDialog(lp_.project, -1, label, Editorlabels::WriteBattleLabel, f.index, nullptr, &combo);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, "Battle 1");
    EXPECT_EQ(label, "Battle 1");
    EXPECT_EQ(lp_.Strings(), before);
    EXPECT_EQ(State(kSortedCombo), boxBefore);
    // An ASSERT, because the lines below read the first log entry and would go out of bounds on an
    // empty log.
    ASSERT_EQ(ui_.Prompts().Log().size(), 1u);
    EXPECT_NE(ui_.Prompts().Log()[0].text.find(f.reason), std::string::npos) << ui_.Prompts().Log()[0].text;
    EXPECT_EQ(ui_.Prompts().Log()[0].flags, MB_OK | MB_ICONERROR);
}

// The Nul row gives the length 8 explicitly: three characters, the NUL and four more. Built from
// the bare literal, the string would end at "Cut" and the row would test nothing.
INSTANTIATE_TEST_SUITE_P(Writes, WriterFailures,
                         ::testing::Values(WriterFailure{"CarriageReturn", "Two\rLines", 1, false, "line break"},
                                           WriterFailure{"LineFeed", "Two\nLines", 1, false, "line break"},
                                           WriterFailure{"Nul", std::string("Cut\0Here", 8), 1, false, "NUL"},
                                           WriterFailure{"ReadOnlyStringsFile", "Pirates", 1, true, "read-only"},
                                           WriterFailure{"IndexPastTheCount", "Pirates", 3, false,
                                                         "requested an index (3) higher than the count (3)"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Where a sorted box puts a text it is given.
struct SortCase {
    const char* name;
    std::vector<std::string> arrivals;
    std::vector<std::string> order;
};

void PrintTo(const SortCase& s, std::ostream* os)
{
    *os << s.name;
}

class SortOrder : public NewLabelTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortOrder, IsAsciiCaseBlindAndStable)
{
    const SortCase& s = GetParam();
    auto combo = host_->Get<Gui::ComboBox>(kSortedCombo);
    auto list = host_->Get<Gui::ListBox>(kSortedList);
    // The fixture's three battles are removed first, or they would be mixed in with the case's
    // texts.
    combo.ResetContent();
    list.ResetContent();
    for (const auto& text : s.arrivals) {
        // AddString lets a sorted box choose the position, unlike the InsertString calls in SetUp,
        // which name it.
        combo.AddString(text);
        list.AddString(text);
    }
    std::vector<std::string> inCombo, inList;
    for (int i = 0; i < combo.GetCount(); ++i)
        inCombo.push_back(combo.GetLBText(i));
    for (int i = 0; i < list.GetCount(); ++i)
        inList.push_back(list.GetText(i));
    EXPECT_EQ(inCombo, s.order);
    EXPECT_EQ(inList, s.order);
}

// Letters compare as lower case: "_" (0x5F) comes before "a" (0x61), though it would follow an
// upper-case "A" (0x41). Bytes compare as unsigned, otherwise 0xC3 would be negative and land in
// front of the ASCII texts. Texts equal but for case keep their arrival order, so b, B, a, b, A
// becomes a, A, b, B, b.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SortOrder,
    ::testing::Values(
        SortCase{"CaseOnlyDifferencesKeepArrivalOrder", {"b", "B", "a", "b", "A"}, {"a", "A", "b", "B", "b"}},
        SortCase{"DigitsAndUnderscoreBeforeLetters", {"b", "_b", "1", "a", "Z", "9"}, {"1", "9", "_b", "a", "b", "Z"}},
        SortCase{"BytesFrom0x80AfterAscii", {"\xC3\xA9t\xC3\xA9", "~", "z", "A"}, {"A", "z", "~", "\xC3\xA9t\xC3\xA9"}},
        SortCase{"APrefixFirst", {"Cave 10", "Cave", "cave 1"}, {"Cave", "cave 1", "Cave 10"}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
