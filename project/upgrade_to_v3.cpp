#include "project/upgrade_to_v3.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "core/type_support.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"

#include <array>
#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>

namespace {

// The [FILES] keys that name the project's own files. Other keys of the oldest layout
// (addlmodpath, asmdll) name places outside the project and keep their folder.
constexpr std::array<std::string_view, 8> kProjectFileKeys = {"values", "revertvals", "strings",  "editorsettings",
                                                              "nespal", "stdtable",   "dtetable", "dialogue"};

bool same_ascii_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool names_project_file(const std::string& key)
{
    for (auto k : kProjectFileKeys)
        if (same_ascii_nocase(k, key))
            return true;
    return false;
}

void strip_folder(const std::string& project, const std::string& section, const std::string& key)
{
    const std::string value = Ini::ReadString(project, section, key, "");
    const std::string name = Paths::GetFileName(value);
    if (!value.empty() && name != value)
        Ini::WriteString(project, section, key, name);
}

// Converts the legacy arrays of every section of one values file; the failed old texts, one a line.
std::string convert_value_arrays(const std::string& file)
{
    std::string errors;
    for (const auto& section : Ini::GetSectionNames(file)) {
        const std::string value = Ini::ReadString(file, section, "value", "");
        if (value.empty() || value[0] != '{')
            continue;
        auto converted = ConvertLegacyArrayText(value);
        if (!converted.first) {
            errors += value + "\n";
            continue;
        }
        Ini::WriteString(file, section, "value", converted.second);
        Ini::WriteString(file, section, "type", Types::array_tag(converted.second));
    }
    return errors;
}

} // namespace

pair_result<std::string> UpgradeToV1(int, int, const std::string&, const std::string& project)
{
    // Stored names lose their folder, so that they resolve inside the project folder.
    for (const auto& key : Ini::GetSectionKeys(project, "FILES"))
        if (names_project_file(key))
            strip_folder(project, "FILES", key);
    strip_folder(project, "PROJECT", "revert");
    strip_folder(project, "PROJECT", "workrom");

    // View settings stored as untagged arrays.
    std::string errors;
    unsigned long failed = 0;
    const unsigned long entries = 3;
    for (const char* entry : {"SETTINGS|TextViewInDTE", "SETTINGS|TintTiles", "SETTINGS|SmartTools"}) {
        const auto parts = Strings::Split(std::string(entry), std::string("|"));
        const std::string value = Ini::ReadString(project, parts[0], parts[1], "");
        if (value.empty() || value[0] != '{')
            continue;
        auto converted = ConvertLegacyArrayText(value);
        if (converted.first) {
            Ini::WriteString(project, parts[0], parts[1], converted.second);
        } else {
            errors += value + "\n";
            ++failed;
        }
    }
    if (failed > 0) {
        char line[96];
        std::snprintf(line, sizeof line, "%lu out of %lu keys failed to upgrade\n", failed, entries);
        errors += line;
    }
    if (!errors.empty())
        return {false, errors};

    // The revert values file moves from [PROJECT] to [FILES] and must exist. A name that [PROJECT]
    // holds is kept (the file behind it holds the values as the project was created, which a fresh
    // copy of the current values would lose), and an entry already in [FILES] is left alone when
    // [PROJECT] has none.
    const std::string values = CVarnholdProject::GetIniFilePath(project, "values");
    const std::string old_revert = Paths::GetFileName(Ini::ReadString(project, "PROJECT", "revertvals", ""));
    if (!old_revert.empty())
        Ini::WriteString(project, "PROJECT", "revertvals", old_revert);
    else if (CVarnholdProject::GetIniFilePath(project, "revertvals").empty())
        Ini::WriteString(project, "PROJECT", "revertvals",
                         Paths::GetFileName(Paths::ReplaceExtension(values, "revert.values")));
    if (Ini::KeyExists(project, "PROJECT", "revertvals"))
        Ini::MoveKey(project, "PROJECT", "revertvals", "FILES");
    const std::string revert = CVarnholdProject::GetIniFilePath(project, "revertvals");
    if (!Paths::FileExists(revert))
        Paths::FileCopy(values, revert);

    for (const char* key : {"values", "revertvals"}) {
        const std::string file = CVarnholdProject::GetIniFilePath(project, key);
        if (!Paths::FileExists(file))
            return {false, MissingValuesFileText(key)};
        std::string file_errors = convert_value_arrays(file);
        if (!file_errors.empty())
            return {false, file_errors};
    }
    return {true, std::string()};
}

bool WriteV2StringCounts(const std::string& project)
{
    // Version 2 knew the first 18 label groups of today's table, and counted the pattern tables
    // by the backdrop count; a later step repairs that value.
    constexpr std::size_t kV2Groups = 18;
    const auto& counts = ProjectFileKeys::StringCounts();
    for (std::size_t i = 0; i < kV2Groups && i < counts.size(); ++i) {
        const auto& [group, count] = counts[i];
        Ini::WriteString(project, "STRINGCOUNTS", group,
                         group == "PATTERNTABLELABELS" ? std::string("BATTLEBACKDROP_COUNT") : count);
    }
    return true;
}

pair_result<std::string> UpgradeToV2(int, int, const std::string&, const std::string& project)
{
    WriteV2StringCounts(project);
    return {true, std::string()};
}

pair_result<std::string> UpgradeToV3(int, int, const std::string&, const std::string& project)
{
    try {
        const std::string editors = CVarnholdProject::GetIniFilePath(project, "editorsettings");
        if (Paths::FileExists(editors) && Ini::SectionExists(project, "EDITORS")) {
            if (!Ini::MoveSection(project, editors, "EDITORS"))
                return {false, std::string("Unable to move the EDITORS section to editorsettings")};
        }
    } catch (const std::exception& e) {
        return {false, std::string("Unable to move the EDITORS section to editorsettings:\n") + e.what()};
    }

    const std::vector<NewValueSpec> added = {
        {"The number of tiles in a battle character composite graphic", "Graphics", 32, "BATTLESPRITETILE_COUNT"},
        {"The size of each battle character composite tile in bytes", "Graphics", 16, "BATTLESPRITETILE_BYTES"},
        {"The number of tiles in a mapman character composite graphic", "Graphics", 16, "MAPMANSPRITETILE_COUNT"},
        {"The size of each mapman character composite tile in bytes", "Graphics", 16, "MAPMANSPRITETILE_BYTES"},
    };
    return AddNewValues(project, added);
}
