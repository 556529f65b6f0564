/*
 * Drives a progress window for work that keeps the thread busy. Init creates and prepares the
 * window, AddRange lengthens the bar, and StepProgress and SetStatus change it and then repaint
 * through paint_ rather than wait for the event loop. Before Init has created the window, these
 * three calls do nothing.
 */
#include "ui/Loading.h"

#include "platform/ui/progress_bar.h"
#include "platform/ui/static.h"
#include "ui/FFBaseApp.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QIcon>

namespace {

constexpr int IDD_LOADING = 403;
constexpr int IDC_PROGRESS = 4014;
constexpr int IDC_STATIC1 = 1030;

} // namespace

CLoading::CLoading(const Gui::ResourceInstance* resources) : Gui::Dialog(IDD_LOADING, nullptr, resources) {}

void CLoading::Init(QWidget* parent)
{
    if (!IsWindow() && !Create(parent))
        throw Ui::ui_exception(__FILE__, __LINE__, "CLoading::Init",
                               "Unable to initialize the loading progress dialog.");

    // The application object and either of its icons may be absent; with neither icon, the window
    // keeps the one it has.
    if (const CFFBaseApp* app = CFFBaseApp::Current()) {
        QIcon icon;
        if (app->LargeIcon())
            icon.addPixmap(*app->LargeIcon());
        if (app->SmallIcon())
            icon.addPixmap(*app->SmallIcon());
        if (!icon.isNull())
            Window()->setWindowIcon(icon);
    }
    Gui::ProgressBar bar = Get<Gui::ProgressBar>(IDC_PROGRESS);
    // Also runs when Init is called again on an existing window, and then drops whatever AddRange
    // had added.
    bar.SetRange32(0, 6);
    bar.SetStep(1);
    // Centred once shown: only a shown window has its frame, which the centring counts.
    ShowWindow(SW_SHOWNORMAL);
    Ui::CenterOnParent(Window());
    paint_.AwaitExposure(Window());
}

void CLoading::AddRange(int count)
{
    if (!IsWindow())
        return;
    Gui::ProgressBar bar = Get<Gui::ProgressBar>(IDC_PROGRESS);
    const auto [lower, upper] = bar.GetRange();
    // Extends the upper end only: after Init, a count of 4 turns 0..6 into 0..10.
    bar.SetRange32(lower, upper + count);
}

void CLoading::StepProgress()
{
    if (!IsWindow())
        return;
    Gui::ProgressBar bar = Get<Gui::ProgressBar>(IDC_PROGRESS);
    // Qt's bar repaints itself on a new value; here the window's own pace of repaints holds.
    bar.Widget()->setUpdatesEnabled(false);
    bar.StepIt();
    // Turning updates on again only schedules a repaint in Qt, and that would wait for the event
    // loop, so the bar is then handed to paint_.
    bar.Widget()->setUpdatesEnabled(true);
    paint_.Now(bar.Widget());
}

void CLoading::SetStatus(const char* text)
{
    if (!IsWindow())
        return;
    // A null text clears the status line.
    Get<Gui::Static>(IDC_STATIC1).SetText(text ? text : "");
    paint_.Now(Window());
}
