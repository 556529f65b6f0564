/*
 * Shows a parentless status window whose text can come from a direct SetStatus call or from a
 * registered message that ends in the same method. Init must come first, since SetStatus drops
 * texts while no window exists.
 */
#include "ui/WaitingDlg.h"

#include "platform/ui/static.h"
#include "platform/ui/window_messages.h"
#include "ui/ui_helpers.h"

#include <QDialog>

namespace {

constexpr int IDD_WAITING = 421;
constexpr int IDC_STATIC1 = 1030;

} // namespace

const unsigned RWM_TOLVANE_SHOWWAITMESSAGE = Gui::RegisterWindowMessage("RWM_TOLVANE_SHOWWAITMESSAGE");

CWaitingDlg::CWaitingDlg(const Gui::ResourceInstance* resources) : Gui::Dialog(IDD_WAITING, nullptr, resources)
{
    OnMessage(RWM_TOLVANE_SHOWWAITMESSAGE,
              [this](std::uintptr_t wParam, std::intptr_t lParam) { return OnShowWaitMessage(wParam, lParam); });
}

void CWaitingDlg::Init()
{
    // A second Init keeps the existing window and only shows and centres it again.
    if (!IsWindow() && !Create(nullptr))
        throw Ui::ui_exception(__FILE__, __LINE__, "CWaitingDlg::Init",
                               "Unable to initialize the waiting progress dialog.");
    // Centred once shown: only a shown window has its frame, which the centring counts.
    ShowWindow(SW_SHOWNORMAL);
    Ui::CenterOnParent(Window());
    paint_.AwaitExposure(Window());
}

void CWaitingDlg::SetStatus(const char* text)
{
    if (!IsWindow())
        return;
    Get<Gui::Static>(IDC_STATIC1).SetText(text ? text : "");
    paint_.Now(Window());
}

std::intptr_t CWaitingDlg::OnShowWaitMessage(std::uintptr_t, std::intptr_t lParam)
{
    // A null text is ignored here, while SetStatus itself takes null as an empty text and clears
    // the line.
    if (lParam != 0)
        SetStatus(reinterpret_cast<const char*>(lParam));
    return 0;
}
