/*
 * Puts the same text in the log and in a box, then returns IDCANCEL, so callers see no choice
 * made.
 */
#include "shell/pending_steps.h"

#include "core/error_lines.h"

#include "platform/ui/prompts.h"
#include "platform/ui/win_codes.h"

int PendingWelcome::DoModal()
{
    const std::string text = "The welcome dialog is not part of this build yet, so there is nothing to choose; "
                             "Tolvane ends here.";
    TV_WARNING("PendingWelcome::DoModal", text);
    Gui::Prompts::MessageBox(text, MB_OK);
    return IDCANCEL;
}
