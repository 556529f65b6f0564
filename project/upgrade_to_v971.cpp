/*
 * Fills a project's values files with sections that the program's values template supplies, in
 * steps from version 7 to version 971. What the project already holds takes precedence: a section
 * that exists keeps its value and is at most marked reserved. The first step adds one offset to
 * both files, the second brings in the reserved lists and filters, and the last two copy a few
 * offsets into the values file alone. The second step also recreates missing files, and it is the
 * one that can stop to ask the user whether to go on.
 */
#include "project/upgrade_to_v971.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "core/type_support.h"
#include "platform/os/SaveFile.h"
#include "project/VarnholdProject.h"
#include "project/upgrade_prompt.h"

#include <cstdio>

namespace {

pair_result<std::string> ok()
{
    return {true, std::string()};
}

// The literal of the oldest releases. In the game the word sits at 0x2D9B6 and this offset
// points into code, so the template's value is taken whenever the template has one.
constexpr int kLegacyHpMaxOffset = 186838; // 0x2d9d6

// An empty read covers a missing template, section or key alike, and only then is the built-in
// offset turned into text.
std::string hp_max_value(const std::string& templatePath)
{
    const std::string from_template = Ini::ReadString(templatePath, "HPMAX_OFFSET", "value", "");
    if (!from_template.empty())
        return from_template;
    return Types::int_to_hex(kLegacyHpMaxOffset, 5);
}

// Sections that exist are skipped, so an offset changed by the user survives and running the step
// again changes nothing.
void copy_if_missing(const std::string& templatePath, const std::string& values,
                     std::initializer_list<const char*> sections)
{
    for (const char* section : sections)
        if (!Ini::SectionExists(values, section))
            Ini::CopySection(templatePath, values, section);
}

} // namespace

pair_result<std::string> UpgradeToV8(int, int, const std::string&, const std::string& project)
{
    const std::string name = "HPMAX_OFFSET";
    const std::string value = hp_max_value(ProgramValuesTemplatePath());
    std::string total;
    // Both files are tried even when the first has problems, so that one message can report on
    // both.
    for (const char* key : {"values", "revertvals"}) {
        const std::string file = CVarnholdProject::GetIniFilePath(project, key);
        // A missing file is left for the next step, which fills it from the template or from the
        // values file; writing here would make a file that holds this one value and nothing else.
        if (!Paths::FileExists(file))
            continue;
        // The project's own offset stays as it is, whatever the template says.
        if (Ini::SectionExists(file, name))
            continue;
        std::string problems;
        if (!Ini::WriteValueAndGroup(file, name, value, "Class Info")) {
            problems += "- can't write the new key '" + name + "' to INI\n";
        } else {
            Ini::WriteString(file, name, "type", "bword");
            // The type is read back to prove that it reached the file. The description is written
            // only after that, and its result is not checked.
            if (Ini::ReadString(file, name, "type", "") != "bword")
                problems += "- wrote the new key '" + name + "' to INI, but couldn't write its type\n";
            else
                Ini::WriteString(file, name, "desc", "Offset to the 16-bit max HP limit + 1");
        }
        if (!problems.empty())
            total += "Encountered problems writing new key to " + file + ":\n" + problems;
    }
    if (!total.empty())
        return {false, total};
    return ok();
}

// An existing section is only marked, so the project's value is kept. A copied one gets no extra
// mark and arrives as the template has it. Failures are collected instead of returned, which lets
// the caller go through all sections before it asks the user.
void CopyReservedSection(const std::string& templatePath, const std::string& valuesPath, const std::string& section,
                         std::vector<ReservedCopyError>& errors)
{
    if (Ini::SectionExists(valuesPath, section)) {
        Ini::SetReserved(valuesPath, section, true);
        return;
    }
    if (!Ini::CopySection(templatePath, valuesPath, section))
        errors.push_back({valuesPath, section, "", "Section copy from app INI failed."});
}

pair_result<std::string> UpgradeToV9(int, int, const std::string& folder, const std::string& project)
{
    const std::string errorFile = Paths::Combine({folder, Paths::GetFileTitle(project) + ".upgrade-err.txt"});
    const std::string templatePath = ProgramValuesTemplatePath();
    const std::string values = CVarnholdProject::GetIniFilePath(project, "values");
    const std::string revert = CVarnholdProject::GetIniFilePath(project, "revertvals");

    // With no values file there is nothing to merge: both files start as copies of the template,
    // and the reserved pass below is skipped. Only the first copy can fail the step.
    if (!Paths::FileExists(values)) {
        if (!Paths::FileCopy(templatePath, values))
            return {false, std::string("Unable to replace missing values file with app template.")};
        Paths::FileCopy(templatePath, revert);
        UpgradePrompt::Ask(UpgradePrompt::Kind::Information,
                           "Values file is missing; it and the revert values file will be replaced with app defaults.");
        return ok();
    }

    // A missing revert file is left out here and made at the end of the step.
    std::vector<std::string> files = {values};
    if (Paths::FileExists(revert))
        files.push_back(revert);

    std::vector<ReservedCopyError> errors;
    for (const auto& file : files) {
        Ini::WriteString(file, "RESERVED_LISTS", "refonly", "true");
        // Each key names a section that is itself a list, and the entries of its "value" name
        // further sections. Both levels are brought over. "refonly" is a flag rather than a
        // section name, hence the skip.
        for (const auto& key : Ini::GetSectionKeys(templatePath, "RESERVED_LISTS")) {
            if (key == "refonly")
                continue;
            Ini::WriteString(file, "RESERVED_LISTS", key, "1");
            CopyReservedSection(templatePath, file, key, errors);
            for (const auto& listed : Ini::ReadStrVec(templatePath, key, "value", {}))
                CopyReservedSection(templatePath, file, listed, errors);
        }
        Ini::WriteString(file, "RESERVED_FILTERS", "refonly", "true");
        // Filters go one level deep only: the section named by the key is brought over, and its
        // value is not followed.
        for (const auto& key : Ini::GetSectionKeys(templatePath, "RESERVED_FILTERS")) {
            if (key == "refonly")
                continue;
            Ini::WriteString(file, "RESERVED_FILTERS", key, "1");
            CopyReservedSection(templatePath, file, key, errors);
        }
        for (const char* fixed :
             {"ROM_SIZE", "BANK_SIZE", "TINT_VARIANT", "TRANSPARENTCOLOR", "TRANSPARENTCOLORREPLACEMENT", "unsram",
              "bridgescene", "gold", "items", "talkfanfare", "notalksnd"})
            CopyReservedSection(templatePath, file, fixed, errors);
    }

    // The pattern tables get their own count only if the values file has that key; otherwise the
    // entry would name a value that does not exist. This catches projects where the entry still
    // holds the backdrop count.
    if (errors.empty()) {
        if (Ini::KeyExists(values, "BATTLEPATTERNTABLE_COUNT", "value") &&
            Ini::ReadString(project, "STRINGCOUNTS", "PATTERNTABLELABELS", "") == "BATTLEBACKDROP_COUNT")
            Ini::WriteString(project, "STRINGCOUNTS", "PATTERNTABLELABELS", "BATTLEPATTERNTABLE_COUNT");
    } else {
        std::string report;
        for (const auto& e : errors) {
            const std::string text =
                e.messageText + "\n -> " + e.filePath + ", section: " + e.sectionName + ", value: " + e.valueText;
            TV_ERROR("UpgradeToV9", text);
            report += text + "\n";
        }
        // Replaced whole, never written through: the project folder may hold a link of that name.
        (void)Os::SaveFile::Save(errorFile, report);

        // The fixed text is about 300 characters, so the number fits with room to spare; a longer
        // text would be cut off by snprintf at 511.
        char question[512];
        std::snprintf(question, sizeof question,
                      "Encounted %d error(s) while processing reserved INI values.\nIf you continue, you might have to "
                      "manually modify the values and/or revert values files.\nFailure to do so coul dprevent multiple "
                      "editors from running.\n\nClick OK to take this risk and proceed.\nClick Cancel to abort the "
                      "upgrade attempt.",
                      static_cast<int>(errors.size()));
        // Cancel makes the step fail but does not take back sections already written. The report
        // is saved before the question, so it is there after either answer.
        if (!UpgradePrompt::Ask(UpgradePrompt::Kind::ErrorOkCancel, question))
            return {false, "You chose to abort the upgrade.\nErrors were written to the project folder file '" +
                               Paths::GetFileName(errorFile) + "'."};
    }

    // Done last, so that the new revert file includes the reserved sections just added to the
    // values file.
    if (!Paths::FileExists(revert))
        Paths::FileCopy(values, revert);
    return ok();
}

// Only the values file is filled; the revert values file is not touched by this step or the next.
pair_result<std::string> UpgradeToV10(int, int, const std::string&, const std::string& project)
{
    copy_if_missing(ProgramValuesTemplatePath(), CVarnholdProject::GetIniFilePath(project, "values"),
                    {"MAPBATTLERATE_OFFSET", "OWBATTLERATE_LAND_OFFSET", "OWBATTLERATE_SEA_OFFSET"});
    return ok();
}

pair_result<std::string> UpgradeToV971(int, int, const std::string&, const std::string& project)
{
    copy_if_missing(ProgramValuesTemplatePath(), CVarnholdProject::GetIniFilePath(project, "values"),
                    {"SHIPVIS_OFFSET", "AIRSHIPVIS_OFFSET", "BRIDGEVIS_OFFSET", "CANALVIS_OFFSET"});
    return ok();
}
