#pragma once
// The round of every built-in editor through the main dialog: one row per editor with the template
// its launcher runs and the driver that makes the generator's edit case of that editor (the "e2e"
// manifest of tools/fixturegen, e2e.py) through its controls. An editor whose dialog is not part of
// the build yet keeps its row with the reason; its row is turned on by writing its driver here.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Gui {
class Dialog;
class QueuedPrompts;
} // namespace Gui

namespace EditorRound {

using Bytes = std::vector<std::uint8_t>;

// One step of a case: a verb and its arguments, as the generator writes them.
struct Step {
    std::string verb;
    std::vector<std::string> args;
    int Int(std::size_t i) const { return std::stoi(args.at(i)); }
    const std::string& Text(std::size_t i) const { return args.at(i); }
};

struct Change {
    long long offset = 0;
    int before = 0, after = 0;
};

struct Case {
    std::string editor, name;
    std::vector<Step> steps;
    std::vector<Change> bytes;
};

// A binary include of the prototype: its file below asm/ and the ROM bytes it holds.
struct IncludeFile {
    std::string file;
    long long offset = 0, size = 0;
};

// The generator's output (seed 1, "all") made once per test program, and its e2e manifest.
struct Generated {
    std::string folder;                // game.nes, game.json, asm.zip, expect.json, Demo/, DemoAsm/ ...
    std::map<std::string, Case> cases; // by editor
    std::vector<std::string> pending;  // editors the generator has no case for yet
    std::vector<IncludeFile> includes; // from expect.json
};
const Generated& Generate();

// What a driver is given besides its dialog.
struct Context {
    Gui::QueuedPrompts& prompts;
    std::string generated; // the generator's folder, for files a case imports
    // Saves, shoots and ends the editor with Done: the round calls it on the dialog the driver
    // leaves open; a driver whose editor closes to show itself again calls it on the last showing.
    std::function<void(Gui::Dialog&)> finish;
    int showings = 1; // the editor's dialogs run for the case: one more for each "settings" step
};

using Driver = std::function<void(Gui::Dialog&, const Case&, Context&)>;

struct Row {
    std::string name;     // the editor's name in the dispatch table and the editor settings
    int dialog = 0;       // the template its launcher runs
    std::string notBuilt; // why the row is skipped; empty once the editor works
    Driver edit;          // makes the case through the controls; then the editor is saved and ended with Done
};

// The fourteen rows, in button order.
const std::vector<Row>& Rows();
const Row& RowOf(const std::string& name);

} // namespace EditorRound
