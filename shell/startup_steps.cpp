#include "shell/startup_steps.h"

#include "shell/DlgWelcome.h"
#include "shell/pending_steps.h"

std::unique_ptr<IWelcomeStep> MakeWelcomeStep(AppSettings* settings)
{
    auto welcome = std::make_unique<CDlgWelcome>();
    welcome->m_pSettings = settings;
    return welcome;
}

// The generator takes this place when it is built.
std::unique_ptr<IActionStep> MakeActionStep(AppSettings* settings)
{
    (void)settings;
    return std::make_unique<PendingGenerator>();
}
