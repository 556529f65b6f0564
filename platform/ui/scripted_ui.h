#pragma once

#include "platform/ui/queued_prompts.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

namespace Gui {

class Dialog;

// The test mode of the layer, for as long as the object lives: prompts are answered from its
// queue, and a modal run of a dialog runs the driver queued for the dialog's template id (after
// OnInitDialog, in place of the event loop) instead of waiting for a user. A modal run without a
// driver, a driver that leaves its dialog open, an unanswered prompt, and answers or drivers left
// over at the end are reported through the failure callback (a test installs one that fails it).
class ScriptedUi {
public:
    using FailFn = std::function<void(const std::string&)>;
    using Driver = std::function<void(Dialog&)>;

    explicit ScriptedUi(FailFn fail);
    ~ScriptedUi();
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // Queues a driver for the next modal run of the template id.
    void Drive(int templateId, Driver driver);
    QueuedPrompts& Prompts() { return prompts_; }

    // The active test mode, or nullptr when dialogs run for a user.
    static ScriptedUi* Current();
    // The next driver for the template id; reports a failure and returns an empty one when none.
    Driver TakeDriver(int templateId);
    void Fail(const std::string& message) const;

private:
    FailFn fail_;
    QueuedPrompts prompts_;
    std::map<int, std::deque<Driver>> drivers_;
    ScriptedUi* previous_ = nullptr;
    PromptBackend* previousPrompts_ = nullptr;
};

} // namespace Gui
