/*
 * Binds the start-up interfaces to their concrete classes; the caller owns each returned step,
 * which receives the settings pointer as given.
 */
#include "shell/startup_steps.h"

#include "shell/DlgWelcome.h"
#include "shell/VarnholdGenerator.h"

std::unique_ptr<IWelcomeStep> MakeWelcomeStep(AppSettings* settings)
{
    auto welcome = std::make_unique<CDlgWelcome>();
    welcome->m_pSettings = settings;
    return welcome;
}

std::unique_ptr<IActionStep> MakeActionStep(AppSettings* settings)
{
    return std::make_unique<CVarnholdGenerator>(settings);
}
