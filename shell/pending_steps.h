#pragma once

#include "shell/startup_steps.h"

// The stand-in for the welcome dialog while the program is being built: it says plainly, in a
// message box and a log line, that the step is not there yet.
class PendingWelcome : public IWelcomeStep {
public:
    // Shows why nothing can be chosen and ends like a welcome dialog closed without a choice.
    int DoModal() override;
    std::string ChosenAction() const override { return {}; }
    std::string ChosenPath() const override { return {}; }
};
