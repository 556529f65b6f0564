#pragma once
// What every step of the project upgrade chain has in common: its form, and the helpers that
// several steps share.
#include "core/pair_result.h"

#include <functional>
#include <string>
#include <vector>

// One step: source version, target version, working folder, working copy's project file. A step
// rewrites only files of the working copy; the driver records the target version afterwards.
using UpgradeStepFunc =
    std::function<pair_result<std::string>(int from, int to, const std::string& folder, const std::string& project)>;

// One numeric value that a step adds to the values files.
struct NewValueSpec {
    std::string description;
    std::string groupName;
    int number = 0;
    std::string valueName;
};

// Turns an array text of the oldest layout ("{1 2 3}") into a tagged one ("byte[]{ 1 2 3 }").
// On failure the text comes back unchanged.
pair_result<std::string> ConvertLegacyArrayText(const std::string& text);

// Adds each value that the values file and then the revert values file do not hold yet.
pair_result<std::string> AddNewValues(const std::string& project, const std::vector<NewValueSpec>& values);

// "Values file for key '<key>' couldn't be upgraded because it can't be found"
std::string MissingValuesFileText(const std::string& key);

// The program's values template: "Tolvane.values.template" in the program folder.
std::string ProgramValuesTemplatePath();
