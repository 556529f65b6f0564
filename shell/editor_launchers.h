#pragma once
// How the main dialog runs its built-in editors, over what each editor promises its launcher:
// an editor shown once; the classes editor, shown again while it asks to be (it saves its own
// settings and closes itself to show them in force); the text editor, after whose IDOK the
// project's view settings are saved; the two map editors, which hand the user over to each other;
// and the guard that turns an escaping error into a plain box.
#include <functional>

class CVarnholdProject;

namespace EditorLaunch {

// An editor shown as often as needed: DoModal's result, and the flag the editor leaves for its
// launcher (the classes editor's reload request, a map editor's switch).
struct Showing {
    std::function<int()> doModal;
    std::function<bool()> flag;
};

// Shows the editor again while it left its reload request set after a showing.
void ShowWhileReloading(const Showing& editor);

// The text editor: true when it closed with IDOK, after the project's settings were saved.
bool ShowAndSaveOnOk(const std::function<int()>& doModal, CVarnholdProject& project);

// The map editors' hand-over. Each showing is told (setSwitch) whether the user came from the
// other editor; after IDOK the project's settings are saved and the editor's own switch flag says
// whether to go on to the other one. Anything but IDOK ends. "overworld" starts with it, "stdmaps"
// with the standard maps.
struct MapEditor {
    std::function<void(bool)> setSwitch;
    Showing showing;
};
void EditMaps(const MapEditor& overworld, const MapEditor& maps, const std::function<void()>& saveSettings,
              bool startWithOverworld);

// Runs fn; an exception shows "An exception prevented the edit from completing:\n" and its text,
// or "An unknown exception prevented the operation from completing.", in a plain box. fn's result,
// or true after such a box: the user was told, and no second box should follow.
bool Guarded(const std::function<bool()>& fn);

} // namespace EditorLaunch
