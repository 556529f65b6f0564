#pragma once
// Upgrade steps from version 7 to version 971: values that come from the program's values template.
#include "project/upgrade_step.h"

// One failed copy of a section from the template.
struct ReservedCopyError {
    std::string filePath;
    std::string sectionName;
    std::string valueText;
    std::string messageText;
};

pair_result<std::string> UpgradeToV8(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV9(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV10(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV971(int from, int to, const std::string& folder, const std::string& project);

// Marks the section reserved when the values file has it, else copies it from the template.
void CopyReservedSection(const std::string& templatePath, const std::string& valuesPath, const std::string& section,
                         std::vector<ReservedCopyError>& errors);
