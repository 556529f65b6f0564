#pragma once
// Brings a project file written by an older release up to the current layout. The steps run on a
// private working copy of the project's top-level files, which is copied back only when every
// step succeeded.
#include "core/pair_result.h"
#include "project/upgrade_step.h"

#include <string>
#include <vector>

constexpr int LatestProjectVersion = 971;

enum class UpgradeStepCheck {
    AlreadyDone = 0,
    Apply = 1,
    VersionMismatch = 2,
};

struct UpgradeStepCheckResult {
    UpgradeStepCheck check;
    std::string text;
};

// One row of the upgrade chain.
struct UpgradeRow {
    int from;
    int to;
    UpgradeStepFunc step;
};

// The rows from a project file without a version up to 971, in the order in which they run.
const std::vector<UpgradeRow>& UpgradeSteps();

bool NeedsProjectUpgrade(const std::string& projectFile);

pair_result<std::string> UpgradeProject(const std::string& projectFile);
// The same with another chain of rows (tests run the driver on steps of their own).
pair_result<std::string> UpgradeProject(const std::string& projectFile, const std::vector<UpgradeRow>& rows);

pair_result<std::string> RunUpgradeStep(int from, int to, const std::string& folder, const std::string& project,
                                        const UpgradeStepFunc& step);
UpgradeStepCheckResult CheckUpgradeStep(const std::string& project, int from, int to);

// On success the text is the working copy's project file.
pair_result<std::string> MakeUpgradeWorkingCopy(const std::string& projectFile);
pair_result<std::string> CopyUpgradeBack(const std::string& projectFolder, const std::string& workingFolder);
