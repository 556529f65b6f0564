/*
 * Upgrades a project inside a temporary copy of its folder and brings the result back only after
 * the whole chain has run. UpgradeProject makes the copy, takes the rows through RunUpgradeStep in
 * order and hands the folder to CopyUpgradeBack. The version stored in the working project file
 * links the rows: CheckUpgradeStep reads it to decide whether a row applies, and RunUpgradeStep
 * raises it once the step has succeeded. A failure travels as false plus a message, and the first
 * failing row ends the chain.
 */
#include "project/project_upgrade.h"

#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "project/VarnholdProject.h"
#include "project/upgrade_to_v3.h"
#include "project/upgrade_to_v7.h"
#include "project/upgrade_to_v971.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <vector>

namespace {

// Deletes the working folder however the upgrade ends.
class WorkingFolderGuard {
public:
    explicit WorkingFolderGuard(std::string folder) : folder_(std::move(folder)) {}
    ~WorkingFolderGuard() { Paths::DirDeleteIfExists(folder_); }
    // A copy would delete the folder when it went out of scope, while the first guard's owner
    // still worked in it.
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

private:
    std::string folder_;
};

std::string error_file_name(const std::string& projectFile)
{
    return Paths::GetFileTitle(projectFile) + ".upgrade-err.txt";
}

bool any_file(const std::string&)
{
    return true;
}

// A file that can't be opened counts as different, so one the steps created, which has no
// counterpart in the project yet, is copied back. Files of unequal length also differ, because
// both end iterators are passed.
bool same_content(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

} // namespace

const std::vector<UpgradeRow>& UpgradeSteps()
{
    // Each row starts at the version the row before it ends with; a gap would make
    // CheckUpgradeStep report a mismatch. The last row goes from 10 straight to 971.
    static const std::vector<UpgradeRow> rows = {
        {-1, 1, UpgradeToV1},
        {1, 2, UpgradeToV2},
        {2, 3, UpgradeToV3},
        {3, 4, UpgradeToV4},
        {4, 5, UpgradeToV5},
        {5, 6, UpgradeToV6},
        {6, 7, UpgradeToV7},
        {7, 8, UpgradeToV8},
        {8, 9, UpgradeToV9},
        {9, 10, UpgradeToV10},
        {10, LatestProjectVersion, UpgradeToV971},
    };
    return rows;
}

bool NeedsProjectUpgrade(const std::string& projectFile)
{
    // Also false for a project newer than 971; UpgradeProject is what turns that case into a
    // message.
    return CVarnholdProject::ReadProjectVersion(projectFile) < LatestProjectVersion;
}

pair_result<std::string> UpgradeProject(const std::string& projectFile)
{
    return UpgradeProject(projectFile, UpgradeSteps());
}

pair_result<std::string> UpgradeProject(const std::string& projectFile, const std::vector<UpgradeRow>& rows)
{
    if (!Paths::FileExists(projectFile))
        return {false, std::string("The project file can't be upgraded because it wasn't found")};
    const int version = CVarnholdProject::ReadProjectVersion(projectFile);
    if (version == LatestProjectVersion)
        return {true, std::string()};
    if (version > LatestProjectVersion) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Version %d is newer than the latest version than this program can support (%d).", version,
                      LatestProjectVersion);
        return {false, std::string(text)};
    }

    const std::string projectFolder = Paths::GetDirectory(projectFile);
    auto copy = MakeUpgradeWorkingCopy(projectFile);
    if (!copy.first)
        return copy;
    const std::string workingProject = copy.second;
    const std::string workingFolder = Paths::GetDirectory(workingProject);
    // From here on every return deletes the working folder, after the returned result has been
    // built. Before this line MakeUpgradeWorkingCopy cleans up after its own failures.
    WorkingFolderGuard guard(workingFolder);

    // An error file of an earlier upgrade came along with the copy; it is not this upgrade's.
    const std::string errorFile = Paths::Combine({workingFolder, error_file_name(projectFile)});
    if (Paths::FileExists(errorFile))
        Paths::FileDelete(errorFile);

    pair_result<std::string> chain{true, std::string()};
    // Rows the project has already passed succeed without running. For a project at version 8 the
    // rows up to {7, 8} do nothing and {8, 9} is the first to call its step.
    for (const auto& row : rows) {
        chain = RunUpgradeStep(row.from, row.to, workingFolder, workingProject, row.step);
        if (!chain.first)
            break;
    }

    // Done before the chain's result is looked at, so the error file reaches the project folder
    // after a failed upgrade too. It must also precede CopyUpgradeBack, which would otherwise
    // treat the file as one of the project's.
    if (Paths::FileExists(errorFile))
        Paths::FileMoveToFolder(errorFile, projectFolder);
    if (!chain.first)
        return chain;
    return CopyUpgradeBack(projectFolder, workingFolder);
}

UpgradeStepCheckResult CheckUpgradeStep(const std::string& project, int from, int to)
{
    const int current = CVarnholdProject::ReadProjectVersion(project);
    // Tested first, so a project beyond the row passes. With the row {6, 7}, version 7 or 9 is
    // done, 6 applies, and 5 is a mismatch because an earlier row did not bring it up to 6.
    if (current >= to)
        return {UpgradeStepCheck::AlreadyDone, ""};
    if (current == from)
        return {UpgradeStepCheck::Apply, ""};
    char text[96];
    std::snprintf(text, sizeof text, "Unable to perform conversion from version %d to %d", from, to);
    return {UpgradeStepCheck::VersionMismatch, text};
}

pair_result<std::string> RunUpgradeStep(int from, int to, const std::string& folder, const std::string& project,
                                        const UpgradeStepFunc& step)
{
    auto check = CheckUpgradeStep(project, from, to);
    switch (check.check) {
    case UpgradeStepCheck::AlreadyDone: return {true, std::string()};
    case UpgradeStepCheck::VersionMismatch: return {false, check.text};
    case UpgradeStepCheck::Apply: break;
    }
    auto result = step(from, to, folder, project);
    // The next row compares this number with its own starting version, so it is written here and
    // not left to the step. After a failure the old version stays.
    if (result.first)
        CVarnholdProject::WriteProjectVersion(project, to);
    return result;
}

pair_result<std::string> MakeUpgradeWorkingCopy(const std::string& projectFile)
{
    // A private folder of its own (mode 0700, a name nobody else can have drawn), never an
    // existing one that would first have to be deleted.
    std::string pattern = Paths::Combine({Paths::GetTempFolder(), "vrhXXXXXX"});
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a terminating
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        return {false, std::string("Can't back up project to temp folder before upgrading")};
    const std::string workingFolder(buffer.data());

    if (!Paths::DirShallowCopy(Paths::GetDirectory(projectFile), workingFolder)) {
        // The caller has no guard for the folder until this function succeeds, so each failure
        // from here on removes it. On success the caller takes over the deletion.
        Paths::DirDeleteIfExists(workingFolder);
        return {false, std::string("Can't copy project files to project upgrade backup storage")};
    }
    const std::string workingProject = Paths::Combine({workingFolder, Paths::GetFileName(projectFile)});
    if (!Paths::FileExists(workingProject)) {
        Paths::DirDeleteIfExists(workingFolder);
        return {false, std::string("The working copy of the project to upgrade was not successfully created")};
    }
    return {true, workingProject};
}

pair_result<std::string> CopyUpgradeBack(const std::string& projectFolder, const std::string& workingFolder)
{
    // Every changed file comes back whatever its time stamp (a project unzipped with times ahead
    // of the clock must not silently keep its old files); a file the steps left as it was is not
    // touched, so a read-only clean ROM does not stand in the way. Each file is first copied
    // beside its target and moved over it only when all copies are in place and every target
    // can be replaced, so a failure leaves the project as it was.
    const pair_result<std::string> failed{false, std::string("Unable to copy upgrade files back to the project")};
    // Pairs of the temporary copy and the target it is to replace; nothing is moved until the loop
    // below has staged every changed file.
    std::vector<std::pair<std::string, std::string>> staged;
    auto discard = [&staged]() {
        for (const auto& s : staged)
            Paths::FileDeleteIfExists(s.first);
    };
    for (const auto& file : Paths::GetFiles(workingFolder, any_file)) {
        const std::string name = Paths::GetFileName(file);
        const std::string target = Paths::Combine({projectFolder, name});
        if (same_content(file, target))
            continue;
        // Lies in the target's own folder, so the later move stays within one directory:
        // "Quest.nes" is staged as ".Quest.nes.upgrade-new".
        const std::string temporary = Paths::Combine({projectFolder, "." + name + ".upgrade-new"});
        if ((Paths::FileExists(target) && Os::IsReadOnly(target)) || !Paths::FileCopy(file, temporary)) {
            // This copy is not in the staged list yet, so discard() would miss what a broken copy
            // left behind.
            Paths::FileDeleteIfExists(temporary);
            discard();
            return failed;
        }
        staged.emplace_back(temporary, target);
    }
    bool all = true;
    for (const auto& [temporary, target] : staged)
        if (!Paths::FileMove(temporary, target))
            all = false;
    // Moved files no longer exist under their temporary names, so this clears only those whose
    // move failed.
    discard();
    if (!all)
        return failed;
    return {true, std::string()};
}
