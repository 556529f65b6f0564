/*
 * Drives the labels dialog through its controls against a scratch project and checks what it
 * shows, what it reports and what reaches the strings file. LabelsProject writes the project,
 * values and strings files; RunLabels wires a dialog to them and hands it to a test's driver,
 * which clicks, edits and closes it while DoModal runs. Two paths matter: project.StringsPath
 * names the working copy while a FilePathRestorer lives, and LabelsProject::real keeps the path of
 * the published file. Message box answers are queued before the dialog starts, because the first
 * group loads on opening and may raise one.
 */
#include "ui/DlgEditStrings.h"

#include "controls_test_support.h"
#include "frame_test_support.h"
#include "core/FilePathRestorer.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Gui::UserInput::Click;
using Gui::UserInput::Select;
using TestSupport::ReadText;

// A stray first section with no count, a group of 3 with a missing label, a count of 0 and a
// hex-typed count.
const std::string kStrings = "[STRAY]\r\nx=1\r\n"
                             "[SHOPLABELS]\r\n0=Item Shop\r\n1=Weapon Shop\r\n"
                             "[EMPTYLABELS]\r\n0=never\r\n"
                             "[HEXLABELS]\r\n0=hex\r\n";

struct LabelsProject {
    TestSupport::ScratchFolder dir{"strings"};
    CVarnholdProject project;
    std::string real;
    explicit LabelsProject(const std::string& strings = kStrings)
    {
        project.ProjectPath = dir / "Hack.do1rom";
        project.ValuesPath = dir / "Hack.values";
        real = project.StringsPath = dir / "Hack.strings";
        TestSupport::WriteText(project.ProjectPath,
                               "[PROJECT]\r\nname=Hack\r\n[STRINGCOUNTS]\r\nSHOPLABELS=SHOP_COUNT\r\n"
                               "EMPTYLABELS=ZERO_COUNT\r\nHEXLABELS=HEX_COUNT\r\n");
        // The count, not the number of stored labels, sets the rows: SHOP_COUNT is 3 while
        // kStrings stores labels 0 and 1, so the third row comes up blank.
        TestSupport::WriteText(project.ValuesPath, "[SHOP_COUNT]\r\nvalue=3\r\ntype=uint8\r\n"
                                                   "[ZERO_COUNT]\r\nvalue=0\r\ntype=uint8\r\n"
                                                   "[HEX_COUNT]\r\nvalue=0x04\r\ntype=hex8\r\n");
        TestSupport::WriteText(real, strings);
    }
    std::string Real() const { return ReadText(real); }
};

// Returns the dialog's result. DoModal blocks until the dialog ends, so the driver is registered
// beforehand and has to close the dialog itself. The restorer is declared before the dialog and so
// outlives it, which the save callback needs, as it refers to it.
int RunLabels(LabelsProject& p, FrameTest::Scripted& scripted, std::function<void(CDlgEditStrings&)> drive)
{
    Paths::FilePathRestorer restorer(p.project.StringsPath);
    CDlgEditStrings dialog;
    dialog.project = &p.project;
    dialog.saveCallback = [&restorer] { return restorer.Save(); };
    scripted.ui.Drive(IDD_STRINGS, [&](Gui::Dialog&) { drive(dialog); });
    return dialog.DoModal();
}

Gui::ListView Labels(CDlgEditStrings& d)
{
    return d.Get<Gui::ListView>(IDC_LISTELEMENTS);
}

// Collects one column from top to bottom: column 0 holds the row numbers counted from 1, column 1
// the labels.
std::vector<std::string> Column(CDlgEditStrings& d, int column)
{
    std::vector<std::string> texts;
    for (int r = 0; r < Labels(d).GetItemCount(); ++r)
        texts.push_back(Labels(d).GetItemText(r, column));
    return texts;
}

// Sends the dialog the click notification a list view would send, without touching the list. Row
// and column are zero-based and passed on unchecked, so a test can also name a row that does not
// exist.
void ClickCell(CDlgEditStrings& d, int row, int column)
{
    Gui::NotifyInfo n;
    n.id = IDC_LISTELEMENTS;
    n.code = NM_CLICK;
    n.item = row;
    n.subItem = column;
    d.Notify(n);
}

std::string CountLine(CDlgEditStrings& d)
{
    return d.Get<Gui::Control>(IDC_STATIC1).GetText();
}

} // namespace

TEST(LabelsEditor, GroupsWithoutAUsableCountShowTheirReasonAndTheOthersStayReachable)
{
    LabelsProject p;
    FrameTest::Scripted scripted;
    // One answer for each group that fails to load: 0 when the dialog opens, then 2 and 3 when
    // they are selected.
    for (int i = 0; i < 3; ++i)
        scripted.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    std::string afterSwitch;
    const int result = RunLabels(p, scripted, [&](CDlgEditStrings& d) {
        EXPECT_EQ(d.Window()->size(), QSize(960, 480));
        EXPECT_EQ(d.Get<Gui::ListBox>(IDC_LISTGROUPS).GetCount(), 4) << "every section is listed";
        EXPECT_EQ(d.CurrentGroup(), -1) << "the stray first section shows nothing";
        EXPECT_EQ(Labels(d).GetItemCount(), 0);
        Select(d, IDC_LISTGROUPS, 1);
        EXPECT_EQ(d.CurrentGroup(), 1);
        EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Item Shop", "Weapon Shop", ""}));
        // Item data carries the zero-based label index, so the row numbered 3 holds 2.
        EXPECT_EQ(Labels(d).GetItemData(2), 2);
        EXPECT_EQ(CountLine(d), "Count = 3 (SHOP_COUNT)");
        ClickCell(d, 0, 0);
        ClickCell(d, 3, 1);
        EXPECT_FALSE(d.TextPopup().Window()->isVisible()) << "the # column and below the rows open nothing";
        ClickCell(d, 1, 1);
        ASSERT_TRUE(d.TextPopup().Window()->isVisible());
        EXPECT_EQ(d.TextPopup().GetText(), "Weapon Shop");
        d.TextPopup().EditBox().SetText("Armor Shop");
        d.TextPopup().OnOK();
        EXPECT_EQ(Labels(d).GetItemText(1, 1), "Armor Shop");
        d.Window()->show();
        ControlsTest::Shoot(d, "IDD_STRINGS");
        Select(d, IDC_LISTGROUPS, 2); // count 0: stores the shops first
        // Read here, before Save is clicked and while the restorer still lives, so it proves that
        // switching groups alone stores the edit in the working copy.
        afterSwitch = ReadText(p.project.StringsPath);
        EXPECT_EQ(d.CurrentGroup(), -1);
        EXPECT_EQ(CountLine(d), "Count = 0");
        Select(d, IDC_LISTGROUPS, 3); // a hex-typed count
        EXPECT_EQ(d.CurrentGroup(), -1);
        Click(d, IDC_SAVE);
        Click(d, IDCANCEL);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDCANCEL);
    const auto boxes = scripted.Prompts().MessageTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Caught an exception while loading group 0:\nno count variable was specified for group STRAY.");
    EXPECT_EQ(boxes[1], "Caught an exception while loading group 2:\ngroup 'EMPTYLABELS' count variable 'ZERO_COUNT' "
                        "must be a positive value (not 0).");
    EXPECT_NE(boxes[2].find("Caught an exception while loading group 3:\n"), std::string::npos);
    EXPECT_NE(boxes[2].find("HEX_COUNT"), std::string::npos) << boxes[2];
    EXPECT_NE(errors.find("CDlgEditStrings::LoadValues - ERROR! "), std::string::npos);
    const std::string stored = "[SHOPLABELS]\r\n0=Item Shop\r\n1=Armor Shop\r\n[EMPTYLABELS]";
    EXPECT_NE(afterSwitch.find(stored), std::string::npos) << "the edited row written, the missing one not added";
    EXPECT_NE(p.Real().find(stored), std::string::npos) << "Save published the working copy";
    EXPECT_NE(p.Real().find("[EMPTYLABELS]\r\n0=never\r\n"), std::string::npos) << "a group not shown is not stored";
}

// Both passes make the same edit and differ only in the closing button; each has its own project
// and prompts.
TEST(LabelsEditor, CancelLeavesTheRealFileAndDoneSavesIt)
{
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "Done" : "Cancel");
        LabelsProject p;
        FrameTest::Scripted scripted;
        scripted.Prompts().AnswerMessageBox(IDOK);
        testing::internal::CaptureStderr();
        const int result = RunLabels(p, scripted, [&](CDlgEditStrings& d) {
            Select(d, IDC_LISTGROUPS, 1);
            ClickCell(d, 0, 1);
            d.TextPopup().EditBox().SetText("Magic Shop");
            d.TextPopup().OnOK();
            Click(d, done ? IDOK : IDCANCEL);
        });
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, done ? IDOK : IDCANCEL);
        if (done)
            EXPECT_NE(p.Real().find("[SHOPLABELS]\r\n0=Magic Shop\r\n"), std::string::npos);
        else
            EXPECT_EQ(p.Real(), kStrings);
    }
}

// Only the rows the user changed are written: a label the list cannot show as it is stored (a NUL
// byte, enclosing quotes that keep its blanks) keeps its bytes through a save, and a save without
// an edit leaves the file byte-identical.
TEST(LabelsEditor, OnlyTheEditedRowsAreWritten)
{
    // The length is given because a plain literal would end at the embedded NUL. It must be
    // recounted when the text changes: the six lines take 14 + 13 + 15 + 13 + 15 + 9 = 79 bytes,
    // line ends included.
    const std::string strings = std::string("[SHOPLABELS]\r\n0=Item\0Shop\r\n1=Weapon Shop\r\n2=\"  Inn  \"\r\n"
                                            "[EMPTYLABELS]\r\n0=never\r\n",
                                            79);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "one edit" : "no edit");
        LabelsProject p(strings);
        FrameTest::Scripted scripted;
        const int result = RunLabels(p, scripted, [&](CDlgEditStrings& d) {
            // This file has no stray section, so SHOPLABELS is group 0 and no message box needs an
            // answer.
            Select(d, IDC_LISTGROUPS, 0);
            ASSERT_EQ(d.CurrentGroup(), 0);
            if (edit) {
                ClickCell(d, 1, 1);
                d.TextPopup().EditBox().SetText("Armor Shop");
                d.TextPopup().OnOK();
            }
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        std::string expected = strings;
        // Replaces the 11 characters of Weapon Shop and nothing else, so the NUL, the quotes and
        // the other group are compared byte for byte.
        if (edit)
            expected.replace(expected.find("Weapon Shop"), 11, "Armor Shop");
        EXPECT_EQ(p.Real(), expected);
    }
}

// A wild count shows why it is refused and inserts no row.
TEST(LabelsEditor, AWildCountIsRefusedWithItsGroupNamed)
{
    LabelsProject p;
    TestSupport::WriteText(p.project.ValuesPath, "[SHOP_COUNT]\r\nvalue=2000000000\r\ntype=uint8\r\n");
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    scripted.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    const int result = RunLabels(p, scripted, [&](CDlgEditStrings& d) {
        Select(d, IDC_LISTGROUPS, 1);
        EXPECT_EQ(d.CurrentGroup(), -1);
        EXPECT_EQ(Labels(d).GetItemCount(), 0);
        Click(d, IDOK);
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    const auto boxes = scripted.Prompts().MessageTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Caught an exception while loading group 1:\ngroup 'SHOPLABELS' specfied a count name "
                        "'SHOP_COUNT' of 2000000000, more than its type uint8 holds (255).");
    EXPECT_EQ(p.Real(), kStrings);
}

// The file holds only a comment, so there is no group to load, no message to answer and nothing to
// store: Done has to leave it as it was.
TEST(LabelsEditor, AFileWithoutSectionsGivesEmptyListsAndSavesNothingUntoward)
{
    LabelsProject p("; no groups\r\n");
    FrameTest::Scripted scripted;
    const int result = RunLabels(p, scripted, [&](CDlgEditStrings& d) {
        EXPECT_EQ(d.Get<Gui::ListBox>(IDC_LISTGROUPS).GetCount(), 0);
        EXPECT_EQ(Labels(d).GetItemCount(), 0);
        EXPECT_EQ(CountLine(d), "Count = 0");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(p.Real(), "; no groups\r\n");
}

// Builds the dialog by hand instead of through RunLabels, because the save callback has to report
// failure. The two queued answers serve the stray group 0 and the failed save in that order, which
// is why the last message is the one checked.
TEST(LabelsEditor, AFailedSaveKeepsTheEditsAndTheDialogOpen)
{
    LabelsProject p;
    FrameTest::Scripted scripted;
    for (int i = 0; i < 2; ++i)
        scripted.Prompts().AnswerMessageBox(IDOK);
    testing::internal::CaptureStderr();
    Paths::FilePathRestorer restorer(p.project.StringsPath);
    CDlgEditStrings dialog;
    dialog.project = &p.project;
    dialog.saveCallback = [] { return false; };
    scripted.ui.Drive(IDD_STRINGS, [&](Gui::Dialog&) {
        Select(dialog, IDC_LISTGROUPS, 1);
        Click(dialog, IDOK);
        // A false from the callback must not end the dialog; the Cancel that follows is what lets
        // DoModal return.
        EXPECT_FALSE(dialog.IsEnded());
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(scripted.Prompts().MessageTexts().back(), "Unable to save the changes.");
    EXPECT_EQ(scripted.Prompts().Log().back().flags, MB_OK | MB_ICONERROR);
}

// Leaves project unset and registers no driver: the dialog has to end during its start, after one
// message, or DoModal would wait for a user.
TEST(LabelsEditor, WithoutAProjectTheDialogEndsAtOnce)
{
    FrameTest::Scripted scripted;
    scripted.Prompts().AnswerMessageBox(IDOK);
    CDlgEditStrings dialog;
    EXPECT_EQ(dialog.DoModal(), IDABORT);
    EXPECT_EQ(scripted.Prompts().MessageTexts(),
              std::vector<std::string>{"A project must be provided to the Labels dialog in order to edit labels."});
}
