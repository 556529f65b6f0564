// The targeted paste's dialog, from its template on the test's X server, driven through real
// mouse clicks, and the caption of a targeted paste.
#include "editors/characters/DlgPasteTargets.h"
#include "editors/characters/PasteCaption.h"

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "platform/ui/win_codes.h"
#include "res/shared_resids.h"
#include "res/resource_subeditors.h"
#include "tests/platform_ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <string>
#include <vector>

namespace {

using Gui::UserInput::Click;

// What is left of a run once its dialog is gone, copied out so that a test can check it
// afterwards.
struct Outcome {
    int result = 0;
    std::vector<bool> flags;
    std::vector<std::string> messages;
};

// Runs the dialog over the targets; the driver sees it shown and decides how it ends.
Outcome RunDialog(const std::vector<sPasteTarget>& targets, const std::string& title,
                  const std::function<void(CDlgPasteTargets&, Gui::Dialog&)>& driver, int messageBoxes = 0)
{
    Gui::ScriptedUi ui{[](const std::string& m) { ADD_FAILURE() << m; }};
    CDlgPasteTargets dialog;
    dialog.title = title;
    dialog.targets = targets;
    // Without a driver none is registered, which suits a dialog expected to end before it shows.
    // Answers to message boxes are queued here as well, since DoModal does not return until
    // everything has been answered.
    if (driver)
        ui.Drive(IDD_PASTETARGETS, [&](Gui::Dialog& d) { driver(dialog, d); });
    for (int i = 0; i < messageBoxes; ++i)
        ui.Prompts().AnswerMessageBox(IDOK);
    Outcome run;
    run.result = dialog.DoModal();
    run.flags = dialog.resultFlags;
    run.messages = ui.Prompts().MessageTexts();
    return run;
}

// Mixes ticked and unticked targets, with and without a warning, so that a swapped row or a lost
// suffix shows. The six get the ids 5000 to 5005.
std::vector<sPasteTarget> ClassTargets()
{
    return {{"Startup data", true, ""},   {"Level-up data", true, ""},
            {"Battle sprite", false, ""}, {"Map-man sprite", false, "replaces 512 bytes"},
            {"Battle palette", true, ""}, {"Map-man palette", false, "also used by another class"}};
}

// Gives null both for an id that does not exist and for a control that is not a check box.
QCheckBox* Check(Gui::Dialog& d, int id)
{
    return qobject_cast<QCheckBox*>(d.Item(id));
}

TEST(PasteTargets, StacksOneCheckBoxPerTargetAndReturnsTheirStatesInOrder)
{
    const std::vector<sPasteTarget> targets = ClassTargets();
    const Outcome run = RunDialog(targets, "Paste from Fighter to Thief", [&](CDlgPasteTargets&, Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Paste from Fighter to Thief");
        const QRect model = d.Get<Gui::Control>(IDC_CHECK1).WindowRect();
        // Starts one row above the template's check box so that the spacing check in the loop
        // holds for row 0 too. With a height of 20 and a top at 50 it starts at 22, and row 0 is
        // 28 below.
        int previousTop = model.top() - (model.height() + 8);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const int id = CDlgPasteTargets::FirstTargetId + static_cast<int>(i);
            QCheckBox* box = Check(d, id);
            ASSERT_NE(box, nullptr) << "target " << i;
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->isChecked(), targets[i].checked) << targets[i].name;
            const std::string caption =
                targets[i].name + (targets[i].warning.empty() ? "" : " (" + targets[i].warning + ")");
            EXPECT_EQ(d.Get<Gui::Control>(id).GetText(), caption);
            EXPECT_EQ(box->toolTip().toStdString(), targets[i].warning);
            const QRect r = d.Get<Gui::Control>(id).WindowRect();
            EXPECT_EQ(r.left(), model.left());
            EXPECT_EQ(r.top() - previousTop, model.height() + 8) << "row " << i;
            previousTop = r.top();
        }
        // The id after the last target must not exist: six targets make exactly six boxes.
        EXPECT_EQ(d.Item(CDlgPasteTargets::FirstTargetId + 6), nullptr);
        const QRect last = d.Get<Gui::Control>(CDlgPasteTargets::FirstTargetId + 5).WindowRect();
        const QRect ok = d.Get<Gui::Control>(IDOK).WindowRect();
        const QRect cancel = d.Get<Gui::Control>(IDCANCEL).WindowRect();
        EXPECT_GT(ok.top(), last.bottom()) << "the buttons sit below the last row";
        EXPECT_EQ(ok.top(), cancel.top());
        // QRect::right() is the last pixel inside the rectangle, left + width - 1, hence the + 1
        // before measuring the gap.
        EXPECT_EQ(d.ClientRect().width() - (cancel.right() + 1), 8) << "Cancel ends 8 pixels from the edge";
        UiTest::Shoot(d, "IDD_PASTETARGETS");

        // Ids 5000 and 5003 are the first and fourth targets. Their clicks turn the initial
        // 1,1,0,0,1,0 into 0,1,0,1,1,0, which is the order the flags must come back in.
        QTest::mouseClick(Check(d, 5000), Qt::LeftButton); // off
        QTest::mouseClick(Check(d, 5003), Qt::LeftButton); // on
        Click(d, IDOK);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.flags, (std::vector<bool>{false, true, false, true, true, false}));
}

TEST(PasteTargets, CancelLeavesTheFlagsAndAnEmptyTitleKeepsTheTemplates)
{
    const Outcome run = RunDialog({{"Price", true, ""}}, "", [](CDlgPasteTargets&, Gui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select Paste Targets");
        // The box is changed before Cancel, so the empty flags show that the change was dropped
        // and not merely that nothing happened.
        QTest::mouseClick(Check(d, 5000), Qt::LeftButton);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_TRUE(run.flags.empty());
}

TEST(PasteTargets, NoTargetsEndsTheDialogWithAMessage)
{
    const Outcome run = RunDialog({}, "", nullptr, 1); // no driver: the dialog never shows
    EXPECT_EQ(run.result, IDABORT);
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{"At least one target name must be specified for targeted pastes."}));
}

TEST(PasteTargets, AWideCaptionWidensTheDialogSoThatNothingIsCut)
{
    // Ninety wide letters plus the warning make the second row, id 5001, the widest; its right
    // edge must stay within the client area.
    const std::string wide(90, 'W');
    const Outcome run =
        RunDialog({{"Price", false, ""}, {wide, false, "a long warning"}}, "", [&](CDlgPasteTargets&, Gui::Dialog& d) {
            const QRect r = d.Get<Gui::Control>(5001).WindowRect();
            EXPECT_LE(r.right(), d.ClientRect().right());
            UiTest::Shoot(d, "IDD_PASTETARGETS_wide");
            Click(d, IDOK);
        });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.flags, (std::vector<bool>{false, false}));
}

TEST(PasteCaption, PutsTheSourceAndTargetAfterAnOptionalPrefix)
{
    // An empty prefix must not leave a double space after "Paste".
    EXPECT_EQ(Characters::FormatPasteCaption("", "Fighter", "Thief"), "Paste from Fighter to Thief");
    EXPECT_EQ(Characters::FormatPasteCaption("Level-up", "Fighter", "Thief"), "Paste Level-up from Fighter to Thief");
}

} // namespace
