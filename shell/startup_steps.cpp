#include "shell/startup_steps.h"

#include "shell/VarnholdGenerator.h"
#include "shell/pending_steps.h"

// The welcome dialog takes its place when it is built.
std::unique_ptr<IWelcomeStep> MakeWelcomeStep(AppSettings* settings)
{
    (void)settings;
    return std::make_unique<PendingWelcome>();
}

std::unique_ptr<IActionStep> MakeActionStep(AppSettings* settings)
{
    return std::make_unique<CVarnholdGenerator>(settings);
}
