#pragma once
// The editors a project can show, one button each: the fourteen built into the program and those
// of editor modules (shell/editor_module.h), their text form in module replies, the bound editor
// behind a button, discovery of the modules a project can use, and the grouping of alternative
// sources of one editor that the Editors dialog offers.
#include "project/editor_section_name.h"
#include "shell/editor_module.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVarnholdProject;

namespace Editors2 {

inline constexpr const char* kBuiltin = "*builtin";
inline constexpr const char* kExcluded = "*excluded";

// One editor. Names and paths compare exactly, letter case included.
struct sEditorInfo {
    bool flag = false; // usable and shown; only flagged records are chosen and saved
    std::string name;
    std::string displayname;
    std::string modulepath; // "*builtin", "*excluded" or the module library's path
    std::string description;
    bool operator==(const sEditorInfo&) const = default;
};

// The editor behind one button.
struct sEditorEntry {
    // Built-in editors only, set by the owner: (command, name, parameter) -> done.
    using InvokeFunc = std::function<bool(const std::string&, const std::string&, const std::string&)>;

    sEditorEntry() = default;
    explicit sEditorEntry(const sEditorInfo& info);

    bool valid = false; // built in, or its module is an existing regular file
    std::string name;
    std::string displayname;
    std::string modulepath;
    std::string description;
    InvokeFunc invoke;

    // Each answers what an editor launch answers: empty when done, "reload", or a failure text.
    std::string Init(const std::string& projectPath) const;
    std::string Edit(const std::string& projectPath) const;
    // The parameter "0x%08X %d %d": the window handle's low 32 bits and the cursor position.
    std::string RClick(const std::string& projectPath, std::uintptr_t window, int x, int y) const;

    // The record back, with flag = valid: an editor whose module disappeared comes back hidden.
    sEditorInfo ToEditorInfo() const;
};

// The alternative sources of one editor name; selected is always a valid index into sources.
struct sEditorChoice {
    std::string name;
    std::size_t selected = 0;
    std::vector<sEditorInfo> sources; // no two with the same modulepath
};

// The source that removes an editor: "--<name>", "*excluded", "Remove this editor".
sEditorInfo ExcludedSource(const std::string& name);

std::vector<sEditorInfo> GetBuiltinEditorInfos();

// Module replies: one record per "\n"-separated line of five "|"-separated fields; a line with
// fewer fields is logged and skipped, fields after the fifth are ignored, "t" alone is flag true.
std::vector<sEditorInfo> TextToEditorInfos(const std::string& text);
// "getalleditors" and "geteditor" (the first record only).
std::vector<sEditorInfo> GetModuleEditorInfos(const std::string& modulePath);
std::vector<sEditorInfo> GetModuleEditorInfo(const std::string& modulePath, const std::string& editorName);

// The built-ins, then every editor of every module in the program folder, the current folder,
// the project file's folder and the project's additional modules folder, in that order.
std::vector<sEditorInfo> GetAllEditorInfos(const std::string& projectPath);
// "init" once per distinct module path; the non-empty answers.
std::vector<std::string> InitEditorModules(const std::vector<sEditorEntry>& entries, const std::string& projectPath);

std::vector<sEditorInfo> ToEditorInfos(const std::vector<sEditorEntry>& entries);
bool ContainsEditorNamed(const std::vector<sEditorInfo>& records, const std::string& name);
std::vector<sEditorChoice> GroupEditorInfos(const std::vector<sEditorInfo>& records);
// Starts each choice on the source in use, else on a hidden source or the placeholder.
void SelectChoices(const std::vector<sEditorInfo>& current, std::vector<sEditorChoice>& choices);

// Where a module lies: "Built-in", "Excluded", "Missing", "App ", "Cwd", "Project ",
// "ProjExtFolder" or "Custom".
std::string GetSourceLabel(const std::string& modulePath, const std::string& projectPath);
std::string GetSourceLabel(const std::string& modulePath, const CVarnholdProject& project);
std::string GetStatusText(bool flag);

} // namespace Editors2
