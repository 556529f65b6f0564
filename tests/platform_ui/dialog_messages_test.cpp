/*
 * Checks how a dialog receives events and answers them: mouse, keys, painting, timers, sent and
 * posted messages, resizing, scroll bars and spin arrows. Apart from the pop-up menu test, each
 * test builds a small dialog from a script in memory, provokes it through simulated input or
 * direct calls, and checks its state or the log its overridden handlers wrote. The log holds
 * arguments as well as names, so one comparison fixes what arrived, with which values and in which
 * order. Where a prompt is expected, a ScriptedUi gives the queued answers and hands unanswered
 * prompts to a failure collector.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompts.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/spin_button.h"
#include "platform/ui/style_names.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "ui_test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Gui;

namespace {

// After the leading 0, the layout gives each control four percentages in template order: move x,
// move y, size x, size y. The label's are all 0, the edit grows by 100 and 50, and the OK button
// moves by 100 and 100.
const char* kScript = "// w\n"
                      "1 DIALOGEX 0, 0, 100, 60\n"
                      "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_THICKFRAME\n"
                      "FONT 8, \"MS Shell Dlg\"\n"
                      "BEGIN\n"
                      "    LTEXT \"Label\",10,4,4,40,8\n"
                      "    EDITTEXT 11,4,16,60,14\n"
                      "    DEFPUSHBUTTON \"OK\",IDOK,50,40,40,14\n"
                      "END\n"
                      "1 AFX_DIALOG_LAYOUT\n"
                      "BEGIN\n"
                      "    0, 0,0,0,0, 0,0,100,50, 100,100,0,0\n"
                      "END\n";

// Records what reaches the dialog's own surface.
class Surface : public Dialog {
public:
    explicit Surface(const ResourceInstance& r) : Dialog(1, nullptr, &r) {}
    std::vector<std::string> log;
    // When false, OnRButtonDblClk falls back to the base class, which is expected to deliver the
    // double click as a press.
    bool takeRightDouble = true;
    std::vector<QRect> painted;

protected:
    void OnLButtonDown(unsigned flags, QPoint p) override { Add("down", flags, p); }
    void OnLButtonUp(unsigned flags, QPoint p) override { Add("up", flags, p); }
    void OnLButtonDblClk(unsigned flags, QPoint p) override { Add("dbl", flags, p); }
    void OnRButtonDown(unsigned flags, QPoint p) override { Add("rdown", flags, p); }
    void OnRButtonDblClk(unsigned flags, QPoint p) override
    {
        if (takeRightDouble)
            Add("rdbl", flags, p);
        else
            Dialog::OnRButtonDblClk(flags, p);
    }
    void OnMouseMove(unsigned flags, QPoint p) override { Add("move", flags, p); }
    void OnHelpInfo(int id) override { log.push_back("help " + std::to_string(id)); }
    void OnTimer(int id) override
    {
        log.push_back("timer " + std::to_string(id));
        // Thrown after the entry is logged, so a test sees both that the handler ran and what
        // became of the exception.
        if (id == 9)
            throw std::runtime_error("tick failed");
    }
    void OnPaint(Canvas& c) override
    {
        // The system clip is the region Qt confines this paint to; it is read here, while the
        // painter is still active.
        painted.push_back(c.Painter().paintEngine()->systemClip().boundingRect());
        c.FillRect(QRect(0, 0, 3, 3), 0x0000FF);
    }

private:
    // Writes, for example, "down 9 5,6": the handler, the MK_ flags as a decimal sum, and the
    // client position.
    void Add(const char* what, unsigned flags, QPoint p)
    {
        log.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x()) + "," +
                      std::to_string(p.y()));
    }
};

class DialogMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::App();
        r_.Add("W.RC", "RES_RC", kScript);
    }
    // Outlives the dialogs, which are locals of the test bodies and were given a pointer to its
    // contents; a test may add a script before it builds its dialog.
    UiTest::Resources r_;
};

} // namespace

TEST_F(DialogMessagesTest, MouseOnTheSurfaceAndThroughStaticsReachesTheDialog)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    const QPoint onStatic = d.Item(10)->geometry().center();
    UserInput::MouseDown(d, onStatic, UserInput::Button::Left, MK_CONTROL);
    UserInput::MouseMove(d, QPoint(2, 50), MK_LBUTTON);
    UserInput::MouseUp(d, QPoint(2, 50));
    UserInput::DoubleClick(d, QPoint(1, 1));
    UserInput::MouseDown(d, QPoint(3, 3), UserInput::Button::Right);
    UserInput::MouseDown(d, d.Item(11)->geometry().center()); // the edit takes its own clicks
    const std::string at = std::to_string(onStatic.x()) + "," + std::to_string(onStatic.y());
    // 9 is MK_LBUTTON (1) plus MK_CONTROL (8). The release carries 0 because the button is no
    // longer down, and the click on the edit leaves no entry.
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"down 9 " + at, "move 1 2,50", "up 0 2,50", "dbl 1 1,1", "rdown 2 3,3"}));
}

TEST_F(DialogMessagesTest, ARightDoubleClickReachesItsHandlerOrElseArrivesAsAPress)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    UserInput::MouseClick(d, QPoint(5, 6), UserInput::Button::Right);
    UserInput::DoubleClick(d, QPoint(5, 6), UserInput::Button::Right);
    UserInput::MouseUp(d, QPoint(5, 6), UserInput::Button::Right);
    d.takeRightDouble = false;
    UserInput::DoubleClick(d, QPoint(7, 8), UserInput::Button::Right);
    UserInput::MouseUp(d, QPoint(7, 8), UserInput::Button::Right);
    // The releases leave no entry, as Surface does not override the right-button one. 2 is
    // MK_RBUTTON, and the last entry is the double click at (7, 8) come back as a press.
    EXPECT_EQ(d.log, (std::vector<std::string>{"rdown 2 5,6", "rdbl 2 5,6", "rdown 2 7,8"}));
}

TEST_F(DialogMessagesTest, InvalidatingARectangleRepaintsOnlyThatPartOfTheClientArea)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    d.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Window()));
    // Gives the paints that follow showing the window time to finish, so that they are cleared and
    // not taken for the effect of InvalidateRect.
    QTest::qWait(50);
    d.painted.clear();
    d.InvalidateRect(QRect(20, 30, 10, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.painted.empty(); }));
    // the clip is in device pixels (1.5 of them a pixel at that scale)
    const double scale = d.Window()->devicePixelRatioF();
    // The rectangle covers pixels 20 to 29 and 30 to 34, both ends included; at a scale of 1.5
    // that becomes (30, 45) to (43, 51).
    const QRect device(QPoint(static_cast<int>(20 * scale), static_cast<int>(30 * scale)),
                       QPoint(static_cast<int>(29 * scale), static_cast<int>(34 * scale)));
    // Intersecting is enough, since rounding to device pixels may shift the edges; the width check
    // below is what rules out a full repaint.
    EXPECT_TRUE(d.painted.back().intersects(device)) << scale;
    EXPECT_LT(d.painted.back().width(), d.ClientRect().width() / 2);
}

TEST_F(DialogMessagesTest, F1AsksForHelpWithTheFocusControl)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    d.Item(11)->setFocus();
    UserInput::PressKey(d, Qt::Key_F1);
    EXPECT_EQ(d.log, std::vector<std::string>{"help 11"});
}

TEST_F(DialogMessagesTest, MessagesAreSentToTheirHandlersAndPostedOnesArriveLater)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    // The same name must give the same number for two parties to meet on it; registered messages
    // start at 0xC000, above the WM_APP range.
    const unsigned wait = RegisterWindowMessage("RWM_TOLVANE_SHOWWAITMESSAGE");
    EXPECT_EQ(RegisterWindowMessage("RWM_TOLVANE_SHOWWAITMESSAGE"), wait);
    EXPECT_GE(wait, 0xC000u);
    EXPECT_NE(RegisterWindowMessage("another"), wait);

    std::string shown;
    d.OnMessage(wait, [&](std::uintptr_t, std::intptr_t l) -> std::intptr_t {
        // A zero parameter carries no text, so the earlier one stays in shown.
        if (l)
            shown = reinterpret_cast<const char*>(l);
        return 0;
    });
    d.OnMessage(WM_APP + 2,
                [](std::uintptr_t w, std::intptr_t) -> std::intptr_t { return static_cast<std::intptr_t>(w) * 2; });
    const char* text = "Please wait";
    // The pointer travels as an integer, which works as long as the text lives until the handler
    // has run; SendMessage runs it before returning.
    EXPECT_EQ(d.SendMessage(wait, 0, reinterpret_cast<std::intptr_t>(text)), 0);
    EXPECT_EQ(shown, "Please wait");
    EXPECT_EQ(d.SendMessage(wait, 0, 0), 0);
    EXPECT_EQ(shown, "Please wait");
    EXPECT_EQ(d.SendMessage(WM_APP + 2, 21), 42);
    EXPECT_EQ(d.SendMessage(WM_APP + 3), 0);

    int posted = 0;
    d.OnMessage(WM_APP + 4, [&](std::uintptr_t, std::intptr_t) -> std::intptr_t { return ++posted; });
    // Only queued here: the handler runs from the event loop, so the count is still 0 until
    // processEvents.
    d.PostMessage(WM_APP + 4);
    EXPECT_EQ(posted, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 1);
    d.PostMessage(WM_APP + 4);
    d.DestroyWindow();
    QCoreApplication::processEvents(); // the window is gone: dropped
    EXPECT_EQ(posted, 1);
}

TEST_F(DialogMessagesTest, TimersFireUntilKilledAndFollowTheHandlerRule)
{
    // Declared before ui, so it outlives the ScriptedUi that reports into it.
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    d.SetTimer(1, 400);
    EXPECT_TRUE(d.HasTimer(1));
    d.FireTimer(1);
    d.FireTimer(2); // not set
    d.KillTimer(1);
    d.FireTimer(1);
    d.SetTimer(9, 400);
    // Must be queued first: timer 9 throws, and the dialog turns the exception into a message box
    // that takes this answer at once.
    ui.Prompts().AnswerMessageBox(IDOK);
    d.FireTimer(9);
    EXPECT_EQ(d.log, (std::vector<std::string>{"timer 1", "timer 9"}));
    EXPECT_EQ(ui.Prompts().MessageTexts(), std::vector<std::string>{"tick failed"});
    d.DestroyWindow();
    EXPECT_FALSE(d.HasTimer(9));
}

TEST_F(DialogMessagesTest, ResizingMovesControlsByTheDialogLayout)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    // Qt holds back resize events of hidden widgets, so the dialog is shown before the layout is
    // put to the test.
    d.ShowWindow(SW_SHOW);
    const QRect label = d.Item(10)->geometry();
    const QRect edit = d.Item(11)->geometry();
    const QRect ok = d.Item(IDOK)->geometry();
    d.Window()->resize(d.Window()->size() + QSize(40, 20));
    EXPECT_EQ(d.Item(10)->geometry(), label);
    EXPECT_EQ(d.Item(11)->geometry(), edit.adjusted(0, 0, 40, 10)); // size x 100 %, size y 50 %
    EXPECT_EQ(d.Item(IDOK)->geometry(), ok.translated(40, 20));     // moves with the corner
}

TEST_F(DialogMessagesTest, TheDialogPaintsItsOwnSurface)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    const QImage img = d.Window()->grab().toImage();
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(5, img.height() - 2), qRgb(255, 0, 0));
}

TEST_F(DialogMessagesTest, PopupMenusAnswerFromTheQueue)
{
    UiTest::Failures failures;
    ScriptedUi ui(failures.Collector());
    ui.Prompts().AnswerMenu(2);
    MenuRequest m;
    m.items = {{1, "Copy", false, true}, {0, "", false, true}, {2, "Paste", false, true}};
    EXPECT_EQ(Prompts::PopupMenu(m), 2);
    // The one answer is used up, so this call returns 0 and reports the menu by its item texts
    // joined with |, the empty middle one giving the double bar.
    EXPECT_EQ(Prompts::PopupMenu(m), 0);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"unanswered pop-up menu: \"Copy||Paste\""});
    EXPECT_EQ(ui.Prompts().Log().at(0).menu.size(), 3u);
}

namespace {

const char* kScrollScript = "// s\n"
                            "2 DIALOGEX 0, 0, 120, 80\n"
                            "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                            "FONT 8, \"MS Shell Dlg\"\n"
                            "BEGIN\n"
                            "    SCROLLBAR 30,0,60,100,10\n"
                            "    SCROLLBAR 31,105,0,10,50,SBS_VERT\n"
                            "END\n";

class Scrolled : public Dialog {
public:
    explicit Scrolled(const ResourceInstance& r) : Dialog(2, nullptr, &r) {}
    std::vector<std::string> log;

protected:
    void OnHScroll(int code, int pos, int id) override { Add("h", code, pos, id); }
    void OnVScroll(int code, int pos, int id) override { Add("v", code, pos, id); }

private:
    void Add(const char* which, int code, int pos, int id)
    {
        log.push_back(std::string(which) + " " + std::to_string(code) + " " + std::to_string(pos) + " " +
                      std::to_string(id));
    }
};

} // namespace

TEST_F(DialogMessagesTest, ScrollBarsReportActionsAndMoveOnlyFromCode)
{
    r_.Add("S.RC", "RES_RC", kScrollScript);
    Scrolled d(r_.Get());
    ASSERT_TRUE(d.Create());
    ScrollBar h = d.Get<ScrollBar>(30);
    h.SetScrollRange(0, 240);
    // SetScrollPos returns the former position: 999 is clamped to 240, but that call answers 10.
    EXPECT_EQ(h.SetScrollPos(10), 0);
    EXPECT_EQ(h.SetScrollPos(999), 10);
    EXPECT_EQ(h.GetScrollPos(), 240);
    h.SetScrollPos(10);
    EXPECT_TRUE(d.log.empty()); // code notifies nobody

    auto* bar = static_cast<QScrollBar*>(d.Item(30));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(h.GetScrollPos(), 10); // the owner moves the bar, not the user's action
    d.Get<ScrollBar>(31).SetScrollRange(0, 48);
    static_cast<QScrollBar*>(d.Item(31))->triggerAction(QAbstractSlider::SliderToMaximum);
    // Codes 1, 2 and 7 are SB_LINERIGHT, SB_PAGELEFT and SB_BOTTOM. The positions are those the
    // bars had, 10 and 0, as nothing in Scrolled moves them.
    EXPECT_EQ(d.log, (std::vector<std::string>{"h 1 10 30", "h 2 10 30", "v 7 0 31"}));
}

TEST_F(DialogMessagesTest, ControlsAddedAtRunTimeNotifyLikeTemplateOnes)
{
    Surface d(r_.Get());
    ASSERT_TRUE(d.Create());
    ControlTemplate button;
    button.keyword = "PUSHBUTTON";
    button.className = "Button";
    button.text = "Enemies";
    button.id = 2003;
    button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    QWidget* w = d.AddControl(button, QRect(5, 5, 60, 20));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(d.Item(2003), w);
    EXPECT_EQ(w->geometry(), QRect(5, 5, 60, 20));
    int clicked = 0;
    // One handler for a whole block of ids; it is told which one was clicked, and 2003 lies
    // between 2000 and 2100.
    d.OnRange(2000, 2100, BN_CLICKED, [&](int id) { clicked = id; });
    UserInput::Click(d, 2003);
    EXPECT_EQ(clicked, 2003);
}

TEST_F(DialogMessagesTest, SpinArrowsAskTheOwnerThenMoveWithinTheRange)
{
    r_.Add("U.RC", "RES_RC",
           "// u\n3 DIALOGEX 0, 0, 60, 40\nSTYLE DS_SETFONT | WS_POPUP\nFONT 8, \"MS Shell Dlg\"\nBEGIN\n"
           "    CONTROL \"\",40,\"msctls_updown32\",UDS_ARROWKEYS,4,4,10,14\nEND\n");
    struct Spun : Dialog {
        explicit Spun(const ResourceInstance& r) : Dialog(3, nullptr, &r) {}
        std::vector<int> reported;
        void OnVScroll(int code, int pos, int) override
        {
            // Other scroll codes are passed over, so reported holds just the positions announced
            // after an arrow press.
            if (code == SB_THUMBPOSITION)
                reported.push_back(pos);
        }
    } d(r_.Get());
    ASSERT_TRUE(d.Create());
    SpinButton s = d.Get<SpinButton>(40);
    s.SetRange32(0, 2);
    EXPECT_EQ(s.SetPos32(1), 0);
    std::vector<std::pair<int, int>> asked;
    bool refuse = false;
    d.On(40, UDN_DELTAPOS, [&] {
        // item holds the position before the move and subItem the step; a nonzero result set below
        // refuses the move.
        asked.push_back({d.CurrentNotify().item, d.CurrentNotify().subItem});
        if (refuse)
            d.SetNotifyResult(1);
    });
    s.PressArrow(+1);
    s.PressArrow(+1); // already at the top: stays
    refuse = true;
    s.PressArrow(-1);
    EXPECT_EQ(s.GetPos32(), 2);
    // From 1, the first press asks (1, 1) and goes to 2. The second asks (2, 1) and stays at the
    // top, yet still reports 2. The third asks (2, -1), is refused, and reports nothing.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, -1}}));
    EXPECT_EQ(d.reported, (std::vector<int>{2, 2}));
    EXPECT_THROW(d.Get<ScrollBar>(40), std::logic_error);
}
