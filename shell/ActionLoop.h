#pragma once

#include "shell/startup_steps.h"

#include <string>

class AppSettings;

// The start-up action loop. "prompt" shows the welcome dialog: closed without a choice the loop
// ends, with a choice the settings are written and the choice goes to the generator. Every other
// action goes to the generator with the welcome dialog's last chosen path. An empty action or
// "quit" ends the loop.
class ActionLoop {
public:
    ActionLoop(AppSettings& settings, IWelcomeStep& welcome, IActionStep& generator)
        : m_settings(settings), m_welcome(welcome), m_generator(generator)
    {}

    // Runs from the first action to the end; returns the action that ended it.
    std::string Run(std::string action);

private:
    AppSettings& m_settings;
    IWelcomeStep& m_welcome;
    IActionStep& m_generator;
};
