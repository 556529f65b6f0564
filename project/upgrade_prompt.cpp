/*
 * Passes questions to one installed handler, shared by the whole program, and gives fixed answers
 * while there is none.
 */
#include "project/upgrade_prompt.h"

#include "core/error_lines.h"

#include <utility>

namespace UpgradePrompt {
namespace {

Handler& handler()
{
    // Created on first use, so SetHandler works even during static initialisation.
    static Handler h;
    return h;
}

} // namespace

void SetHandler(Handler h)
{
    handler() = std::move(h);
}

bool Ask(Kind kind, const std::string& text)
{
    if (handler())
        return handler()(kind, text);
    TV_WARNING("UpgradePrompt::Ask", text);
    return kind == Kind::Information;
}

} // namespace UpgradePrompt
