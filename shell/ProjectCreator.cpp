/*
 * Builds a new project on disk from a prototype and a set of templates. The New and Edit entry
 * points fill a dialog and turn its answers into one set of fields; Create adds the wait cursor
 * and waiting window, and Run does the work step by step. Run first checks names and targets, then
 * makes the folder, copies files, writes the project file, has the editors chosen, and finally
 * imports data and publishes outside the folder. Results travel as a pair: true with a path or
 * empty text, or false with the message to show. A guard object in Run undoes the folder unless
 * the last step is reached.
 */
#include "shell/ProjectCreator.h"

#include "shell/DlgCreateNewProject.h"
#include "shell/EditorDigestDlg.h"
#include "shell/EditorSettingsStore.h"
#include "shell/ProjectLoader.h"

#include "core/error_lines.h"
#include "core/io_archive.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "labels/default_labels.h"
#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"
#include "project/publish_target.h"
#include "project/ref_paths.h"
#include "project/template_files.h"
#include "ui/AppSettings.h"
#include "ui/WaitingDlg.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using Result = pair_result<std::string>;

// The templates copied before the label file, then the values under two names.
constexpr const char* kTemplatesBeforeLabels[] = {"dialogue", "dte.tbl", "editorsettings", "pal", "std.tbl"};

// Compares the paths as text after normalising them, so neither has to exist and links are not
// resolved. With folder /p/game, /p/game/out.nes gives "out.nes" and is inside, while
// /p/game2/out.nes gives "../game2/out.nes" and is outside. An empty result, as for paths with
// different roots, also counts as outside. The folder itself gives "." and counts as inside.
bool IsInside(const std::string& path, const std::string& folder)
{
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path f = fs::path(folder).lexically_normal();
    const auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != "..";
}

// Removes what a failed run made: the folder when it made it, else the entries that appeared in
// the folder that was empty before.
class FolderGuard {
public:
    // The made flag must say whether this run created the folder. With false, the destructor
    // treats everything in the folder as its own, which holds because Run accepts an existing
    // folder only when it is empty.
    FolderGuard(std::string folder, bool made) : folder_(std::move(folder)), made_(made) {}
    ~FolderGuard()
    {
        if (kept_)
            return;
        if (made_) {
            Paths::DirDeleteIfExists(folder_);
            return;
        }
        // The error-code overloads keep this destructor from throwing, as it may run while an
        // exception is already unwinding. The first error ends the loop and leaves the remaining
        // entries in place.
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            fs::remove_all(it->path(), ec);
    }
    void Keep() { kept_ = true; }

private:
    std::string folder_;
    bool made_;
    bool kept_ = false;
};

} // namespace

// The input of one run. The flag picks between the ROM and assembly branches in Run, and the
// library path is read only when it is set.
struct ProjectCreator::Road {
    bool assembly = false;
    NewProjectFields fields;
    std::string asmDll;
};

ProjectCreator::ProjectCreator(AppSettings* settings) : m_pSettings(settings) {}

std::string ProjectCreator::GetTemplateAppName()
{
    return TemplateFiles::kAppName;
}

std::string ProjectCreator::GetTemplateFileName(const std::string& kind)
{
    return TemplateFiles::FileName(kind);
}

// The empty test must come first, because front() and back() need at least one character. Blanks
// inside a name are fine: "My Game" passes, " Game" does not. Dots are refused only when they are
// the whole name, so "v1.2" passes and ".." does not.
std::string ProjectCreator::CheckProjectName(const std::string& name)
{
    if (name.empty())
        return kNoNameMessage;
    // The blanks the project file's reader trims from a value.
    constexpr std::string_view blanks = " \t\r\n\v\f";
    if (blanks.find(name.front()) != std::string_view::npos || blanks.find(name.back()) != std::string_view::npos)
        return kBlankEdgeMessage;
    if (name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return kBadNameMessage;
    return {};
}

// On success the second value is the full path of the copy, which Run later reduces to a file name
// for the project file. A name "v1.2" with kind "dte.tbl" gives "v1.2.dte.tbl".
Result ProjectCreator::CopyTemplate(const std::string& kind, const std::string& folder, const std::string& name)
{
    const std::string source = TemplateFiles::Path(kind);
    // name + "." + kind, so that a name holding a dot still gives each kind its own file.
    const std::string targetName = name + "." + kind;
    const std::string target = Paths::Combine({folder, targetName});
    if (Paths::IsFile(source) && Paths::FileCopy(source, target))
        return {true, target};
    return {false, "Failed to copy '" + source + "' into the project as '" + targetName};
}

// The two outcomes have different file names: the template copy is name.strings, the built-in
// labels go to the bare name without an extension. Callers must therefore use the returned path
// and not build it themselves.
Result ProjectCreator::CreateEditorLabels(const std::string& folder, const std::string& name, bool force)
{
    if (!force) {
        Result copied = CopyTemplate("strings", folder, name);
        if (copied.first)
            return copied;
        TV_WARNING("CVarnholdGenerator::CreateEditorLabels",
                   "Unable to create labels from the app 'strings.template', falling back to internal defaults.");
    }
    // Any file already under that name is removed first, so the writer starts from nothing.
    const std::string labels = Paths::Combine({folder, name});
    Paths::FileDelete(labels);
    // The writer's answer decides: a file that exists is not yet one that holds the labels.
    if (DefaultLabels::WriteDefaultLabels(labels))
        return {true, labels};
    return {false, labels + " could not be created."};
}

pair_result<std::string> ProjectCreator::SelectEditors(const std::string& projectFolder, const std::string& projectFile,
                                                       const std::string& additionalModulesFolder,
                                                       const std::string& editorSettingsFile)
{
    // A temporary project object carries just the settings and paths that the chooser and
    // SaveEditorList read. It is gone when this method returns; what lasts is the list written to
    // the editor settings file.
    CVarnholdProject project;
    project.ApplicationSettings = m_pSettings;
    project.ProjectFolder = projectFolder;
    project.ProjectPath = projectFile;
    project.AdditionalModulesFolder = additionalModulesFolder;
    project.EditorSettingsPath = editorSettingsFile;
    std::vector<Editors2::sEditorInfo> list = Editors2::GetBuiltinEditorInfos();
    bool chosen = false;
    // The editors dialog comes up alone: the waiting window would stay under it, saying the
    // project is being made while the program waits for the user.
    const bool waiting = m_waiting && m_waiting->IsWindow() && m_waiting->Window()->isVisible();
    if (waiting)
        m_waiting->ShowWindow(SW_HIDE);
    if (chooseEditors) {
        chosen = chooseEditors(project, list);
    } else {
        // The dialog works on its own copy of the list, taken back only after OK, so a cancelled
        // dialog leaves the list as it was.
        CEditorDigestDlg dlg;
        dlg.m_proj = &project;
        dlg.m_editors = list;
        chosen = dlg.DoModal() == IDOK;
        if (chosen)
            list = dlg.m_editors;
    }
    // Cancelling here is a failure of the whole creation: Run returns at once and its guard
    // removes the files made so far.
    if (!chosen)
        return {false, "Editors must be selected before a project can be created"};
    if (waiting)
        m_waiting->ShowWindow(SW_SHOW); // for the steps that follow
    if (!SaveEditorList(project, list))
        return {false, "Unable to write the editor list into " + editorSettingsFile};
    return {true, ""};
}

// The list goes to the project's EditorSettingsPath, which during a creation is the fresh copy of
// the editorsettings template. The result is the store's own answer, so a failed write reaches the
// caller.
bool ProjectCreator::SaveEditorList(const CVarnholdProject& project, const std::vector<Editors2::sEditorInfo>& list)
{
    EditorSettingsStore store;
    store.IniPath = project.EditorSettingsPath;
    store.ProjectFolder = project.ProjectFolder;
    store.AdditionalModulesFolder = project.AdditionalModulesFolder;
    return store.WriteEditors(list);
}

Result ProjectCreator::NewRom()
{
    return RunDialogAndCreate("rom", {}, false);
}

Result ProjectCreator::NewAsm()
{
    return RunDialogAndCreate("asm", {}, false);
}

// The folders are derived from the project file. For /roms/game/game.do1rom and /roms/game.nes,
// the project folder is /roms/game, the parent is /roms, and the publish path is
// /roms/game/game.nes.
Result ProjectCreator::EditRom(const std::string& romPath, const std::string& projectFile)
{
    NewProjectFields presets;
    const std::string projectFolder = Paths::GetDirectory(projectFile);
    presets.parentFolder = Paths::GetDirectory(projectFolder);
    // A folder of that name without its project file would be refused: the name stays open
    // for the user to choose another.
    if (!Paths::DirExists(projectFolder))
        presets.projectName = Paths::GetFileTitle(projectFile);
    presets.prototypePath = romPath;
    presets.publishPath = Paths::Combine({projectFolder, Paths::GetFileName(romPath)});
    return RunDialogAndCreate("editrom", presets, true);
}

// Moves the presets into the dialog and its answers back out into new fields, so what the user
// changed is what gets created. The default-labels box starts from the application settings, or
// unticked when there are none.
Result ProjectCreator::RunDialogAndCreate(const std::string& type, const NewProjectFields& presets, bool lock)
{
    CDlgCreateNewProject dlg;
    dlg.m_pSettings = m_pSettings;
    dlg.m_projectType = type;
    dlg.m_defaultLabels = m_pSettings && m_pSettings->ForceNewLabelsForNewProjects;
    dlg.m_lockPresets = lock;
    dlg.m_parentFolder = presets.parentFolder;
    dlg.m_projectName = presets.projectName;
    dlg.m_prototypePath = presets.prototypePath;
    dlg.m_publishPath = presets.publishPath;
    // The empty text lets a caller tell a cancelled dialog from a failure that has a message to
    // show.
    if (dlg.DoModal() != IDOK)
        return {false, ""};
    NewProjectFields fields;
    fields.parentFolder = dlg.m_parentFolder;
    fields.projectName = dlg.m_projectName;
    fields.prototypePath = dlg.m_prototypePath;
    fields.publishPath = dlg.m_publishPath;
    fields.datFilePath = dlg.m_datFilePath;
    fields.additionalModulesFolder = dlg.m_additionalModulesFolder;
    fields.defaultLabels = dlg.m_defaultLabels;
    // The type is read back from the dialog. Anything other than "asm", including "editrom", takes
    // the ROM branch.
    return dlg.m_projectType == "asm" ? CreateAsmProject(fields, dlg.m_asmDllPath) : CreateRomProject(fields);
}

Result ProjectCreator::CreateRomProject(const NewProjectFields& fields)
{
    return Create(fields, nullptr);
}

Result ProjectCreator::CreateAsmProject(const NewProjectFields& fields, const std::string& asmDllPath)
{
    return Create(fields, &asmDllPath);
}

// The pointer doubles as the choice of branch: null means ROM, and a non-null pointer means
// assembly even if the string it points to is empty.
Result ProjectCreator::Create(const NewProjectFields& fields, const std::string* asmDllPath)
{
    Road road;
    road.assembly = asmDllPath != nullptr;
    road.fields = fields;
    if (asmDllPath)
        road.asmDll = *asmDllPath;

    Gui::WaitCursor wait;
    std::unique_ptr<CWaitingDlg> waiting;
    if (showWaiting) {
        waiting = std::make_unique<CWaitingDlg>();
        // The waiting window is a convenience: if setting it up throws, a warning is logged and
        // the project is still made.
        try {
            waiting->Init();
            waiting->SetStatus(road.assembly ? "Creating a new Assembly project..." : "Creating a new ROM project...");
        } catch (const std::exception& e) {
            TV_WARNING("ProjectCreator::Create", e.what());
        }
    }
    // Lends the window to SelectEditors, which hides it while the user chooses. The unique_ptr
    // here keeps ownership, so the pointer is cleared before the window goes.
    m_waiting = waiting.get();
    Result result = Run(road);
    m_waiting = nullptr;
    if (waiting)
        waiting->DestroyWindow();
    return result;
}

// The order of the steps matters. Checks that need no files come first, the guard is set up before
// anything is copied, the project file exists before the editors are chosen, and the outside
// publish copy comes last because the guard cannot undo it.
Result ProjectCreator::Run(Road& road)
{
    const NewProjectFields& f = road.fields;
    const std::string kindWord = road.assembly ? "Asm" : "ROM";
    const auto step = [this](const char* name) {
        if (afterStep)
            afterStep(name);
    };

    // The name is judged before the parent folder, so when both are wrong the name's message is
    // shown.
    if (const std::string bad = CheckProjectName(f.projectName); !bad.empty() || f.parentFolder.empty())
        return {false, bad.empty() ? "A parent folder is required." : bad};
    const std::string folder = Paths::Combine({f.parentFolder, f.projectName});
    const std::string cantCreate = "Can't create new " + kindWord + " parent folder " + folder;
    // A publish copy outside the new folder follows the Publish command's rule, checked before
    // anything is made: a missing name is created, only an iNES image is replaced.
    if (!road.assembly && !f.publishPath.empty() && !IsInside(f.publishPath, folder))
        if (const std::string refusal = PublishTarget::Refusal(f.publishPath); !refusal.empty())
            return {false, "Can't create publish ROM " + f.publishPath + ":\n" + refusal};

    // A plain create: an existing tree is never removed first. An empty folder is used and kept.
    bool made = false;
    // An existing folder leaves made as false, so after a failure the guard empties it but does
    // not delete it.
    if (Paths::DirExists(folder)) {
        if (!Paths::DirIsEmpty(folder))
            return {false, cantCreate + ": the folder already exists and is not empty."};
    } else {
        std::error_code ec;
        // Makes one level only, so the parent folder must already exist. The call also returns
        // false without an error when the folder has appeared since the test above; that counts as
        // a failure, and a folder made by someone else is not claimed.
        if (!fs::create_directory(folder, ec) || ec)
            return {false, cantCreate + ": " + (ec ? ec.message() : std::string("it could not be made."))};
        made = true;
    }
    // From here on, each early return and each exception passing through runs the guard's
    // destructor. Returns above this line have nothing to undo.
    FolderGuard guard(folder, made);
    const std::string& name = f.projectName;
    const auto inFolder = [&](const std::string& file) { return Paths::Combine({folder, file}); };

    step("folder");
    {
        std::string revert, workRom, publish;
        std::string deferredPublish; // a publish copy outside the project folder, made last
        // A missing prototype is caught before the first copy and reported with the same wording
        // as a failed copy of it.
        if (!Paths::IsFile(f.prototypePath))
            return {false, road.assembly ? "Couldn't move reversion data to " + inFolder(name + ".revert.zip")
                                         : "Can't create clean reversion ROM " + inFolder(name + ".rom.clean")};
        if (!road.assembly) {
            revert = inFolder(name + ".rom.clean");
            if (!Paths::FileCopy(f.prototypePath, revert))
                return {false, "Can't create clean reversion ROM " + revert};
            step("revert");
            workRom = inFolder(name + ".work.nes");
            if (!Paths::FileCopy(f.prototypePath, workRom))
                return {false, "Can't create work ROM " + workRom};
            Io::RemoveReadOnly(workRom);
            step("workrom");
            // The default is recorded as the full path, so it stays inside the project (a bare
            // name would be taken relative to wherever the program runs).
            publish = f.publishPath.empty() ? inFolder(name + ".nes") : f.publishPath;
            // A copy inside the folder can be written now, since the guard removes it on failure.
            // One outside is only remembered here and written at the end.
            if (IsInside(publish, folder)) {
                if (!Paths::FileCopy(f.prototypePath, publish))
                    return {false, "Can't create publish ROM " + publish};
                Io::RemoveReadOnly(publish);
            } else {
                deferredPublish = publish;
            }
            Io::RemoveReadOnly(revert);
            step("publish");
        } else {
            revert = inFolder(name + ".revert.zip");
            if (!Paths::FileCopy(f.prototypePath, revert))
                return {false, "Couldn't move reversion data to " + revert};
            step("revert");
            const std::string asmFolder = inFolder("asm");
            // The archive is unpacked from the project's own copy, so the asm folder matches what
            // is kept as revert data.
            if (!Io::Unzip(revert, asmFolder))
                return {false, "Can't create Asm folder " + asmFolder + ".\nEnsure that 7za is in the program folder."};
            Io::RemoveReadOnly(asmFolder);
            step("unzip");
            workRom = inFolder(name + ".work.nes");
            // The assembly branch records the work ROM and publish paths in the project file but
            // creates neither file here.
            publish = f.publishPath.empty() ? inFolder(name + ".nes") : f.publishPath;
        }

        // Holds the copies in template order: 0 dialogue, 1 dte.tbl, 2 editorsettings, 3 pal, 4
        // std.tbl. The project file entries and the SelectEditors call below rely on these
        // positions, so reordering the template array means changing them too.
        std::string files[5];
        for (int i = 0; i < 5; ++i) {
            Result copied = CopyTemplate(kTemplatesBeforeLabels[i], folder, name);
            if (!copied.first)
                return copied;
            files[i] = copied.second;
            step(kTemplatesBeforeLabels[i]);
        }
        Result labels = CreateEditorLabels(folder, name, f.defaultLabels);
        if (!labels.first)
            return labels;
        step("strings");
        Result values = CopyTemplate("values", folder, name);
        if (!values.first)
            return values;
        // A second copy of the same template: project "game" gets game.values and
        // game.revert.values, which start out equal.
        Result revertValues = CopyTemplate("values", folder, name + ".revert");
        if (!revertValues.first)
            return revertValues;
        step("values");

        // The project file in one rewrite.
        const std::string projectFile = inFolder(name + (road.assembly ? ".do1asm" : ".do1rom"));
        const std::string failedFile = "Failed to create new " + kindWord + " project file " + projectFile;
        {
            using namespace ProjectFileKeys;
            IniFile ini = IniFile::Load(projectFile);
            IniStatus status;
            // The first failure sticks: later calls do nothing, so the message logged below
            // belongs to the entry that went wrong, and a half-filled file is not saved.
            const auto set = [&](const char* section, const char* key, const std::string& value) {
                if (status.ok)
                    status = ini.SetValue(section, key, value);
            };
            set(PROJECT, "name", name);
            set(PROJECT, "version", std::to_string(CURRENT_VERSION));
            set(PROJECT, "type", road.assembly ? "asm" : "rom");
            set(PROJECT, "revert", Paths::GetFileName(revert));
            set(PROJECT, "workrom", Paths::GetFileName(workRom));
            const char* keys[] = {"values", "revertvals", "strings",  "editorsettings",
                                  "nespal", "stdtable",   "dtetable", "dialogue"};
            // Must stay in step with keys, entry by entry. For example, keys[4] is "nespal" and
            // pairs with files[3], the pal copy. Only file names are stored, as these files lie in
            // the project folder.
            const std::string written[] = {
                values.second, revertValues.second, labels.second, files[2], files[3], files[4], files[1], files[0]};
            for (int i = 0; i < 8; ++i)
                set(FILES, keys[i], Paths::GetFileName(written[i]));
            set(REF, "publish", EncodeRefPath(publish, folder));
            set(REF, "addlmodpath",
                f.additionalModulesFolder.empty() ? std::string() : EncodeRefPath(f.additionalModulesFolder, folder));
            if (road.assembly)
                set(REF, "asmdll", EncodeRefPath(road.asmDll, folder));
            if (status.ok)
                status = ini.Save();
            if (!status.ok) {
                TV_ERROR("ProjectCreator::Run", failedFile + ": " + status.message);
                return {false, failedFile};
            }
        }
        if (!Paths::FileExists(projectFile))
            return {false, failedFile};
        step("projectfile");

        // files[2] is the editorsettings copy, so the chosen list is written into the new project
        // and not into the shared template.
        Result editors = SelectEditors(folder, projectFile, f.additionalModulesFolder, files[2]);
        if (!editors.first)
            return editors;
        step("editors");
        {
            // The file is loaded again because the earlier object is out of scope; saving then
            // keeps the entries already on disk and adds the string counts.
            IniFile ini = IniFile::Load(projectFile);
            IniStatus status;
            for (const auto& [group, countName] : ProjectFileKeys::StringCounts())
                if (status.ok)
                    status = ini.SetValue(ProjectFileKeys::STRINGCOUNTS, group, countName);
            if (status.ok)
                status = ini.Save();
            if (!status.ok)
                return {false, "Unabled to write stringcounts"};
        }
        step("stringcounts");
        // The import needs the finished project file. With no data file given, or none at that
        // path, it is skipped and the creation goes on.
        if (!f.datFilePath.empty() && Paths::FileExists(f.datFilePath)) {
            Result imported = ProjectLoader::ImportDat(projectFile, f.datFilePath);
            if (!imported.first)
                return imported;
        }
        step("dat");
        if (!deferredPublish.empty()) {
            // Checked again: the name may have been taken while the project was made.
            const bool missing = Os::KindNoFollow(deferredPublish) == Os::FileKind::Missing;
            // A missing name takes the new-file copy and an existing one the replacing copy. If
            // either fails, the guard is still armed and the project folder is removed as well.
            const bool copied = PublishTarget::Refusal(deferredPublish).empty() &&
                                (missing ? Os::CopyNewFile(f.prototypePath, deferredPublish)
                                         : Paths::FileCopy(f.prototypePath, deferredPublish));
            if (!copied)
                return {false, "Can't create publish ROM " + deferredPublish};
            Io::RemoveReadOnly(deferredPublish);
        }
        // Disarms the guard once nothing can fail any more. A new step that may fail belongs above
        // this line, or its failure would leave the folder behind.
        guard.Keep();
        return {true, projectFile};
    }
}
