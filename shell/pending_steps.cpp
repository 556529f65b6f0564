#include "shell/pending_steps.h"

#include "core/error_lines.h"

#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"

std::string PendingGenerator::ProcessAction(const std::string& action, const std::string& path)
{
    std::string what = "'" + action + "'";
    if (!path.empty())
        what += " for " + path;
    const std::string text = "Tolvane cannot perform the action " + what +
                             " yet: opening and creating projects is not part of this build.";
    TV_WARNING("PendingGenerator::ProcessAction", text);
    Gui::Prompts::MessageBox(text, MB_OK | MB_ICONERROR);
    return "prompt";
}
