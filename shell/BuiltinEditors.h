#pragma once
// The one dispatch table of the editors built into the program: for each name the launcher of the
// editor and, where it has one, of its settings dialog. Adding a built-in editor is one row here.
#include <functional>
#include <string>
#include <vector>

class CEntriesLoader;
class CVarnholdProject;
class QWidget;

// What a launcher is given: the main dialog's project, its entries loader and window, and the
// name the user sees.
struct BuiltinEditorContext {
    CVarnholdProject& project;
    CEntriesLoader& entries;
    QWidget* parent = nullptr;
    std::string displayname;
};

namespace BuiltinEditors {

using Launcher = std::function<bool(BuiltinEditorContext&)>;

struct Row {
    std::string name;
    Launcher edit;
    Launcher settings; // empty: the editor has no settings dialog
};

// In the order the names are tried.
const std::vector<Row>& Table();
const Row* Find(const std::string& name);

} // namespace BuiltinEditors
