/*
 * Takes a project from version 3 to version 7, one function per version, by editing its INI files
 * in place. The steps share no memory: each finds the strings, values or editor settings file
 * through the entries of the project file, so what an earlier step stored there decides what a
 * later one opens. Label groups and their counts come first, then moved and renamed keys, then
 * missing value types, and last the editor sections in their new form. A step that returns false
 * does not undo what it had written before that point.
 */
#include "project/upgrade_to_v7.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "project/VarnholdProject.h"
#include "project/editor_section_name.h"

#include <string_view>

namespace {

pair_result<std::string> ok()
{
    return {true, std::string()};
}

// A text shorter than the prefix is handled by substr, which stops at the end of the text; the
// shorter piece then compares unequal.
bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool WriteV4StringCounts(const std::string& project)
{
    Ini::WriteString(project, "STRINGCOUNTS", "AILEFFECTLABELS", "AILEFFECT_COUNT");
    Ini::WriteString(project, "STRINGCOUNTS", "ELEMENTLABELS", "ELEMENT_COUNT");
    Ini::WriteString(project, "STRINGCOUNTS", "ENEMYCATEGORYLABELS", "ENEMYCATEGORY_COUNT");
    return true;
}

pair_result<std::string> AddLabelGroup(const std::string& strings, const std::string& group,
                                       const std::vector<std::string>& labels)
{
    if (!Ini::WriteLabels(strings, group, labels, static_cast<int>(labels.size()), ""))
        return {false, "Failed to add labels to section " + group};
    return ok();
}

// "12ab" gives "12" and "ab" gives an empty text. UpgradeToV6 compares the result's length with
// the whole value to learn whether it is all digits.
std::string LeadingDigits(const std::string& text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return text.substr(0, n);
}

pair_result<std::string> UpgradeToV4(int, int, const std::string&, const std::string& project)
{
    WriteV4StringCounts(project);
    const std::string description = "The number of enemy hurt categories";
    auto added = AddNewValues(project, {
                                           {"The number of elements", "Inventory and Counts", 8, "ELEMENT_COUNT"},
                                           {description, "Inventory and Counts", 8, "ENEMYCATEGORY_COUNT"},
                                           {description, "Inventory and Counts", 8, "AILEFFECT_COUNT"},
                                       });
    if (!added.first)
        return added;

    const std::string strings = CVarnholdProject::GetIniFilePath(project, "strings");
    if (!Paths::FileExists(strings))
        return {false, MissingValuesFileText("strings")};

    // Eight labels in each group, to match the 8 given to each count above. That 8 is only a
    // starting value, since AddNewValues leaves a count that is already there.
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"AILEFFECTLABELS", {"Death", "Stine", "Poison", "Dark", "Stun", "Sleep", "Mute", "Conf"}},
        {"ELEMENTLABELS", {"Status", "Poi/Stone", "Time/Space", "Death", "Fire", "Ice", "Lit", "Earth"}},
        {"ENEMYCATEGORYLABELS", {"Special", "Dragon", "Giant", "Undead", "Were", "Water", "Mage", "Regenerative"}},
    };
    // A group that cannot be written stops the ones after it, but not the step.
    for (const auto& [group, labels] : groups)
        if (!AddLabelGroup(strings, group, labels).first)
            break;
    return ok();
}

pair_result<std::string> UpgradeToV5(int, int to, const std::string&, const std::string& project)
{
    const std::string strings = CVarnholdProject::GetIniFilePath(project, "strings");
    // Tested before the first edit, so a project without its strings file fails with nothing
    // moved.
    if (!Paths::FileExists(strings))
        return {false, "Couldn't access strings file when attempting to upgrade to version " + std::to_string(to)};

    if (Ini::KeyExists(project, "FILES", "addlmodpath"))
        Ini::MoveKey(project, "FILES", "addlmodpath", "REF");
    Ini::DeleteKey(project, "EXTENSIONS", "addlmodpath");
    if (Ini::KeyExists(project, "PROJECT", "publish"))
        Ini::MoveKey(project, "PROJECT", "publish", "REF");
    if (Ini::KeyExists(project, "FILES", "asmdll"))
        Ini::MoveKey(project, "FILES", "asmdll", "REF");

    // Unlike the other edits in this step, a failure here ends it. The keys moved to [REF] above
    // stay moved.
    if (!Ini::RenameKey(project, "STRINGCOUNTS", "BACKROPLABELS", "BACKDROPLABELS"))
        return {false, std::string("Can't find new value BACKDROPLABELS, and also can't move the old incorrect value "
                                   "BACKROPLABELS to the new one.")};
    Ini::RenameSection(strings, "BACKROPLABELS", "BACKDROPLABELS");
    // Repairs the entry that WriteV2StringCounts filled with the backdrop count.
    Ini::ReplaceValue(project, "STRINGCOUNTS", "PATTERNTABLELABELS", "BATTLEBACKDROP_COUNT",
                      "BATTLEPATTERNTABLE_COUNT");
    // UpgradeToV3 moves this section out only when the editor settings file exists; one that is
    // still here is dropped.
    Ini::DeleteSection(project, "EDITORS");
    return ok();
}

pair_result<std::string> UpgradeToV6(int, int, const std::string&, const std::string& project)
{
    // Stores a bare name and creates no file. If the file is still absent at the next step,
    // UpgradeToV7 has nothing to convert and succeeds.
    if (CVarnholdProject::GetIniFilePath(project, "editorsettings").empty())
        Ini::WriteString(project, "FILES", "editorsettings",
                         Paths::ReplaceExtension(Paths::GetFileName(project), "editorsettings"));

    for (const char* key : {"values", "revertvals"}) {
        const std::string file = CVarnholdProject::GetIniFilePath(project, key);
        if (file.empty())
            continue;
        for (const char* obsolete : {"chestfanfare", "chestopen", "nochestsnd"})
            Ini::DeleteSection(file, obsolete);
        for (const char* colour : {"TRANSPARENTCOLOR", "TRANSPARENTCOLORREPLACEMENT"})
            if (Ini::SectionExists(file, colour))
                Ini::WriteString(file, colour, "type", "rgb");
        for (const auto& section : Ini::GetSectionNames(file)) {
            const std::string value = Ini::ReadString(file, section, "value", "");
            // An existing type is kept, which includes the "rgb" just given to the two colours.
            if (value.empty() || !Ini::ReadString(file, section, "type", "").empty())
                continue;
            // The type is guessed from the spelling: "0x1F" becomes bword, "$8000" addr and "12"
            // uint8. A value such as "12 34" fits none of these and stays untyped.
            std::string type;
            if (starts_with(value, "0x"))
                type = "bword";
            else if (starts_with(value, "$"))
                type = "addr";
            else if (LeadingDigits(value).size() == value.size())
                type = "uint8";
            if (!type.empty())
                Ini::WriteString(file, section, "type", type);
        }
    }
    return ok();
}

pair_result<std::string> UpgradeToV7(int, int, const std::string&, const std::string& project)
{
    const std::string editors = CVarnholdProject::GetIniFilePath(project, "editorsettings");
    if (!Paths::FileExists(editors))
        return ok();

    // The names are gathered before the loop below adds and deletes sections. "EDITORS" counts as
    // old too, because its seventh character is not the hyphen of "EDITOR-".
    std::vector<std::string> old_sections;
    for (const auto& name : Ini::GetSectionNames(editors))
        if (!starts_with(name, "EDITOR-"))
            old_sections.push_back(name);

    for (const auto& section : old_sections) {
        if (Ini::ReadString(editors, section, "status", "") == "include") {
            const std::string name = Ini::ReadString(editors, section, "name", "");
            const std::string target = Editors2::GetEditorSectionName(name);
            // A section already in the new form is not overwritten, so when two old sections lead
            // to the same target, the first one with a path wins.
            if (!name.empty() && !Ini::SectionExists(editors, target)) {
                const std::string path = Ini::ReadString(editors, section, "path", "");
                if (!path.empty()) {
                    Ini::WriteString(editors, target, "name", name);
                    Ini::WriteString(editors, target, "modulepath", path);
                }
            }
        }
        // Runs for each old section, carried over or not, so a second run finds none left to
        // convert.
        Ini::DeleteSection(editors, section);
    }
    return ok();
}
