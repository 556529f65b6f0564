/*
 * Runs dialogs modally without a person at the screen. A test queues a driver for a dialog id with
 * ScriptedUi::Drive, and DoModal later hands the open dialog to it after the dialog's start has
 * succeeded. Answers to message boxes are queued the same way, before the run that needs them. The
 * tests then compare the result of DoModal, the texts shown and the failures collected, for normal
 * ends, exceptions, nested runs and missing drivers.
 */
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/user_input.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Gui;

namespace {

const char* kScript = "// m\n"
                      "1 DIALOGEX 0, 0, 100, 60\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                      "CAPTION \"One\"\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    EDITTEXT 10,4,4,60,14\n"
                      "    PUSHBUTTON \"Go\",11,4,22,40,14\n"
                      "    DEFPUSHBUTTON \"OK\",IDOK,4,40,40,14\n"
                      "    PUSHBUTTON \"Cancel\",IDCANCEL,50,40,40,14\n"
                      "END\n"
                      "2 DIALOGEX 0, 0, 50, 30\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    PUSHBUTTON \"OK\",IDOK,4,4,40,14\n"
                      "END\n";

class ModalRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("M.RC", "RES_RC", kScript);
    }
    UiTest::Resources r_;
    // Outlives the ScriptedUi of each test, which still reports through its collector while it is
    // destroyed.
    UiTest::Failures failures_;
};

// A dialog whose start and Go button can be made to fail.
class Probe : public Dialog {
public:
    explicit Probe(const ResourceInstance& r) : Dialog(1, nullptr, &r)
    {
        // The switches are read at the click and not at construction, so a test may set them after
        // it has made the Probe.
        On(11, BN_CLICKED, [this] {
            ++goClicks;
            if (throwStd)
                throw std::runtime_error("Go failed: %s stays");
            // An int is not a std::exception, so it carries no text that a box could show.
            if (throwOther)
                throw 42;
        });
    }
    bool OnInitDialog() override
    {
        // Counted before the throw, so failed starts count as well.
        ++inits;
        if (initThrows)
            throw std::runtime_error("no start");
        if (endInInit)
            EndDialog(IDABORT);
        return true;
    }
    int inits = 0;
    int goClicks = 0;
    bool throwStd = false;
    bool throwOther = false;
    bool initThrows = false;
    bool endInInit = false;
};

} // namespace

TEST_F(ModalRunTest, DriverRunsAfterInitAndEndsTheDialog)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    // Only queued here; the lambda runs inside DoModal below.
    ui.Drive(1, [](Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "One");
        d.Get<Edit>(10).SetText("hello");
        UserInput::Click(d, IDOK);
    });
    EXPECT_EQ(p.DoModal(), IDOK);
    EXPECT_EQ(p.inits, 1);
    EXPECT_FALSE(p.IsWindow());
    EXPECT_TRUE(failures_.messages.empty());
}

TEST_F(ModalRunTest, AThrowingHandlerEndsTheRunWithAbortAndShowsItsText)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    p.throwStd = true;
    bool after = false;
    ui.Drive(1, [&](Dialog& d) {
        UserInput::Click(d, 11);
        // Reached only because Click does not let the handler's exception through; the dialog has
        // already ended by then.
        after = d.IsEnded();
    });
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(p.DoModal(), IDABORT);
    EXPECT_TRUE(after);
    // The %s must come out unchanged, which shows that the text is not used as a format.
    EXPECT_EQ(ui.Prompts().MessageTexts(), std::vector<std::string>{"Go failed: %s stays"});
    EXPECT_EQ(ui.Prompts().Log().at(0).flags, MB_OK);
    EXPECT_TRUE(failures_.messages.empty());
}

TEST_F(ModalRunTest, AThrowingStartAbortsBeforeAnyDriverRuns)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    // No driver is queued for either run. Had one been looked for, the collector would hold a
    // message at the end.
    p.initThrows = true;
    ui.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(p.DoModal(), IDABORT);
    EXPECT_EQ(ui.Prompts().MessageTexts(), std::vector<std::string>{"no start"});

    p.initThrows = false;
    p.endInInit = true;
    EXPECT_EQ(p.DoModal(), IDABORT); // ended during its start: no box, no driver
    EXPECT_EQ(p.inits, 2);
    EXPECT_TRUE(failures_.messages.empty());
}

TEST_F(ModalRunTest, ANonStandardExceptionAbortsWithoutABox)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    p.throwOther = true;
    // No answer to a message box is queued, as none may be asked for.
    ui.Drive(1, [](Dialog& d) { UserInput::Click(d, 11); });
    EXPECT_EQ(p.DoModal(), IDABORT);
    EXPECT_TRUE(ui.Prompts().Log().empty());
}

TEST_F(ModalRunTest, KeysAndCloseRouteThroughTheMessageMap)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    // A driver serves one run, so each DoModal on the same Probe gets a new one.
    ui.Drive(1, [](Dialog& d) { UserInput::PressEscape(d); });
    EXPECT_EQ(p.DoModal(), IDCANCEL);

    ui.Drive(1, [](Dialog& d) {
        d.Item(10)->setFocus();
        UserInput::PressEnter(d); // the default button, OK
    });
    EXPECT_EQ(p.DoModal(), IDOK);

    int cancels = 0;
    p.On(IDCANCEL, BN_CLICKED, [&] { ++cancels; }); // a handler replaces the default command
    ui.Drive(1, [](Dialog& d) {
        // Closing the window arrives as the IDCANCEL command, so the handler counts it as 1 and
        // the click on Cancel as 2. Neither ends the dialog any more, which is why the driver has
        // to end it with 7.
        d.Window()->close();
        UserInput::Click(d, IDCANCEL);
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(7);
    });
    EXPECT_EQ(p.DoModal(), 7);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(failures_.messages.empty());
}

TEST_F(ModalRunTest, NestedModalRunsTakeTheirOwnDrivers)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    int inner = 0;
    p.On(11, BN_CLICKED, [&] {
        Dialog child(2, p.Window(), &r_.Get());
        // Runs within the click of the outer driver: Click on button 11 returns only after the
        // child has ended, and only then does the outer driver press Cancel.
        inner = child.DoModal();
    });
    ui.Drive(1, [](Dialog& d) {
        UserInput::Click(d, 11);
        UserInput::Click(d, IDCANCEL);
    });
    ui.Drive(2, [](Dialog& d) { UserInput::Click(d, IDOK); });
    EXPECT_EQ(p.DoModal(), IDCANCEL);
    EXPECT_EQ(inner, IDOK);
    EXPECT_TRUE(failures_.messages.empty());
}

TEST_F(ModalRunTest, MissingOrLazyDriversAndLeftoversAreReported)
{
    {
        ScriptedUi ui(failures_.Collector());
        Probe p(r_.Get());
        EXPECT_EQ(p.DoModal(), IDCANCEL);
        // A driver that returns with the dialog still open is reported, and the run ends as if
        // cancelled.
        ui.Drive(1, [](Dialog&) {});
        EXPECT_EQ(p.DoModal(), IDCANCEL);
        ui.Drive(2, [](Dialog&) {});
    }
    ASSERT_EQ(failures_.messages.size(), 3u);
    EXPECT_EQ(failures_.messages[0], "no driver for the modal run of dialog 1");
    EXPECT_EQ(failures_.messages[1], "the driver of dialog 1 left it open");
    EXPECT_EQ(failures_.messages[2], "1 driver(s) of dialog 2 left unused");
}

TEST_F(ModalRunTest, AMissingTemplateFailsTheRun)
{
    ScriptedUi ui(failures_.Collector());
    Dialog d(77, nullptr, &r_.Get());
    // The script has no dialog 77. The result -1 differs from each command id, so a caller can
    // tell a failed start from a cancelled run.
    EXPECT_EQ(d.DoModal(), -1);
    EXPECT_FALSE(d.Create());
}

TEST_F(ModalRunTest, OutsideAModalRunAThrowingHandlerShowsItsTextAndTheWindowStays)
{
    ScriptedUi ui(failures_.Collector());
    Probe p(r_.Get());
    p.throwStd = true;
    ASSERT_TRUE(p.Create());
    ui.Prompts().AnswerMessageBox(IDOK);
    // With Create instead of DoModal there is no run to abort, so the text is shown but the dialog
    // does not end.
    UserInput::Click(p, 11);
    EXPECT_EQ(ui.Prompts().MessageTexts(), std::vector<std::string>{"Go failed: %s stays"});
    EXPECT_TRUE(p.IsWindow());
    EXPECT_FALSE(p.IsEnded());
}
