/*
 * Feeds the result of each action back in as the next one.
 */
#include "shell/ActionLoop.h"

#include "ui/AppSettings.h"

#include "platform/ui/win_codes.h"

std::string ActionLoop::Run(std::string action)
{
    while (!action.empty() && action != "quit") {
        if (action == "prompt") {
            if (m_welcome.DoModal() != IDOK) {
                action = "quit";
                continue;
            }
            // Written before the generator runs, so the settings are on their way to disk whatever
            // the action returns.
            m_settings.Write();
            action = m_generator.ProcessAction(m_welcome.ChosenAction(), m_welcome.ChosenPath());
        } else {
            action = m_generator.ProcessAction(action, m_welcome.ChosenPath());
        }
    }
    return action;
}
