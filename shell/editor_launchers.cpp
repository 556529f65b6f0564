/*
 * Runs editors through callbacks, so the loops here know only a DoModal result and a flag. IDOK is
 * the one result that saves settings, and a flag is read only after its editor's showing has
 * ended.
 */
#include "shell/editor_launchers.h"

#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"

#include <exception>
#include <string>

namespace EditorLaunch {

void ShowWhileReloading(const Showing& editor)
{
    do {
        editor.doModal();
    } while (editor.flag());
}

bool ShowAndSaveOnOk(const std::function<int()>& doModal, CVarnholdProject& project)
{
    if (doModal() != IDOK)
        return false;
    project.SaveSettings();
    return true;
}

void EditMaps(const MapEditor& overworld, const MapEditor& maps, const std::function<void()>& saveSettings,
              bool startWithOverworld)
{
    // One showing: false when the loop ends here.
    bool cameFromOther = false;
    auto show = [&](const MapEditor& editor) {
        editor.setSwitch(cameFromOther);
        if (editor.showing.doModal() != IDOK)
            return false;
        saveSettings();
        // Kept across showings: a set flag both continues the loop and tells the next editor that
        // the user came by a switch.
        cameFromOther = editor.showing.flag();
        return cameFromOther;
    };
    if (startWithOverworld && !show(overworld))
        return;
    // The && stops at the first false, so closing the maps editor without a switch never opens the
    // overworld.
    while (show(maps) && show(overworld)) {
    }
}

bool Guarded(const std::function<bool()>& fn)
{
    try {
        return fn();
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("An exception prevented the edit from completing:\n") + e.what(), MB_OK);
    } catch (...) {
        Gui::Prompts::MessageBox("An unknown exception prevented the operation from completing.", MB_OK);
    }
    return true;
}

} // namespace EditorLaunch
