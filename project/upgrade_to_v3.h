#pragma once
// Upgrade steps from a project file without a version up to version 3.
#include "project/upgrade_step.h"

pair_result<std::string> UpgradeToV1(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV2(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV3(int from, int to, const std::string& folder, const std::string& project);

// Writes the eighteen [STRINGCOUNTS] pairs of version 2.
bool WriteV2StringCounts(const std::string& project);
