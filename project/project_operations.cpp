// The project commands that act on the working ROM and the game data: compile, publish, revert.
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/RegularFile.h"
#include "project/LibraryTrust.h"
#include "project/project_file_keys.h"
#include "project/publish_target.h"
#include "project/upgrade_prompt.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::int64_t DefaultRomSize = 262160; // 0x40010
constexpr char BuildScript[] = "build.sh";
constexpr char BuildParameters[] = "\"ca65\" \"ld65\" do1.nes %d";
constexpr int BuildTimeLimitMs = 10000;
// Io::RunProgram's answer for a program stopped at its time limit.
constexpr int StillActive = 259;

bool HoldsFiles(const std::string& folder)
{
    try {
        return Paths::IsDirectory(folder) && !Paths::DirIsEmpty(folder);
    } catch (const std::exception&) {
        return false;
    }
}

pair_result<std::string> Failed(const std::string& message)
{
    return pair_result<std::string>(false, message);
}

} // namespace

pair_result<std::string> CVarnholdProject::Compile()
{
    if (ProjectTypeId != ProjectType::Asm)
        return Failed("");

    std::int64_t size = Ini::ReadHex(ValuesPath, "ROM_SIZE");
    if (size < 1) {
        if (!UpgradePrompt::Ask(UpgradePrompt::Kind::QuestionOkCancel,
                                "The ROM size is not defined in th eproject scalars.\nDo you want to continue by using "
                                "the DO1 default size of 262,160 bytes?"))
            return Failed("");
        size = DefaultRomSize;
    }

    const std::string asmFolder = Paths::Combine({ProjectFolder, "asm"});
    const std::string compiled = Paths::Combine({asmFolder, "do1.nes"});
    // An old ROM left behind would be taken for the new one.
    Paths::FileDelete(compiled);
    if (Os::KindNoFollow(compiled) != Os::FileKind::Missing)
        return Failed("couldn't delete the old compiled ROM '" + compiled + "', so the build was not started.");

    if (!Paths::FileCopy(StdTablePath, Paths::Combine({asmFolder, "table_standard.tbl"})))
        return Failed("couldn't copy the Standard table into the compilation folder.");
    if (!Paths::FileCopy(DteTablePath, Paths::Combine({asmFolder, "table_dte.tbl"})))
        return Failed("couldn't copy the DTE table into the compilation folder.");

    if (!Paths::IsFile(Paths::Combine({asmFolder, BuildScript})))
        TV_WARNING("CVarnholdProject::Compile", std::string(BuildScript) + " not found in " + asmFolder);
    else {
        // A project that came from an archive brings its script from someone else, as its
        // libraries are: it runs only once the user trusts it.
        if (Ini::ReadString(ProjectPath, ProjectFileKeys::PROJECT, ProjectFileKeys::FROMARCHIVE, "") == "1") {
            const Os::RegularFile script = Os::RegularFile::Open(Paths::Combine({asmFolder, BuildScript}));
            const std::string refusal = LibraryTrust::CheckScript(LibraryTrust::CanonicalPath(script), script);
            if (!refusal.empty())
                return Failed(refusal);
        }
        char parameters[64];
        std::snprintf(parameters, sizeof parameters, BuildParameters, static_cast<int>(size));
        const int exitCode = Io::RunProgram(asmFolder, BuildScript, parameters, BuildTimeLimitMs);
        if (exitCode == StillActive)
            return Failed("the build script didn't finish within " + std::to_string(BuildTimeLimitMs / 1000) +
                          " seconds and was stopped.");
        if (exitCode == -1)
            return Failed("couldn't start the build script '" + Paths::Combine({asmFolder, BuildScript}) + "'.");
        if (exitCode != 0)
            return Failed("the build script failed with exit code " + std::to_string(exitCode) + ".");
    }

    const unsigned long actual = Paths::IsFile(compiled) ? Paths::FileSize(compiled) : 0;
    if (actual != static_cast<unsigned long>(size)) {
        char message[128];
        std::snprintf(message, sizeof message, "expected the compiler ROM to be %lu bytes, but it's %lu instead.",
                      static_cast<unsigned long>(size), actual);
        return Failed(message);
    }
    if (!Paths::FileCopy(compiled, WorkRomPath))
        return Failed("failed to copy the compiled ROM to '" + WorkRomPath + "'.");
    return pair_result<std::string>(true, "");
}

bool CVarnholdProject::Publish()
{
    if (WorkRomPath == PublishPath)
        return true;
    // Another spelling of the working ROM: a copy onto itself would only put it at risk.
    if (!PublishPath.empty() && Os::SameFile(WorkRomPath, PublishPath)) {
        TV_ERROR("CVarnholdProject::Publish",
                 "The publish path '" + PublishPath + "' is the working ROM itself; nothing was copied.");
        return false;
    }
    // A received project can name any file of the user's as its publish path: only an iNES image
    // (an older build) is replaced, a missing name is created, and nothing else is written.
    if (const std::string refusal = PublishTarget::Refusal(PublishPath); !refusal.empty()) {
        TV_ERROR("CVarnholdProject::Publish", refusal);
        return false;
    }
    if (Os::KindNoFollow(PublishPath) == Os::FileKind::Missing)
        return Paths::IsFile(WorkRomPath) && Os::CopyNewFile(WorkRomPath, PublishPath);
    return Paths::FileCopy(WorkRomPath, PublishPath);
}

pair_result<std::string> CVarnholdProject::Revert()
{
    if (ProjectTypeId == ProjectType::Rom) {
        if (!Paths::FileCopy(RevertPath, WorkRomPath))
            return Failed("Failed to copy the reversion ROM; the original working ROM remains intact.");
        Io::RemoveReadOnly(WorkRomPath);
        return RevertValues();
    }

    const std::string data = Paths::Combine({ProjectFolder, "asm"});
    const std::string backup = data + "-tmp";
    if (Paths::DirExists(backup))
        return Failed("Unable to prepare temp storage for data extraction.");
    if (!Paths::DirMove(data, backup))
        return Failed("Unable to back up current data, the extraction process has been halted.");

    // Io::Unzip answers true only for an archive that passed its checks and extracted cleanly
    // (7za exit code 0 within its time limit); anything else, and an archive that holds nothing,
    // keeps the backup.
    if (Io::Unzip(RevertPath, data) && HoldsFiles(data)) {
        if (!Paths::DirDelete(backup) || Paths::DirExists(backup))
            return Failed("Reversion data was extracted, but the temp folder couldn't be removed:\n" + backup);
        Io::RemoveReadOnly(data);
        return RevertValues();
    }

    Paths::DirDeleteIfExists(data);
    if (Paths::DirMove(backup, data))
        return Failed("Failed to extract reversion data; the original data remains intact.");
    return Failed("Failed to extract reversion data, but couldn't move current data back to its original folder.\n"
                  "It is now at " +
                  backup);
}

pair_result<std::string> CVarnholdProject::RevertValues()
{
    std::string source = GetIniFilePath("revertvals");
    if (!Paths::FileExists(source))
        source = Paths::Combine({Paths::GetProgramFolder(), "Tolvane.values.template"});
    if (!Paths::FileExists(source))
        return Failed("Unable to locate a values reversion or template source file.");

    const std::string values = GetIniFilePath("values");
    if (!Paths::FileCopy(source, values))
        return Failed("Unable to revert the values because the file copy failed.\nNo changes were made.");
    Io::RemoveReadOnly(values);

    if (ValuesPath != values) {
        if (!Paths::FileCopy(source, ValuesPath)) {
            const std::string message =
                "The original values file reverted,\nbut the working copy failed to revert due to "
                "an internal error.\nRestart the values editor to load the reverted values.";
            ErrorLines::Throw<std::runtime_error>("CVarnholdProject::RevertValues", message);
        }
        Io::RemoveReadOnly(ValuesPath);
    }
    return pair_result<std::string>(true, "Revert succeeded.");
}
