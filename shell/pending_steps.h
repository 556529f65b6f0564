#pragma once

#include "shell/startup_steps.h"

// Stand-ins for the welcome dialog and the project generator while the program is being built:
// each says plainly, in a message box and a log line, that the step is not there yet.
class PendingWelcome : public IWelcomeStep {
public:
    // Shows why nothing can be chosen and ends like a welcome dialog closed without a choice.
    int DoModal() override;
    std::string ChosenAction() const override { return {}; }
    std::string ChosenPath() const override { return {}; }
};

class PendingGenerator : public IActionStep {
public:
    // Shows that the action cannot be performed yet and returns "prompt", as after a failed step.
    std::string ProcessAction(const std::string& action, const std::string& path) override;
};
