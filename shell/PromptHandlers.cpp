#include "shell/PromptHandlers.h"

#include "shell/UnattendedPrompts.h"

#include "platform/ui/prompts.h"
#include "project/LibraryTrust.h"
#include "project/asmdll_impl.h"
#include "project/upgrade_prompt.h"
#include "ui/AppSettings.h"

#include <optional>
#include <string>

namespace {

// Asked once per library outside the program folder that a project wants loaded. A run that
// nobody attends shows the question and declines it, but that decline is no answer to remember.
std::optional<bool> ConfirmLibrary(const std::string& canonicalPath)
{
    const std::string text = "The project asks to load the library\n" + canonicalPath +
                             "\nwhich is not in Tolvane's program folder. A library runs its code as soon as it is "
                             "loaded.\n\nLoad this library? The answer is remembered.";
    const bool yes = Gui::Prompts::MessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    if (UnattendedPrompts::Active())
        return std::nullopt;
    return yes;
}

// The build script of a project that came from an archive: asked before its first run.
std::optional<bool> ConfirmScript(const std::string& canonicalPath)
{
    const std::string text = "This project came from an archive. Compiling it runs its build script\n" + canonicalPath +
                             "\nwith your rights, as a program of its own.\n\nRun this script? The answer is "
                             "remembered.";
    const bool yes = Gui::Prompts::MessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    if (UnattendedPrompts::Active())
        return std::nullopt;
    return yes;
}

unsigned FlagsOf(UpgradePrompt::Kind kind)
{
    switch (kind) {
    case UpgradePrompt::Kind::ErrorOkCancel: return MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2;
    case UpgradePrompt::Kind::QuestionOkCancel: return MB_OKCANCEL | MB_ICONQUESTION;
    case UpgradePrompt::Kind::Information: break;
    }
    return MB_OK;
}

bool AskUser(UpgradePrompt::Kind kind, const std::string& text)
{
    return Gui::Prompts::MessageBox(text, FlagsOf(kind)) == IDOK;
}

void ShowLibraryReport(const std::string& text)
{
    Gui::Prompts::MessageBox(text, MB_OK);
}

} // namespace

PromptHandlers::PromptHandlers(AppSettings* settings)
{
    LibraryTrust::SetSettings(settings);
    LibraryTrust::SetConfirmation(ConfirmLibrary);
    LibraryTrust::SetScriptConfirmation(ConfirmScript);
    UpgradePrompt::SetHandler(AskUser);
    asmdll_impl::SetMessageHandler(ShowLibraryReport);
}

PromptHandlers::~PromptHandlers()
{
    asmdll_impl::SetMessageHandler({});
    UpgradePrompt::SetHandler({});
    LibraryTrust::SetScriptConfirmation({});
    LibraryTrust::SetConfirmation({});
    LibraryTrust::SetSettings(nullptr);
}
