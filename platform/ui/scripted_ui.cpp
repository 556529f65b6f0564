/*
 * Switches the process into test mode while an object lives, by making it the active instance and
 * installing its prompt queue as the backend. The constructor saves what was active before and the
 * destructor puts it back, so nested instances must be destroyed in reverse order of creation.
 */
#include "platform/ui/scripted_ui.h"

#include "platform/ui/prompts.h"

namespace Gui {

namespace {

ScriptedUi*& Active()
{
    static ScriptedUi* active = nullptr;
    return active;
}

} // namespace

// The queue copies fail_, not the moved-from parameter, which relies on fail_ being declared
// first.
ScriptedUi::ScriptedUi(FailFn fail) : fail_(std::move(fail)), prompts_(fail_)
{
    previous_ = Active();
    Active() = this;
    previousPrompts_ = Prompts::SetBackend(&prompts_);
}

ScriptedUi::~ScriptedUi()
{
    if (prompts_.Pending() > 0)
        Fail(std::to_string(prompts_.Pending()) + " prompt answer(s) left unused");
    // A used-up queue stays in the map, so empty ones are skipped.
    for (const auto& [id, queue] : drivers_)
        if (!queue.empty())
            Fail(std::to_string(queue.size()) + " driver(s) of dialog " + std::to_string(id) + " left unused");
    Prompts::SetBackend(previousPrompts_);
    Active() = previous_;
}

ScriptedUi* ScriptedUi::Current()
{
    return Active();
}

void ScriptedUi::Drive(int templateId, Driver driver)
{
    drivers_[templateId].push_back(std::move(driver));
}

ScriptedUi::Driver ScriptedUi::TakeDriver(int templateId)
{
    auto it = drivers_.find(templateId);
    if (it == drivers_.end() || it->second.empty()) {
        Fail("no driver for the modal run of dialog " + std::to_string(templateId));
        return {};
    }
    Driver d = std::move(it->second.front());
    it->second.pop_front();
    return d;
}

void ScriptedUi::Fail(const std::string& message) const
{
    if (fail_)
        fail_(message);
}

} // namespace Gui
