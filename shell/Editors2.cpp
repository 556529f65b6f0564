/*
 * Gathers editor records, launches the editors behind them and prepares the choices of the Editors
 * dialog. Records come from a fixed table and from module replies parsed by TextToEditorInfos;
 * GetAllEditorInfos joins both. GroupEditorInfos then merges records of one name into a choice,
 * and SelectChoices, which needs that grouping, marks the source in use. An sEditorEntry made from
 * a record runs its commands through the invoke callback or through the module library.
 */
#include "shell/Editors2.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "project/VarnholdProject.h"

#include <cstdio>
#include <exception>
#include <set>

namespace Editors2 {

namespace {

const std::vector<sEditorInfo>& BuiltinTable()
{
    // Built once, on the first call. The kBuiltin path given to every row is what makes
    // sEditorEntry treat it as valid without looking for a file.
    static const std::vector<sEditorInfo> table = [] {
        const char* rows[][3] = {
            {"armor", "Armor", "Edit armor attributes, prices, and permissions."},
            {"attacks", "Special Attacks", "Edit special attacks used exclusively by enemies."},
            {"battles", "Battles",
             "Edit enemy formations, palettes, and properties for battles. Right-click for settings."},
            {"classes", "Classes", "Edit class info, including level-up data. Right-click for settings."},
            {"enemies", "Enemies", "Edit enemy stats and AI patterns. Right-click for settings."},
            {"shops", "Shops", "Edit item lists and prices for all shops."},
            {"magic", "Magic", "Edit magic spells. Right-click for settings."},
            {"weapons", "Weapons", "Edit weapon attiribyes, prices, graphics, and permissions."},
            {"text", "Text", "Edit text in various parts of the game. Right-click for settings."},
            {"startitems", "Starting Items", "Edit starting items and events for a new game."},
            {"dialogue", "Sprite Dialogue", "Edit sprite dialog handlers. Right-click for settings."},
            {"stdmaps", "Standard Maps", "Edit standard (local) maps."},
            {"overworld", "Overworld Map", "Edit the overworld map."},
            {"partysetup", "Party Setup", "Edit the new game party configuration options."},
        };
        std::vector<sEditorInfo> infos;
        for (const auto& row : rows)
            infos.push_back({true, row[0], row[1], kBuiltin, row[2]});
        return infos;
    }();
    return table;
}

std::vector<sEditorInfo> QueryEditors(const std::string& modulePath, const ModuleRequest& request)
{
    return TextToEditorInfos(QueryModule(modulePath, request));
}

} // namespace

// The record's flag is not taken over: valid is worked out afresh, so a module file that has gone
// gives false. invoke stays empty, and the owner must set it for a built-in editor before Edit or
// RClick, which otherwise use modulepath as a library path.
sEditorEntry::sEditorEntry(const sEditorInfo& info)
    : valid(info.modulepath == kBuiltin || Paths::FileExists(info.modulepath)),
      name(info.name),
      displayname(info.displayname),
      modulepath(info.modulepath),
      description(info.description)
{}

std::string sEditorEntry::Init(const std::string& projectPath) const
{
    // The path test also covers a built-in entry whose invoke has not been set yet, so "*builtin"
    // is not loaded as a library.
    if (invoke || modulepath == kBuiltin)
        return {};
    // No editor name is passed, because "init" addresses the module as a whole.
    return ToReply(CallModule(modulepath, {projectPath.c_str(), "init", nullptr, nullptr}), modulepath);
}

std::string sEditorEntry::Edit(const std::string& projectPath) const
{
    // The callback answers only true or false, so a failure gets a fixed text, and true becomes
    // the empty answer that means done.
    if (invoke)
        return invoke("edit", name, "") ? std::string() : std::string("the internal editor failed.");
    return ToReply(CallModule(modulepath, {projectPath.c_str(), "edit", name.c_str(), nullptr}), modulepath);
}

std::string sEditorEntry::RClick(const std::string& projectPath, std::uintptr_t window, int x, int y) const
{
    char parameter[48];
    // The mask keeps the low 32 bits: 0x100000ABC is written as 0x00000ABC. With 32-bit
    // coordinates the longest text is 10 + 1 + 11 + 1 + 11 = 34 characters, which fits the buffer
    // with its terminator.
    std::snprintf(parameter, sizeof parameter, "0x%08X %d %d", static_cast<unsigned>(window & 0xFFFFFFFFu), x, y);
    if (invoke) {
        invoke("rclick", name, parameter);
        return FormatResponse(kSuccess, "");
    }
    return ToReply(CallModule(modulepath, {projectPath.c_str(), "rclick", name.c_str(), parameter}), modulepath);
}

sEditorInfo sEditorEntry::ToEditorInfo() const
{
    return {valid, name, displayname, modulepath, description};
}

sEditorInfo ExcludedSource(const std::string& name)
{
    // The false flag makes WriteEditors skip this record, so EncodeModulePath, which throws for
    // kExcluded, does not get to see it.
    return {false, name, "--" + name, kExcluded, "Remove this editor"};
}

std::vector<sEditorInfo> GetBuiltinEditorInfos()
{
    return BuiltinTable();
}

std::vector<sEditorInfo> TextToEditorInfos(const std::string& text)
{
    std::vector<sEditorInfo> infos;
    // An empty reply means no editors and must not be handled as a malformed line.
    if (text.empty())
        return infos;
    for (const std::string& line : Strings::Split(text, "\n")) {
        const std::vector<std::string> fields = Strings::Split(line, "|");
        if (fields.size() < 5) {
            TV_ERROR("Editors2::TextToEditorInfos", "unable to create EditorInfo from line " + line);
            continue;
        }
        // A "|" inside a description cuts it short: "t|shops|Shops|/a/x.so|Edit|more" gives the
        // description "Edit". A first field of "T" or "true" gives flag false.
        infos.push_back({fields[0] == "t", fields[1], fields[2], fields[3], fields[4]});
    }
    return infos;
}

std::vector<sEditorInfo> GetModuleEditorInfos(const std::string& modulePath)
{
    // Listing a module's editors depends on no project, so the project path stays null like the
    // other unused fields.
    return QueryEditors(modulePath, {nullptr, "getalleditors", nullptr, nullptr});
}

std::vector<sEditorInfo> GetModuleEditorInfo(const std::string& modulePath, const std::string& editorName)
{
    auto infos = QueryEditors(modulePath, {nullptr, "geteditor", editorName.c_str(), nullptr});
    if (infos.size() > 1)
        infos.resize(1);
    return infos;
}

std::vector<sEditorInfo> GetAllEditorInfos(const std::string& projectPath)
{
    // The folders are not compared with each other. If two are the same, its modules are queried
    // twice, and GroupEditorInfos later keeps one source per module path.
    std::vector<std::string> folders = {Paths::GetProgramFolder(), Paths::GetCurrentFolder(),
                                        Paths::GetDirectory(projectPath)};
    const std::string additional = CVarnholdProject::GetIniRefDir(projectPath, "addlmodpath");
    if (!additional.empty() && Paths::DirExists(additional))
        folders.push_back(additional);

    std::vector<sEditorInfo> infos = GetBuiltinEditorInfos();
    for (const std::string& folder : folders) {
        for (const std::string& file : Paths::FindFiles(folder, "*.so")) {
            // The try sits inside the file loop, so a module that throws loses only its own
            // editors and the search goes on with the next file.
            try {
                for (auto& info : GetModuleEditorInfos(file))
                    infos.push_back(std::move(info));
            } catch (const std::exception& e) {
                TV_ERROR("Editors2::GetAllEditorInfos",
                         std::string("Unable to retrieve editors from '") + file + "\n -> " + e.what());
            } catch (...) {
                TV_ERROR("Editors2::GetAllEditorInfos", "Unknown exception: unable to retrieve editors from '" + file);
            }
        }
    }
    return infos;
}

std::vector<std::string> InitEditorModules(const std::vector<sEditorEntry>& entries, const std::string& projectPath)
{
    std::vector<std::string> failures;
    std::set<std::string> met;
    for (const auto& entry : entries) {
        // insert reports false for a path already met. Entries with "/a/x.so", "*builtin" and
        // "/a/x.so" therefore lead to one module call, as Init returns at once for the built-in.
        if (!met.insert(entry.modulepath).second)
            continue;
        // Any non-empty answer is collected, so "reload" ends up in the list as well as failure
        // texts.
        std::string reply = entry.Init(projectPath);
        if (!reply.empty())
            failures.push_back(std::move(reply));
    }
    return failures;
}

std::vector<sEditorInfo> ToEditorInfos(const std::vector<sEditorEntry>& entries)
{
    std::vector<sEditorInfo> infos;
    infos.reserve(entries.size());
    for (const auto& entry : entries)
        infos.push_back(entry.ToEditorInfo());
    return infos;
}

bool ContainsEditorNamed(const std::vector<sEditorInfo>& records, const std::string& name)
{
    for (const auto& record : records)
        if (record.name == name)
            return true;
    return false;
}

// Choices keep the order in which names first appear, and sources the order of the records, so the
// first record of a name has index 0 and starts selected. Records of "shops" from "*builtin",
// "/a/x.so" and "/a/x.so" again give one choice with two sources.
std::vector<sEditorChoice> GroupEditorInfos(const std::vector<sEditorInfo>& records)
{
    std::vector<sEditorChoice> choices;
    for (const auto& record : records) {
        // The pointer is valid for this round only, because push_back on choices may move the
        // elements.
        sEditorChoice* choice = nullptr;
        for (auto& c : choices)
            if (c.name == record.name)
                choice = &c;
        if (!choice) {
            choices.push_back({record.name, 0, {record}});
            continue;
        }
        // For a repeated module path the first record stays, and the later one is dropped even if
        // its texts differ.
        bool known = false;
        for (const auto& source : choice->sources)
            known = known || source.modulepath == record.modulepath;
        if (!known)
            choice->sources.push_back(record);
    }
    return choices;
}

// Call this once on freshly grouped choices: for an editor in use, the placeholder is added
// without checking whether one is already there.
void SelectChoices(const std::vector<sEditorInfo>& current, std::vector<sEditorChoice>& choices)
{
    for (auto& choice : choices) {
        // A name missing from current starts on its first unflagged source, or on an added
        // placeholder if all are flagged, so it does not start on a usable source.
        if (!ContainsEditorNamed(current, choice.name)) {
            bool found = false;
            for (std::size_t i = 0; i < choice.sources.size() && !found; ++i)
                if (!choice.sources[i].flag) {
                    choice.selected = i;
                    found = true;
                }
            if (!found) {
                choice.sources.push_back(ExcludedSource(choice.name));
                choice.selected = choice.sources.size() - 1;
            }
            continue;
        }
        // An editor in use that has no built-in source gets the placeholder, so that it can be
        // removed.
        bool builtin = false;
        for (const auto& source : choice.sources)
            builtin = builtin || source.modulepath == kBuiltin;
        if (!builtin) {
            choice.sources.push_back(ExcludedSource(choice.name));
            // With a single real source the placeholder at index 1 is selected provisionally; the
            // loop below replaces it when the module path in use is among the sources.
            if (choice.sources.size() == 2)
                choice.selected = 1;
        }
    }
    // Only an exact path match moves the selection. With the sources "*builtin" and "/a/x.so" and
    // a current record from "/a/x.so", selected becomes 1; without a match the selection made
    // above stays.
    for (const auto& editor : current)
        for (auto& choice : choices) {
            if (choice.name != editor.name)
                continue;
            for (std::size_t i = 0; i < choice.sources.size(); ++i)
                if (choice.sources[i].modulepath == editor.modulepath) {
                    choice.selected = i;
                    break;
                }
            break;
        }
}

std::string GetSourceLabel(const std::string& modulePath, const std::string& projectPath)
{
    // A leading "*" without a separator marks a word such as "*builtin", which is compared whole;
    // "*app/x.so" counts as a path.
    const bool starred =
        !modulePath.empty() && modulePath[0] == '*' && modulePath.find_first_of("\\/") == std::string::npos;
    const std::string folder = starred ? modulePath : Paths::GetDirectory(modulePath);
    if (folder == kBuiltin)
        return "Built-in";
    if (folder == kExcluded)
        return "Excluded";
    // The two marker words are answered before this test because they name no file.
    if (!Paths::FileExists(modulePath))
        return "Missing";
    // The first matching folder decides, so a module in a folder that is both program and current
    // folder is labelled "App ".
    if (folder == Paths::GetProgramFolder())
        return "App ";
    if (folder == Paths::GetCurrentFolder())
        return "Cwd";
    if (!projectPath.empty() && folder == Paths::GetDirectory(projectPath))
        return "Project ";
    const std::string additional =
        projectPath.empty() ? std::string() : CVarnholdProject::GetIniRefDir(projectPath, "addlmodpath");
    if (!additional.empty() && folder == additional)
        return "ProjExtFolder";
    return "Custom";
}

std::string GetSourceLabel(const std::string& modulePath, const CVarnholdProject& project)
{
    return GetSourceLabel(modulePath, project.ProjectPath);
}

std::string GetStatusText(bool flag)
{
    return flag ? "show" : "hide";
}

} // namespace Editors2
