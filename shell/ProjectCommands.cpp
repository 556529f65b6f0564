/*
 * Carries out the commands on an open project: they check what the command needs, ask the user
 * where a choice is left, then call the project or run a modal dialog and report failures in a
 * message box. The label and value editors save through a callback on a FilePathRestorer copy. The
 * settings commands pass confirmed values on to the editor store and the check box look. Dialogs
 * get pointers to the caller's objects, which must live until DoModal returns.
 */
#include "shell/ProjectCommands.h"

#include "shell/About.h"
#include "shell/DlgAppSettings.h"
#include "shell/DlgImport.h"
#include "shell/DlgProjectSettings.h"
#include "shell/EditorDigestDlg.h"
#include "shell/EditorSettingsStore.h"

#include "core/FilePathRestorer.h"
#include "core/io_archive.h"
#include "core/io_process.h"
#include "core/path_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "shell/ProjectLoader.h"
#include "ui/AppSettings.h"
#include "ui/DlgEditScalars.h"
#include "ui/DlgEditStrings.h"
#include "ui/Help.h"
#include "ui/StrikeCheck.h"
#include "ui/file_prompts.h"

#include <cstdio>
#include <cstring>

namespace ProjectCommands {

namespace {

void ErrorBox(QWidget* parent, const std::string& text)
{
    Gui::Prompts::MessageBox(text, MB_OK | MB_ICONERROR, {}, parent);
}

void PlainBox(QWidget* parent, const std::string& text)
{
    Gui::Prompts::MessageBox(text, MB_OK, {}, parent);
}

Start StartWithoutWaiting(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    const Os::StartResult started = Os::StartProcess(program, args, folder);
    // The reason is filled only on failure, and copied into a string at once because strerror may
    // reuse its buffer.
    return {started.started, started.started ? std::string() : std::strerror(started.error)};
}

} // namespace

std::vector<std::string> EmulatorArguments(const std::string& runParams, const std::string& workRom)
{
    // Splitting comes before replacing, so a ROM path with spaces stays one argument: "-f %1" with
    // "/a b/w.smc" gives "-f" and "/a b/w.smc". Empty parameters count as "%1", which passes the
    // ROM alone.
    std::vector<std::string> args = Io::SplitParameters(runParams.empty() ? std::string("%1") : runParams);
    for (std::string& arg : args)
        for (auto at = arg.find("%1"); at != std::string::npos; at = arg.find("%1", at + workRom.size()))
            arg.replace(at, 2, workRom);
    return args;
}

void Import(QWidget* parent, CVarnholdProject& project)
{
    CDlgImport dlg(parent);
    dlg.m_proj = &project;
    dlg.DoModal();
}

void Revert(QWidget* parent, CVarnholdProject& project)
{
    // Tested before the question, so the user is not asked to confirm a revert that cannot happen.
    if (!Paths::FileExists(project.RevertPath)) {
        ErrorBox(parent, "This project does not have a reversion file and cannot revert to its initial state.");
        return;
    }
    if (Gui::Prompts::MessageBox("Do you really want to revert the game data to its initial state?\n"
                                 "You will lose all changes you've made to the game's data.\n"
                                 "The project's other files won't be affected.",
                                 MB_OKCANCEL | MB_ICONQUESTION, {}, parent) != IDOK)
        return;
    const auto reverted = project.Revert();
    if (!reverted.first)
        ErrorBox(parent, "The attempt to revert the game's data failed:\n" + reverted.second);
}

void Archive(QWidget* parent, CVarnholdProject& project)
{
    if (project.ProjectTypeId != ProjectType::Rom && project.ProjectTypeId != ProjectType::Asm) {
        ErrorBox(parent, "The project type does not support archiving.");
        return;
    }
    // A failed save leaves the decision to the user, with Cancel as the default button, since the
    // archive is made from the project folder as it stands on disk.
    if (!ProjectLoader::Save(project) &&
        Gui::Prompts::MessageBox("Failed to save the project.\nDo you want to archive it now anyway?",
                                 MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {}, parent) != IDOK)
        return;
    const std::string path = PromptForSaveAs(parent, "do1zip", "DO1 ROM zipped Projects (*.do1zip)|*.do1zip||",
                                             Paths::GetFileTitle(project.ProjectPath) + ".do1zip");
    if (path.empty())
        return;
    // A failed zip leaves any earlier archive as it was; it must not pass for a success.
    if (!Io::Zip(path, project.ProjectFolder))
        ErrorBox(parent, "Failed to archive the project to '" + path + "'.");
}

void Clone(QWidget* parent, CVarnholdProject& project)
{
    const std::string path = PromptForCloneProjectPath(parent, project.ProjectTypeId == ProjectType::Rom);
    if (path.empty())
        return;
    if (Os::Kind(path) != Os::FileKind::Missing) {
        ErrorBox(parent, "Please select a new project: cloning is not allowed to overwrite existing projects.");
        return;
    }
    const std::string folder = Paths::GetDirectory(path);
    // A folder that does not exist yet passes this test and is left to the project's Clone; an
    // existing one must be empty.
    if (Paths::IsDirectory(folder) && !Paths::DirIsEmpty(folder)) {
        ErrorBox(parent, "Please select an empty folder: cloning is not allowed to overwrite existing folders.");
        return;
    }
    if (project.Clone(path))
        PlainBox(parent, "Cloned the project to " + folder + ".");
    else
        ErrorBox(parent, "Failed to clone the project to " + folder + ".");
}

void Publish(QWidget* parent, CVarnholdProject& project)
{
    if (project.Publish())
        PlainBox(parent, "Successfully published working ROM to\n'" + project.PublishPath + "'.");
    else
        ErrorBox(parent,
                 "Unable to publish working ROM\n'" + project.WorkRomPath + "'\nto\n'" + project.PublishPath + "'.");
}

void Compile(QWidget* parent, CVarnholdProject& project)
{
    // The pair holds success and a message. A failure with an empty message ends without a box.
    const auto compiled = project.Compile();
    if (compiled.first)
        PlainBox(parent, "Compilation successful.");
    else if (!compiled.second.empty())
        ErrorBox(parent, "Compilation failed:\n" + compiled.second + ".");
}

void Run(QWidget* parent, CVarnholdProject& project, const AppSettings& settings, const Starter& start)
{
    // Compiling comes before the check for the working ROM, because the compile may be what
    // creates it. Projects of other types skip this step.
    if (settings.CompileBeforeRun && project.ProjectTypeId == ProjectType::Asm) {
        const auto compiled = project.Compile();
        if (!compiled.first) {
            ErrorBox(parent, "Cannot run the project: " + compiled.second);
            return;
        }
    }
    if (!Paths::FileExists(project.WorkRomPath)) {
        ErrorBox(parent, "Project working ROM not found - did you compile the project first?");
        return;
    }
    if (!Paths::FileExists(settings.RunExe)) {
        ErrorBox(parent, "The specified executable can't be found.\r\n"
                         "Please ensure that a valid file path is specified in the Application Settings.");
        return;
    }
    // The emulator starts in its own folder, where a relative RunExe could point to a different
    // place, so the path is made absolute first.
    const std::string program = Os::AbsolutePath(settings.RunExe);
    // An empty start function selects StartWithoutWaiting; a filled one takes its place with the
    // same program, arguments and folder.
    const Start started = (start ? start : StartWithoutWaiting)(
        program, EmulatorArguments(settings.RunParams, project.WorkRomPath), Paths::GetDirectory(program));
    if (!started.started)
        ErrorBox(parent, "Unable to start the emulator '" + settings.RunExe + "': " + started.reason + ".");
}

void Labels(QWidget* parent, CVarnholdProject& project)
{
    // Declared before the dialog, so the copy is destroyed after the dialog whose callback refers
    // to it.
    Paths::FilePathRestorer copy(project.StringsPath);
    CDlgEditStrings dlg(parent);
    dlg.project = &project;
    dlg.saveCallback = [&copy] { return copy.Save(); };
    dlg.DoModal();
}

namespace {

// Serves both value commands. They share the kRamGroup filter, with exclude set for Values and
// clear for RamValues, so each dialog shows the other side of it.
void ValuesEditor(QWidget* parent, CVarnholdProject& project, const AppSettings& settings, bool ram)
{
    Paths::FilePathRestorer copy(project.ValuesPath);
    CDlgEditScalars dlg(parent, ram ? kRamHelpId : kValuesHelpId);
    dlg.project = &project;
    dlg.upperHex = settings.SaveHexAsUppercase;
    dlg.groupFilter = {kRamGroup};
    dlg.exclude = !ram;
    dlg.labels = ram;
    dlg.saveCallback = [&copy, &project, parent] {
        // The variables follow the copy being saved, and only once it is saved.
        const auto before = project.VariablesAndConstants;
        // The update runs before the save, so values that make it throw are refused while nothing
        // has been saved. The earlier set is put back because the update may have changed part of
        // it.
        try {
            project.UpdateVarsAndConstants();
        } catch (const std::exception& e) {
            project.VariablesAndConstants = before;
            ErrorBox(parent, e.what());
            return false;
        }
        // If the save fails, the updated set is dropped again, so the project does not work with
        // values that were not saved.
        if (!copy.Save()) {
            project.VariablesAndConstants = before;
            return false;
        }
        return true;
    };
    dlg.DoModal();
}

} // namespace

void Values(QWidget* parent, CVarnholdProject& project, const AppSettings& settings)
{
    ValuesEditor(parent, project, settings, false);
}

void RamValues(QWidget* parent, CVarnholdProject& project, const AppSettings& settings)
{
    ValuesEditor(parent, project, settings, true);
}

int ProjectSettings(QWidget* parent, CVarnholdProject& project, EditorSettingsStore* store)
{
    CDlgProjectSettings dlg(parent);
    dlg.m_proj = &project;
    const int result = dlg.DoModal();
    // The store keeps its own copy of this folder for encoding and decoding module paths, so a
    // confirmed change has to be handed over. A null store is skipped.
    if (result == IDOK && store)
        store->AdditionalModulesFolder = project.GetIniRefDir("addlmodpath");
    return result;
}

int Editors(QWidget* parent, CVarnholdProject& project, std::vector<Editors2::sEditorInfo> current,
            const std::function<void(const std::vector<Editors2::sEditorInfo>&)>& rebuild)
{
    CEditorDigestDlg dlg(parent);
    dlg.m_proj = &project;
    dlg.m_editors = std::move(current);
    // The dialog owns the list while it runs, and m_editors is passed to rebuild only after OK;
    // any other result leaves the buttons alone.
    const int result = dlg.DoModal();
    if (result != IDOK)
        return result;
    // A standard exception from rebuild ends here in a message, and the result stays IDOK because
    // the dialog itself was confirmed.
    try {
        rebuild(dlg.m_editors);
    } catch (const std::exception&) {
        ErrorBox(parent, "An error occurred while recreating the editor buttons.");
    }
    return result;
}

// These are static members shared by all CStrikeCheck objects, so the function has to run again
// after the settings change.
void PublishStrikeLook(const AppSettings& settings)
{
    CStrikeCheck::DisplayAsNormalCheckboxes = settings.DisplayStrikeChecksAsNormalCheckboxes;
    CStrikeCheck::StrikeCheckedColor = settings.StrikeCheckedColor;
}

int AppSettingsDialog(QWidget* parent, AppSettings& settings, CHelp* help)
{
    CDlgAppSettings dlg(parent);
    dlg.m_pSettings = &settings;
    dlg.m_applyHelp = ApplyHelpOf(help);
    const int result = dlg.DoModal();
    // OK writes everything. Otherwise only a changed recent-files list is written. In both cases
    // Read then reloads the settings, so that memory agrees with the file.
    if (result == IDOK) {
        settings.Write();
        settings.Read();
    } else if (dlg.RecentFilesChanged()) {
        settings.WriteMru();
        settings.Read();
    }
    PublishStrikeLook(settings);
    return result;
}

std::function<bool(int typeId, const std::string& path)> ApplyHelpOf(CHelp* help)
{
    // Without help the result is an empty function, which a caller must test before calling. The
    // lambda keeps the bare pointer, so the help object must outlive it.
    if (!help)
        return {};
    return [help](int type, const std::string& path) { return help->Init(type, path); };
}

void About(AppSettings& settings, CHelp* help, QWidget* parent)
{
    CAbout about(parent);
    about.m_pSettings = &settings;
    // Without a help object m_openLink is left as the dialog set it up.
    if (help)
        about.m_openLink = [help](const std::string& target) { return help->ShowInBrowser(target); };
    about.DoModal();
}

} // namespace ProjectCommands
