/*
 * Checks the program's prompts with queued answers in place of a user, then with real Qt windows.
 * A live ScriptedUi takes over the static Prompts calls: a test queues answers on it, asks through
 * Prompts, and reads the log and the collected failures to see what happened. The later tests work
 * without it where they check Qt name filters, the file dialog's list of types and the place of a
 * message box. Answers have to be queued in the order the prompts are asked.
 */
#include "platform/ui/prompts.h"

#include "platform/ui/qt_prompts.h"
#include "platform/ui/scripted_ui.h"
#include "ui_test_support.h"

#include "platform/ui/dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Gui;

TEST(PromptsTest, AnswersComeFromTheQueueInOrderAndEveryPromptIsRecorded)
{
    // Declared before the ScriptedUi because the collector's lambda keeps a pointer to this
    // object, and the scripted mode can still report when it ends.
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    ui.Prompts().AnswerMessageBox(IDYES);
    ui.Prompts().AnswerFile("/tmp/a.nes");
    ui.Prompts().CancelFolder();
    ui.Prompts().AnswerColour(0x0000FF);

    EXPECT_EQ(Prompts::MessageBox("Really remove current slot?", MB_YESNO | MB_ICONQUESTION), IDYES);
    FileRequest f;
    f.title = "Open";
    f.filter = "NES ROM|*.nes||";
    const PathAnswer file = Prompts::File(f);
    EXPECT_EQ(file.result, IDOK);
    EXPECT_EQ(file.path, "/tmp/a.nes");
    EXPECT_EQ(Prompts::Folder({"Pick", "/tmp", false}).result, IDCANCEL);
    const ColourAnswer c = Prompts::Colour({0x123456});
    EXPECT_EQ(c.result, IDOK);
    // The caller gets the answered colour, 0x0000FF, while the log below keeps the one it asked
    // with, 0x123456.
    EXPECT_EQ(c.colour, 0x0000FFu);

    const auto& log = ui.Prompts().Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].text, "Really remove current slot?");
    EXPECT_EQ(log[0].caption, "Tolvane");
    EXPECT_EQ(log[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[1].filter, "NES ROM|*.nes||");
    EXPECT_EQ(log[2].initial, "/tmp");
    EXPECT_EQ(log[3].colour, 0x123456u);
    EXPECT_TRUE(failures.messages.empty());
}

TEST(PromptsTest, AnUnansweredPromptFailsAndGetsTheCancelAnswer)
{
    // Without a queued answer the result depends on the buttons: Cancel where there is one, No for
    // a plain Yes/No box, OK where it is the sole button. Icon bits must not disturb this, so
    // MB_OKCANCEL | MB_ICONERROR still gives IDCANCEL.
    struct Case {
        unsigned flags;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OKCANCEL, IDCANCEL},
                          {MB_YESNO, IDNO},
                          {MB_YESNOCANCEL, IDCANCEL},
                          {MB_OKCANCEL | MB_ICONERROR, IDCANCEL}};
    for (const Case& c : cases) {
        // Fresh for each case, so the comparison below proves exactly one message per prompt.
        UiTest::Failures failures;
        ScriptedUi ui(failures.Collector());
        EXPECT_EQ(Prompts::MessageBox("Question", c.flags), c.answer) << c.flags;
        EXPECT_EQ(failures.messages, std::vector<std::string>{"unanswered message box: \"Question\""});
    }
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    EXPECT_EQ(Prompts::File({}).result, IDCANCEL);
    EXPECT_EQ(failures.messages.size(), 1u);
}

TEST(PromptsTest, AnAnswerForAnotherKindOfPromptFails)
{
    // Lives outside the inner block because unused answers are reported when the ScriptedUi ends,
    // and the messages are read after that.
    UiTest::Failures failures;
    {
        ScriptedUi ui(failures.Collector());
        ui.Prompts().AnswerFile("/x");
        // The mismatch uses up the file answer: the final report counts one unused answer, the one
        // queued next, not two.
        EXPECT_EQ(Prompts::MessageBox("Done", MB_OKCANCEL), IDCANCEL);
        ui.Prompts().AnswerMessageBox(IDOK); // never asked for
    }
    ASSERT_EQ(failures.messages.size(), 2u);
    EXPECT_EQ(failures.messages[0], "a message box (\"Done\") got the answer queued for a file prompt");
    EXPECT_EQ(failures.messages[1], "1 prompt answer(s) left unused");
}

TEST(PromptsTest, TheScriptedModeEndsWithItsScope)
{
    UiTest::Failures outer;
    ScriptedUi a(outer.Collector());
    {
        UiTest::Failures inner;
        // The inner mode shadows the outer one and has to hand back control when its scope ends,
        // or the second prompt would miss the answer queued on a.
        ScriptedUi b(inner.Collector());
        EXPECT_EQ(ScriptedUi::Current(), &b);
        b.Prompts().AnswerMessageBox(IDNO);
        EXPECT_EQ(Prompts::MessageBox("x", MB_YESNO), IDNO);
    }
    EXPECT_EQ(ScriptedUi::Current(), &a);
    a.Prompts().AnswerMessageBox(IDYES);
    EXPECT_EQ(Prompts::MessageBox("y", MB_YESNO), IDYES);
    EXPECT_TRUE(outer.messages.empty());
}

TEST(PromptsTest, FiltersBecomeQtNameFilters)
{
    struct Case {
        const char* filter;
        const char* qt;
    };
    // A filter alternates descriptions and patterns between bars. A description that doesn't name
    // its patterns gets them added for display, and the last parentheses hold the ones Qt filters
    // by: "Text|*.txt;*.log" gives "Text (*.txt *.log) (*.txt *.log)". The pattern *.* turns into
    // *, since a Qt wildcard with a dot would miss names without one.
    const Case cases[] = {
        {"NES ROM (*.nes)|*.nes||", "NES ROM (*.nes) (*.nes)"},
        {"Text|*.txt;*.log|All files|*.*||", "Text (*.txt *.log) (*.txt *.log);;All files (*) (*)"},
        {"All files (*.*)|*.*||", "All files (*.*) (*)"},
        {"*.helpconfig (TolX Help Configuration)|*.helpconfig||",
         "*.helpconfig (TolX Help Configuration) (*.helpconfig)"},
        {"Libraries|tidewell*.so|", "Libraries (tidewell*.so) (tidewell*.so)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPrompts::NameFilters(c.filter).toStdString(), c.qt) << c.filter;
}

// What the file dialog's list of types shows: each filter's patterns once, in the program's words
// where its description names them, and the dialog still filters by them.
TEST(PromptsTest, TheFileDialogListsEachFilterWithItsPatternsOnce)
{
    struct Case {
        const char* filter;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"DO1 Projects (*.do1rom;*.do1asm)|*.do1rom;*.do1asm|DO1 ROM Projects (*.do1rom)|*.do1rom|"
         "DO1 Assembly Projects (*.do1asm)|*.do1asm||",
         {"DO1 Projects (*.do1rom;*.do1asm)", "DO1 ROM Projects (*.do1rom)", "DO1 Assembly Projects (*.do1asm)"}},
        {"DO1 ROM (*.nes)|*.nes|All files (*.*)|*.*||", {"DO1 ROM (*.nes)", "All files (*.*)"}},
        {"*.helpconfig (TolX Help Configuration)|*.helpconfig||", {"*.helpconfig (TolX Help Configuration)"}},
        {"Text|*.txt;*.log||", {"Text (*.txt *.log)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        FileRequest request;
        request.filter = c.filter;
        const std::unique_ptr<QFileDialog> dlg = QtPrompts::FileDialog(request, nullptr);
        dlg->setOption(QFileDialog::DontUseNativeDialog); // the list of types is the widget dialog's
        // Found by the object name Qt gives its own combo box, so a Qt that names it otherwise
        // stops the test here instead of crashing below.
        auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        std::vector<std::string> shown;
        for (int i = 0; i < types->count(); ++i)
            shown.push_back(types->itemText(i).toStdString());
        EXPECT_EQ(shown, c.shown);
    }
    FileRequest request;
    request.filter = "DO1 Projects (*.do1rom;*.do1asm)|*.do1rom;*.do1asm||";
    const std::unique_ptr<QFileDialog> dlg = QtPrompts::FileDialog(request, nullptr);
    EXPECT_EQ(dlg->nameFilters(), QStringList{QStringLiteral("DO1 Projects (*.do1rom;*.do1asm) (*.do1rom *.do1asm)")})
        << "Qt reads the patterns from the last parentheses";
}

namespace {

// Shows a real message box through the prompts and returns where it appeared on the screen.
QRect ShownBoxOver(QWidget* parent)
{
    QRect shown;
    // Queued before the prompt because MessageBox blocks until the box closes; the timer fires
    // inside the box's own event loop, records the geometry and closes it. Capturing the local by
    // reference works because the call returns after that.
    QTimer::singleShot(0, [&shown] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<QMessageBox*>(box));
        shown = box->frameGeometry();
        static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
    });
    EXPECT_EQ(Prompts::MessageBox("Disabling 2 sprite(s) due to an invalid handler.", MB_OK, {}, parent), IDOK);
    return shown;
}

} // namespace

// A box over a window still starting (not yet shown, so still at the screen's corner) comes up
// over the window that window belongs to; a box with no parent over the dialog running modally.
TEST(PromptsTest, AMessageBoxAppearsOverTheWindowItBelongsTo)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("the project window"));
    owner.setGeometry(360, 260, 400, 300);
    owner.show();
    // A stack object with a Qt parent has to be declared after it, so that it is destroyed first
    // and the parent doesn't delete it.
    QDialog starting(&owner);
    starting.setFixedSize(300, 200); // built, never shown: the screen's top-left corner

    const QPoint centre = owner.frameGeometry().center();
    const QRect overStarting = ShownBoxOver(&starting);
    EXPECT_TRUE(owner.frameGeometry().contains(overStarting.center())) << overStarting.x() << "," << overStarting.y();
    // Tells the two places apart: a box centred on the unshown dialog would be near (150, 100),
    // some 700 pixels in summed distance from the owner's centre near (560, 410).
    EXPECT_LE((overStarting.center() - centre).manhattanLength(), 60);
    EXPECT_EQ(Prompts::OwnerOf(&starting), &owner);

    // No parent: the innermost dialog running modally, once shown.
    UiTest::Resources r;
    r.Add("M.RC", "RES_RC",
          "// m\n1 DIALOGEX 0, 0, 100, 60\nSTYLE DS_SETFONT | WS_POPUP | WS_CAPTION\nFONT 8, \"MS Shell Dlg\"\n"
          "BEGIN\n    DEFPUSHBUTTON \"OK\",IDOK,4,40,40,14\nEND\n");
    UiTest::Failures failures;
    // Created only now, because ShownBoxOver above needs a real message box and a scripted mode
    // would answer in its place.
    ScriptedUi ui(failures.Collector());
    Dialog running(1, &owner, &r.Get());
    // Registered before DoModal, which runs this callback while the dialog is up; EndDialog at its
    // end is what lets DoModal return.
    ui.Drive(1, [&](Dialog& d) {
        EXPECT_EQ(Prompts::OwnerOf(nullptr), d.Window());
        ui.Prompts().AnswerMessageBox(IDOK);
        Prompts::MessageBox("Done.");
        EXPECT_EQ(ui.Prompts().Log().back().owner, d.Window()) << "the box had the running dialog under it";
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(running.DoModal(), IDOK);
    EXPECT_EQ(ui.Prompts().Log().size(), 1u);
    EXPECT_EQ(Prompts::OwnerOf(nullptr), nullptr) << "nothing runs now: the active window or none";
    EXPECT_TRUE(failures.messages.empty());
}
