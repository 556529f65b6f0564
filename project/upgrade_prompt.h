#pragma once
// The questions the project layer may put to the user (the upgrade, the compile command). The project layer has no windows of its own:
// the program installs a handler that shows them; without one the information is only logged
// and every question is answered with its default button (Cancel).
#include <functional>
#include <string>

namespace UpgradePrompt {

enum class Kind {
    Information,      // an OK box
    ErrorOkCancel,    // an error box with OK and Cancel, Cancel the default
    QuestionOkCancel, // a question box with OK and Cancel (the compile command's ROM size)
};

// Returns true for OK.
using Handler = std::function<bool(Kind kind, const std::string& text)>;

void SetHandler(Handler handler);
bool Ask(Kind kind, const std::string& text);

} // namespace UpgradePrompt
