#include "shell/startup_steps.h"

#include "shell/pending_steps.h"

// The welcome dialog and the generator take these places when they are built.
std::unique_ptr<IWelcomeStep> MakeWelcomeStep(AppSettings* settings)
{
    (void)settings;
    return std::make_unique<PendingWelcome>();
}

std::unique_ptr<IActionStep> MakeActionStep(AppSettings* settings)
{
    (void)settings;
    return std::make_unique<PendingGenerator>();
}
