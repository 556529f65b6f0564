// The loading and waiting windows over the program's own templates, offscreen: their bars and
// texts, their immediate repaints, the registered message, the refusal without a template, and a
// screenshot of each in the middle of an operation.
#include "ui/FFBaseApp.h"
#include "ui/Loading.h"
#include "ui/WaitingDlg.h"
#include "ui/ui_helpers.h"

#include "platform/ui/progress_bar.h"
#include "platform/ui/static.h"
#include "platform/ui/window_messages.h"
#include "tests/platform_ui/ui_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Control ids in the templates. The status text has the same id in both windows.
constexpr int IDC_PROGRESS = 4014;
constexpr int IDC_STATIC1 = 1030;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Sees only the events sent to this one widget, not those of its children, so the window and
    // its bar need a counter each.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget. Otherwise counting a paint would prevent it.
        return false;
    }
};

void Shoot(Gui::Dialog& d, const char* name)
{
    UiTest::Shoot(d, name);
}

std::pair<int, int> Range(CLoading& w)
{
    return w.Get<Gui::ProgressBar>(IDC_PROGRESS).GetRange();
}
int Pos(CLoading& w)
{
    return w.Get<Gui::ProgressBar>(IDC_PROGRESS).GetPos();
}

// Hidden dialogs count too, so a second window made by mistake would show even if it never came
// up.
int TopLevelDialogs()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<QDialog*>(w) != nullptr;
    return n;
}

} // namespace

TEST(LoadingWindow, TheBarStartsAtZeroToSixAndGrowsByTheAddedRange)
{
    UiTest::App();
    CLoading loading;
    EXPECT_FALSE(loading.IsWindow()) << "no window before Init";
    loading.StepProgress(); // nothing to step yet, and nothing breaks
    loading.Init(nullptr);
    ASSERT_TRUE(loading.IsWindow());
    EXPECT_TRUE(loading.Window()->isVisible());
    EXPECT_EQ(Range(loading), std::make_pair(0, 6));

    // Nothing added leaves 0 to 6. Adding 3 moves only the upper end, to 6 + 3 = 9.
    loading.AddRange(0);
    EXPECT_EQ(Range(loading), std::make_pair(0, 6));
    loading.AddRange(3);
    EXPECT_EQ(Range(loading), std::make_pair(0, 9));
    // Each step moves the bar by one, so nine of them reach exactly the end of the widened range.
    for (int i = 1; i <= 9; ++i) {
        loading.StepProgress();
        EXPECT_EQ(Pos(loading), i);
    }

    // A second Init repeats the set-up on the same window.
    QDialog* window = loading.Window();
    const int dialogs = TopLevelDialogs();
    // The set-up starts the range over, so the 3 added before are gone, but no second window is
    // made.
    loading.Init(nullptr);
    EXPECT_EQ(loading.Window(), window);
    EXPECT_EQ(TopLevelDialogs(), dialogs);
    EXPECT_EQ(Range(loading), std::make_pair(0, 6));
}

TEST(LoadingWindow, TheStatusLineShowsAtOnceWithoutTheEventLoop)
{
    UiTest::App();
    CLoading loading;
    // Shown and exposed by Init: no event loop runs in this test from here on.
    loading.Init(nullptr);
    // Installed after Init, so the paints of the first showing are not in the counts.
    PaintCounter window(loading.Window());
    PaintCounter bar(loading.Item(IDC_PROGRESS));

    // Within the frame of the first paint a new text waits for the next repaint...
    loading.SetStatus("Upgrading Project...");
    EXPECT_EQ(window.count, 0);
    // ...after it, it is painted before the call returns.
    std::this_thread::sleep_for(ProgressRepaint::kFrame);
    // No events are handled during the sleep, so the one paint counted below must come from this
    // call. It also covers the text that was held back before.
    loading.SetStatus("Loading constants...");
    EXPECT_EQ(loading.Get<Gui::Static>(IDC_STATIC1).GetText(), "Loading constants...");
    EXPECT_EQ(window.count, 1) << "painted before the call returned";
    std::this_thread::sleep_for(ProgressRepaint::kFrame);
    // Remembered rather than taken as zero, as the repaint for the text above may have painted the
    // bar too.
    const int barPaints = bar.count;
    loading.StepProgress();
    EXPECT_EQ(bar.count, barPaints + 1) << "the bar painted its step at once";

    // A burst of texts and steps repaints at most once a frame.
    window.count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        loading.SetStatus(i % 2 ? "odd" : "even");
        loading.StepProgress();
    }
    const auto frames = (std::chrono::steady_clock::now() - start) / ProgressRepaint::kFrame;
    // The first paint comes at the start and needs no frame to pass, hence + 1. A burst two and a
    // half frames long may paint three times: at once, after one frame and after two.
    EXPECT_LE(window.count, frames + 1);
    // The last round is i = 199, which is odd. The control holds the newest text even when its
    // repaint is still being held back.
    EXPECT_EQ(loading.Get<Gui::Static>(IDC_STATIC1).GetText(), "odd");
}

TEST(LoadingWindow, ItCentresOnItsParent)
{
    UiTest::App();
    QWidget parent;
    // The odd width makes a difference that may not halve evenly, so the rounding has to agree
    // with the integer division below.
    parent.setGeometry(100, 50, 601, 400);
    parent.show();
    CLoading loading;
    loading.Init(&parent);
    const QRect p = parent.frameGeometry();
    const QRect w = loading.Window()->frameGeometry();
    EXPECT_EQ(w.left(), p.left() + (p.width() - w.width()) / 2);
    EXPECT_EQ(w.top(), p.top() + (p.height() - w.height()) / 2);
    EXPECT_EQ(loading.Window()->parentWidget(), &parent);
}

// An application object whose resources hold the program icon.
class IconApp : public CFFBaseApp {
public:
    // Draws an icon, stores it as a PNG and loads it as the program would. The order matters: the
    // image has to be in the resources before SetResources and LoadIcons use them.
    IconApp()
    {
        // Neither 16 nor 32 pixels, so both sizes the test looks for have to be scaled from this
        // one.
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 40));
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        resources_.Add("IDR_MAINFRAME.PNG", "PNG", png_.toStdString());
        SetResources(&resources_.Get());
        LoadIcons();
    }

private:
    QByteArray png_;
    // The application keeps working with the table inside this object, so it is a member and not a
    // local of the constructor.
    UiTest::Resources resources_;
};

TEST(LoadingWindow, ItTakesTheProgramsIcons)
{
    UiTest::App();
    // The window is never told about this object. That it exists is enough for Init to find its
    // icons.
    IconApp app;
    ASSERT_TRUE(app.SmallIcon() && app.LargeIcon());
    CLoading loading;
    loading.Init(nullptr);
    const QList<QSize> sizes = loading.Window()->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST(LoadingWindow, MidOperationScreenshot)
{
    UiTest::App();
    CLoading loading;
    loading.Init(nullptr);
    loading.AddRange(1);
    loading.SetStatus("Upgrading Project...");
    // The range is 0 to 6 + 1 = 7, so four steps leave the bar a little past the middle for the
    // picture.
    for (int i = 0; i < 4; ++i)
        loading.StepProgress();
    loading.SetStatus("Loading constants...");
    Shoot(loading, "IDD_LOADING_progress");
}

TEST(WaitingWindow, OnlyTheStatusTextChanges)
{
    UiTest::App();
    CWaitingDlg waiting;
    waiting.Init();
    ASSERT_TRUE(waiting.IsWindow());
    EXPECT_TRUE(waiting.Window()->isVisible());
    EXPECT_EQ(waiting.Window()->parentWidget(), nullptr);
    // Fetched once and read again after each change: it refers to the control and not to a copy of
    // its text.
    Gui::Static status = waiting.Get<Gui::Static>(IDC_STATIC1);
    EXPECT_EQ(status.GetText(), "");

    waiting.SetStatus("Creating the project...");
    // This window accepts the same progress calls as the loading window, but they leave its text
    // alone.
    waiting.AddRange(5);
    waiting.StepProgress();
    EXPECT_EQ(status.GetText(), "Creating the project...");
    waiting.SetStatus("Copying the ROM image...");
    EXPECT_EQ(status.GetText(), "Copying the ROM image...");

    QDialog* window = waiting.Window();
    // A second Init keeps the window and, unlike the range of the loading window, also what it
    // shows.
    waiting.Init();
    EXPECT_EQ(waiting.Window(), window);
    EXPECT_EQ(status.GetText(), "Copying the ROM image...");
}

TEST(WaitingWindow, TheRegisteredMessageSetsTheTextItPointsTo)
{
    UiTest::App();
    // Registering the same name again gives the same number, so a sender needs only the string.
    // Registered messages start at 0xC000, above the fixed ones.
    EXPECT_EQ(RWM_TOLVANE_SHOWWAITMESSAGE, Gui::RegisterWindowMessage("RWM_TOLVANE_SHOWWAITMESSAGE"));
    EXPECT_GE(RWM_TOLVANE_SHOWWAITMESSAGE, 0xC000u);

    CWaitingDlg waiting;
    waiting.Init();
    waiting.SetStatus("before");
    // The text travels as a pointer in the last argument, which is null here. The 7 before it must
    // not be taken for one.
    EXPECT_EQ(waiting.SendMessage(RWM_TOLVANE_SHOWWAITMESSAGE, 7, 0), 0);
    EXPECT_EQ(waiting.Get<Gui::Static>(IDC_STATIC1).GetText(), "before") << "a null text is ignored";

    std::string text = "Compiling the project...";
    EXPECT_EQ(waiting.SendMessage(RWM_TOLVANE_SHOWWAITMESSAGE, 0, reinterpret_cast<std::intptr_t>(text.c_str())), 0);
    // Overwrites the sender's string after the message was handled. If the window had kept the
    // pointer, its text would now be at the sender's mercy.
    text.assign("changed afterwards");
    EXPECT_EQ(waiting.Get<Gui::Static>(IDC_STATIC1).GetText(), "Compiling the project...") << "copied when handled";
}

TEST(WaitingWindow, ItCentresOnTheDesktop)
{
    UiTest::App();
    CWaitingDlg waiting;
    waiting.Init();
    // The whole screen counts, including any part a task bar covers, as geometry is used and not
    // availableGeometry.
    const QRect desktop = waiting.Window()->screen()->geometry();
    const QRect w = waiting.Window()->frameGeometry();
    EXPECT_EQ(w.left(), desktop.left() + (desktop.width() - w.width()) / 2);
    EXPECT_EQ(w.top(), desktop.top() + (desktop.height() - w.height()) / 2);
}

TEST(WaitingWindow, MidOperationScreenshot)
{
    UiTest::App();
    CWaitingDlg waiting;
    waiting.Init();
    // The line break in the text puts a status of two lines into the picture.
    waiting.SetStatus("Creating the assembly project...\nUnzipping the prototype into the asm folder.");
    Shoot(waiting, "IDD_WAITING_progress");
}

TEST(ProgressWindows, WithoutTheirTemplatesInitThrowsAndLogs)
{
    UiTest::App();
    UiTest::Resources empty;
    // The table holds a script, but one without any dialog, so it is the search for the template
    // that fails.
    empty.Add("OTHER.RC", "RES_RC", "// nothing here\n");
    struct Case {
        const char* name;
        std::function<void()> init;
        // Ends at the opening bracket, so whatever the log puts after it is not fixed by the test.
        const char* where;
        const char* message;
    };
    // Building the objects without a template does no harm. The failure comes only with Init.
    CLoading loading(&empty.Get());
    CWaitingDlg waiting(&empty.Get());
    const Case cases[] = {
        {"loading", [&] { loading.Init(nullptr); }, "Loading(", "Unable to initialize the loading progress dialog."},
        {"waiting", [&] { waiting.Init(); }, "WaitingDlg(", "Unable to initialize the waiting progress dialog."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both streams are captured because the error is logged on stderr and its message also
        // appears on stdout. They are fetched after the catch, before any check can print.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        std::string what;
        try {
            c.init();
        } catch (const Ui::ui_exception& e) {
            what = e.what();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        // If Init did not throw, what is still empty and this check fails.
        EXPECT_EQ(what, c.message);
        EXPECT_NE(err.find("Caught Ui::ui_exception at\n" + std::string(c.where)), std::string::npos) << err;
        // The row's name decides which method the log must mention: "loading" starts with l,
        // "waiting" does not.
        EXPECT_NE(err.find(c.name[0] == 'l' ? "CLoading::Init - " : "CWaitingDlg::Init - "), std::string::npos) << err;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    // A failed Init must not leave a half-made window behind.
    EXPECT_FALSE(loading.IsWindow());
    EXPECT_FALSE(waiting.IsWindow());
}
