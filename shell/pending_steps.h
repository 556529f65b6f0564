#pragma once

#include "shell/startup_steps.h"

// The stand-in for the project generator while the program is being built: it says plainly, in
// a message box and a log line, that the step is not there yet.
class PendingGenerator : public IActionStep {
public:
    // Shows that the action cannot be performed yet and returns "prompt", as after a failed step.
    std::string ProcessAction(const std::string& action, const std::string& path) override;
};
