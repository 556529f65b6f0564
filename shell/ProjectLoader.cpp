/*
 * Turns a project file into a loaded project and also validates, saves and imports projects. Load
 * empties the project object, hands it to a LoadRun and makes one result of the text that run
 * returns or the exception it throws. Inside the run an empty text means that a stage passed, and
 * the stage name set beforehand is what the failure message quotes. The order matters: the upgrade
 * precedes reading, the project type known after reading decides which later stages run, and a
 * library picked on the way is stored last.
 */
#include "shell/ProjectLoader.h"

#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/AppSettingsCore.h"
#include "project/IProgress.h"
#include "project/LibraryHandle.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_compatibility.h"
#include "project/project_upgrade.h"
#include "ui/file_prompts.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

// Whether the path is the folder or lies below it, links resolved as far as they exist.
bool LiesInside(const std::string& path, const std::string& folder)
{
    std::error_code error;
    std::string target = std::filesystem::weakly_canonical(path, error).string();
    if (error)
        return false;
    std::string root = std::filesystem::weakly_canonical(folder, error).string();
    if (error)
        return false;
    // Both texts end in a slash so that the prefix stops at a folder boundary. With the folder
    // /work/game, the path /work/game2 becomes /work/game2/ and does not start with /work/game/,
    // while /work/game itself equals the root and counts as inside.
    for (std::string* p : {&target, &root})
        if (p->empty() || p->back() != '/')
            *p += '/';
    return target.compare(0, root.size(), root) == 0;
}

std::optional<std::string> ReadIfThere(const std::string& path)
{
    if (!Paths::IsFile(path))
        return std::nullopt;
    return Io::ReadTextFile(path);
}

// One load: the stages in their order, each setting the stage its failure is reported under.
// A stage returns the empty text when it passed.
class LoadRun {
public:
    LoadRun(CVarnholdProject& project, std::string projectFile, IProgress* progress)
        : project_(project), file_(std::move(projectFile)), progress_(progress)
    {}

    // Stops at the first stage that returns text, so stage_ still names the failing one when Load
    // asks for the message. An exception passes through with stage_ left in the same state.
    std::string Run()
    {
        if (progress_) {
            progress_->AddRange(1);
            progress_->SetStatus("Upgrading Project...");
            progress_->StepProgress();
        }
        std::string error = Upgrade();
        if (!error.empty())
            return error;

        stage_ = "reading the project file";
        const pair_result<std::string> loaded = project_.LoadProject(file_);
        // An empty text would count as success to Load, so a failure without a reason of its own
        // gets a fixed one here.
        if (!loaded.first)
            return loaded.second.empty() ? std::string("The project file could not be read.") : loaded.second;
        // Before the library check, whose warning reads SuppressWarnOnAssemblyMismatch.
        project_.LoadSettings();

        if (project_.ProjectTypeId == ProjectType::Asm) {
            stage_ = "binding the assembly library";
            error = BindLibrary();
            if (!error.empty())
                return error;
        }

        stage_ = "reading the ROM size";
        const pair_result<std::string> sized = project_.LoadRomSize();
        if (!sized.first)
            return sized.second;

        if (project_.ProjectTypeId == ProjectType::Rom) {
            stage_ = "reading the ROM image";
            error = LoadRomImage();
            if (!error.empty())
                return error;
        }

        if (project_.ProjectTypeId == ProjectType::Asm) {
            stage_ = "loading variables and constants";
            if (!project_.LoadVariablesAndConstants(progress_))
                return "Failed to load variables and constants.";
        }

        stage_ = "loading the shared data";
        error = project_.LoadSharedData();
        if (!error.empty())
            return error;

        // The saved view settings over the defaults; absent keys keep them.
        stage_ = "reading the view settings";
        project_.LoadSettings();

        // A library the user picked is written only now that everything else has loaded.
        if (pickedLibrary_) {
            stage_ = "storing the assembly library";
            project_.SetIniRefDir("asmdll", *pickedLibrary_);
        }
        return {};
    }

    // The one message of a failed load.
    std::string Message(const std::string& text) const
    {
        std::string message = "Unable to load the project " + file_ + " while " + stage_ + ":\n" + text;
        if (!backup_.empty())
            message += "\n\nThe project had been upgraded before this failure. The upgraded files stay; the backup " +
                       backup_ + " holds the project as it was.";
        return message;
    }

private:
    // Asks for two consents, the question and the choice of a backup folder. Either one declined
    // ends the whole load, not just the upgrade; a project that needs no upgrade passes without a
    // question.
    std::string Upgrade()
    {
        stage_ = "upgrading the project";
        if (!NeedsProjectUpgrade(file_))
            return {};
        const std::string declined = "You declined to upgrade at this time.";
        if (Gui::Prompts::MessageBox("Are you sure you want to upgrade this project?\nBe sure to back it up before "
                                     "attemping to upgrade.",
                                     MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
            return declined;

        stage_ = "backing up the project";
        // The full path is taken first so that a bare file name still has a folder. The prompt
        // then starts in the folder above the project, which is outside what gets zipped.
        const std::string projectFolder = Paths::GetDirectory(Paths::GetFullPath(file_));
        const pair_result<std::string> folder = PromptForFolder(
            nullptr, "Select a folder to hold the project backup file", Paths::GetParent(projectFolder));
        if (!folder.first || folder.second.empty())
            return declined + "\nA backup must be created before upgrading.";

        // Read before the upgrade, so that the backup's name carries the version the project had
        // until then.
        const int version = CVarnholdProject::ReadProjectVersion(file_);
        char name[512];
        std::snprintf(name, sizeof name, "%s.v%d.%s", Paths::GetFileTitle(file_).c_str(), version, ".backup.zip");
        const std::string backup = Paths::Combine({folder.second, name});
        // The zip replaces a file of its name and goes through "<name>.tmp": neither may hold
        // something of the user's. Inside the project folder the backup would hold itself.
        for (const std::string& taken : {backup, backup + ".tmp"})
            if (Os::KindNoFollow(taken) != Os::FileKind::Missing)
                return "A file already exists at\n" + taken +
                       "\nand is not replaced. Choose another folder for the "
                       "backup.";
        if (LiesInside(folder.second, projectFolder))
            return "The backup can't be created at\n" + backup +
                   "\nbecause that folder lies inside the project "
                   "folder, so the backup would hold itself. Choose a folder outside the project.";
        // UpgradeProject has not been called yet, so a failed backup ends the load with the old
        // project still in place.
        if (!Io::Zip(backup, projectFolder))
            return "Failed to create a backup at\n" + backup + ".";

        stage_ = "upgrading the project";
        const std::string errorFile = Paths::Combine({projectFolder, Paths::GetFileTitle(file_) + ".upgrade-err.txt"});
        // Taken before the upgrade so that an error file left by an earlier try can be told from
        // one written now: the message names the file only if it has appeared or its text has
        // changed.
        const std::optional<std::string> oldErrors = ReadIfThere(errorFile);
        const pair_result<std::string> upgraded = UpgradeProject(file_);
        if (!upgraded.first) {
            // The failed upgrade is reported as leaving the project as it was, so the backup is
            // dropped. backup_ stays empty, which keeps the paragraph about upgraded files out of
            // Message.
            Paths::FileDeleteIfExists(backup);
            std::string text = upgraded.second + "\nThe project was left as it was.";
            const std::optional<std::string> errors = ReadIfThere(errorFile);
            if (errors && errors != oldErrors)
                text += "\nThe upgrade's errors are in " + errorFile + ".";
            return text;
        }
        backup_ = backup;
        return {};
    }

    // Accepts the library the project names or keeps asking until one passes. The way out without
    // a library is to decline the question: a cancelled picker gives an empty path, which goes
    // through ValidateAsmDll like a picked one and leads back to the question when refused.
    std::string BindLibrary()
    {
        if (ProjectLoader::ValidateAsmDll(project_, project_.AsmDllPath))
            return {};
        for (;;) {
            if (Gui::Prompts::MessageBox("Assembly projects require an assembly DLL.\nIf you don't select one now, the "
                                         "project can't be opened.\n\nSelect an assembly DLL now?",
                                         MB_OKCANCEL | MB_ICONERROR) != IDOK)
                return "Can't load an assembly project without an assembly DLL";
            // The pick is judged by ValidateAsmDll alone, which says why a library is refused.
            const pair_result<std::string> picked =
                PromptForAsmDll(nullptr, Paths::GetProgramFolder(), [](const std::string&) { return true; });
            const std::string candidate = picked.first ? picked.second : std::string();
            if (ProjectLoader::ValidateAsmDll(project_, candidate)) {
                pickedLibrary_ = candidate;
                project_.AsmDllPath = candidate;
                return {};
            }
        }
    }

    std::string LoadRomImage()
    {
        const std::string& path = project_.WorkRomPath;
        // The image takes the file's length: a file beyond any ROM is refused before it is read.
        std::uint64_t size = 0;
        // A file of exactly MAX_ROM_SIZE bytes passes. A path that is not a plain file, or whose
        // size can't be read, is not refused here but left to load_binary, whose exceptions become
        // the stage's text.
        if (Os::Kind(path) == Os::FileKind::File && Os::FileSize(path, size) &&
            size > static_cast<std::uint64_t>(CVarnholdProject::MAX_ROM_SIZE))
            return "The working ROM " + path + " holds " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(CVarnholdProject::MAX_ROM_SIZE) + " bytes a ROM image may have; it was not read.";
        try {
            Io::load_binary(path, project_.ROM);
            return {};
        } catch (...) {
            TV_ERROR("ProjectLoader::Load",
                     "Unknown exception caught while trying to load ROM buffer (file " + path + ".");
            return "An unknown exception was caught while loading the ROM buffer from'\n'" + path + ".";
        }
    }

    CVarnholdProject& project_;
    const std::string file_;
    IProgress* const progress_;
    std::string stage_;
    std::string backup_; // the backup of an upgrade that succeeded
    // Set only when the user picked a library in this run. When the stored one passed there is no
    // value, and nothing is written back.
    std::optional<std::string> pickedLibrary_;
};

// Nothing of a failed load may be left for a caller to show; only the owner's settings stay.
void Empty(CVarnholdProject& project)
{
    // The object is rebuilt in place, so pointers and references to the project itself stay
    // usable, while anything pointing at its former contents does not. The settings pointer is
    // copied out first because the members end with the destructor.
    AppSettingsCore* settings = project.ApplicationSettings;
    std::destroy_at(&project);
    std::construct_at(&project);
    project.ApplicationSettings = settings;
}

const AppSettingsCore* SettingsOf(const CVarnholdProject& project)
{
    return project.ApplicationSettings;
}

} // namespace

namespace ProjectLoader {

pair_result<std::string> Load(CVarnholdProject& project, const std::string& projectFile, IProgress* progress)
{
    Gui::WaitCursor wait;
    // A project object that held another project starts afresh, so that nothing of that one
    // mixes with this one.
    Empty(project);
    LoadRun run(project, projectFile, progress);
    std::string error;
    // What a stage throws becomes a failure text under the stage that was running, so the project
    // is emptied after an exception just as after a returned error.
    try {
        error = run.Run();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "An unknown exception was caught.";
    }
    if (error.empty())
        return {true, ""};
    const std::string message = run.Message(error);
    TV_ERROR("ProjectLoader::Load", message);
    Empty(project);
    return {false, message};
}

pair_result<std::string> Load(CVarnholdProject* project, const std::string& projectFile, IProgress* progress)
{
    if (!project)
        return {false, "Unable to load the project " + projectFile + ": there is no project object to load it into."};
    return Load(*project, projectFile, progress);
}

// The tests run in order: the file exists, it opens as a library, it is recognised as an assembly
// library, and it fits the project's content folder. Each refusal has shown its box, so a caller
// need not explain it again.
bool ValidateAsmDll(CVarnholdProject& project, const std::string& libraryPath)
{
    if (!Paths::FileExists(libraryPath)) {
        Gui::Prompts::MessageBox("No file found at the selected DLL path.", MB_OK);
        return false;
    }
    {
        // The handle lives only in this block, so it is gone before the comparison below, which
        // needs just the path.
        const LibraryHandle library(libraryPath);
        if (!library.Refusal().empty()) {
            Gui::Prompts::MessageBox(library.Refusal(), MB_OK);
            return false;
        }
        if (!IsAsmDll(library)) {
            Gui::Prompts::MessageBox("The selected file is not recognized as an DO1 assembly DLL.", MB_OK);
            return false;
        }
    }
    const bool warn = project.ShouldWarnAsmMismatch(); // throws without application settings
    // The pointer is not tested because the call above has thrown if it is null. Enforcement wins
    // over warning: with both on a mismatch refuses the library, with the warning alone it passes
    // after a box, and with both off the comparison is skipped.
    const bool enforce = SettingsOf(project)->EnforceAssemblyDllCompatibility;
    if (!enforce && !warn)
        return true;
    const pair_result<std::string> check = CheckAsmFolderCompatibility(project.GetContentFolder(), libraryPath);
    if (check.first)
        return true;
    if (enforce) {
        Gui::Prompts::MessageBox("Can't use the selected assembly:\n" + check.second + ".", MB_OK);
        return false;
    }
    Gui::Prompts::MessageBox("Warning:\n" + check.second +
                                 "\n\nYou can suppress this warning either app-wide (App Settings)\nor per-project "
                                 "(Project Settings).",
                             MB_OK);
    return true;
}

// Makes no LibraryHandle, so unlike ValidateAsmDll it does not ask whether the file is an assembly
// library. A true result can still carry a warning text, so a caller must look at both parts.
pair_result<std::string> CheckAsmDll(CVarnholdProject& project, const std::string& libraryPath)
{
    const pair_result<std::string> check = CheckAsmFolderCompatibility(project.GetContentFolder(), libraryPath);
    if (check.first)
        return check;
    const AppSettingsCore* settings = SettingsOf(project);
    if (settings && settings->EnforceAssemblyDllCompatibility)
        return {false, "Can't use the selected assembly:\n" + check.second + "."};
    if (settings && settings->WarnAssemblyDllCompatibility)
        return {true,
                "Warning:\n" + check.second +
                    ".\n\nYou can suppress this warning either app - wide(App Settings)\nor per - project(Project "
                    "Settings)."};
    return check;
}

bool Save(CVarnholdProject& project)
{
    const bool saved = project.SaveRefPaths();
    std::string error;
    if (!saved) {
        error = "Failed to save ref paths.\n";
    } else {
        try {
            project.SaveSettings();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (error.empty())
        return true;
    Gui::Prompts::MessageBox("Failed to save project:\n" + error, MB_OK);
    return false;
}

pair_result<std::string> ImportDat(const std::string& projectFile, const std::string& datFile)
{
    CVarnholdProject project;
    const pair_result<std::string> loaded = project.LoadProject(projectFile);
    if (!loaded.first)
        return loaded;
    // Read before the import because SaveSettings below writes the object's settings back: those
    // that the import does not set then keep the project's values instead of the defaults.
    project.LoadSettings();
    const pair_result<std::string> imported = project.ImportDat(datFile);
    // A failed import may have read part of the view settings: only a whole import is saved.
    if (!imported.first)
        return imported;
    project.SaveSettings();
    return {true, ""};
}

} // namespace ProjectLoader
