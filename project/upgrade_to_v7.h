#pragma once
// Upgrade steps from version 3 to version 7.
#include "project/upgrade_step.h"

pair_result<std::string> UpgradeToV4(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV5(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV6(int from, int to, const std::string& folder, const std::string& project);
pair_result<std::string> UpgradeToV7(int from, int to, const std::string& folder, const std::string& project);

// Writes the three [STRINGCOUNTS] pairs of version 4.
bool WriteV4StringCounts(const std::string& project);
// Writes a label group as keys "0", "1", ... holding the bare texts.
pair_result<std::string> AddLabelGroup(const std::string& strings, const std::string& group,
                                       const std::vector<std::string>& labels);
// The longest beginning of the text made only of decimal digits.
std::string LeadingDigits(const std::string& text);
