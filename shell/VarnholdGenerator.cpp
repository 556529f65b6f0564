/*
 * Turns an action string and a path into a running project window and answers with the action to
 * take next. ProcessAction chooses a step that creates, finds, prompts for or unzips a project; a
 * step returns true with the project path, or false with a message, an empty text or "prompt". On
 * success RunAction runs a CVarnholdDlg on that path and hands back the next action the dialog
 * leaves. A failed step ends in "prompt", which is also the signal that nothing more needs to be
 * shown. The settings pointer is handed on to the project creator and the dialogs.
 */
#include "shell/VarnholdGenerator.h"

#include "shell/ProjectCreator.h"
#include "shell/VarnholdDlg.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"
#include "project/ref_paths.h"
#include "ui/AppSettings.h"
#include "ui/file_prompts.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

namespace {

constexpr const char* kZipFilter = "DO1 Zipped Projects (*.do1zip)|*.do1zip||";

// A text shorter than the prefix compares unequal, so it gives false without a length check.
bool Starts(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The file dialog of the open and unzip steps: (modal result, path).
std::pair<int, std::string> AskForFile(const char* filter)
{
    Gui::FileRequest request;
    request.filter = filter;
    request.flags = kOpenFlags;
    const Gui::PathAnswer answer = Gui::Prompts::File(request);
    return {answer.result, answer.path};
}

// The pattern must hold exactly one int conversion such as %d. Text beyond 159 characters is cut
// off by snprintf.
std::string Format(const char* pattern, int value)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Whether the path lies inside the folder, links of what exists resolved.
bool LiesInside(const std::string& path, const std::string& folder)
{
    std::string base = Os::CanonicalPath(folder);
    if (base.empty())
        base = Os::AbsolutePath(folder);
    // The file itself may not exist yet, so its folder is resolved and the name is put back on. If
    // the folder does not resolve either, the whole path is just made absolute.
    std::string where = Os::CanonicalPath(Paths::GetDirectory(path));
    where = where.empty() ? Os::AbsolutePath(path) : where + "/" + Paths::GetFileName(path);
    // The added slash keeps out siblings: with base /p/game, the path /p/game2/a.nes shares the
    // first letters but does not start with /p/game/.
    return where.size() > base.size() && Starts(where, base + "/");
}

} // namespace

// Chooses the step, runs its project and returns the next action. Exceptions from a step or from
// the dialog end here as a message, so the caller gets "prompt" instead of a throw.
std::string CVarnholdGenerator::ProcessAction(const std::string& action, const std::string& path)
{
    // This message survives only if no branch below replaces it, which is how an unknown action
    // gets reported.
    pair_result<std::string> result{false, "'" + action + "' is not recognized: no action was taken."};
    try {
        std::string performed = action;
        if (action == "immediaterom")
            result = ImmediateRom(path);
        else if (action == "newrom")
            result = NewRom();
        else if (action == "newasm")
            result = NewAsm();
        else if (action == "open")
            result = OpenProject();
        else if (action == "unzip")
            result = Unzip();
        else if (action == "recent")
            result = OpenRecent(path);
        else {
            // These actions carry their argument in the same string. The bar is part of the
            // prefix, so "open|" cannot match "openquit|...", and the order of the list does not
            // matter.
            for (const char* prefix : {"open|", "openquit|", "edit|", "editquit|"}) {
                if (Starts(action, prefix)) {
                    result = {true, Strings::StripPrefix(action, prefix)};
                    // Drops the bar from the prefix: "openquit|a.do1rom" gives the action
                    // "openquit" and the text "a.do1rom".
                    performed = std::string(prefix, std::char_traits<char>::length(prefix) - 1);
                    break;
                }
            }
        }
        if (result.first)
            return RunAction(performed, result.second);
    } catch (const std::exception& e) {
        result = {false, std::string("An exception was caught: ") + e.what()};
    } catch (...) {
        result = {false, "An unexpected exception was caught"};
    }
    // Empty text and "prompt" pass silently: they come from a cancelled dialog or from a step that
    // has already told the user. Any other text is put into the message box.
    if (!result.second.empty() && result.second != "prompt") {
        std::string text = "Unexpected command '%s' will be ignored, and a prompt will occur instead.";
        text.replace(text.find("%s"), 2, result.second);
        Gui::Prompts::MessageBox(text, MB_OK);
    }
    return "prompt";
}

// The text is a project path for the opening actions and "editor|project" for the edit ones. An
// action added to ProcessAction needs a branch here as well, or it ends in the error box at the
// bottom.
std::string CVarnholdGenerator::RunAction(const std::string& action, const std::string& text)
{
    const bool opens = action == "newrom" || action == "newasm" || action == "open" || action == "openquit" ||
                       action == "immediaterom" || action == "recent" || action == "unzip";
    if (opens) {
        CVarnholdDlg dlg;
        dlg.m_pSettings = m_pSettings;
        dlg.m_projectPath = text;
        if (action == "openquit")
            dlg.m_nextAction = "quit";
        // The same dialog object runs again on a reload, so the path and next action it holds
        // carry over to the next run.
        do {
            dlg.DoModal();
        } while (dlg.m_reload);
        // An aborted start leads back to the prompt, but an action already set wins: "openquit"
        // put "quit" there before the dialog ran.
        if (dlg.InitAborted() && dlg.m_nextAction.empty())
            dlg.m_nextAction = "prompt";
        return dlg.m_nextAction;
    }
    if (action == "edit" || action == "editquit") {
        // Splits at the first bar: "tiles|a.do1rom" gives editor "tiles" and project "a.do1rom".
        // Without a bar the whole text is the editor name and the project stays empty.
        const std::size_t bar = text.find('|');
        const std::string editor = text.substr(0, bar);
        std::string project = bar == std::string::npos ? std::string() : text.substr(bar + 1);
        // Cuts the path at the first line break. With none, find_first_of gives npos and substr
        // keeps the whole string.
        project = project.substr(0, project.find_first_of("\r\n"));
        CVarnholdDlg dlg(editor);
        dlg.m_pSettings = m_pSettings;
        dlg.m_projectPath = project;
        if (action == "editquit")
            dlg.m_nextAction = "quit";
        dlg.DoModal();
        return dlg.m_nextAction;
    }
    Gui::Prompts::MessageBox("Action '" + action + ": " + text + "' does not support execution (yet).",
                             MB_OK | MB_ICONERROR);
    return "prompt";
}

// The project sits in a folder of its own beside the ROM: roms/game.nes, with the title game,
// leads to roms/game/game.do1rom.
std::string CVarnholdGenerator::GetRomProjectPath(const std::string& romPath)
{
    const std::string title = Paths::GetFileTitle(romPath);
    return Paths::Combine({Paths::GetDirectory(romPath), title, title + ".do1rom"});
}

pair_result<std::string> CVarnholdGenerator::ImmediateRom(const std::string& romPath)
{
    const std::string project = GetRomProjectPath(romPath);
    // A project already at the derived path is opened as it is, so a second start on the same ROM
    // does not go through the creator again.
    if (Paths::FileExists(project))
        return {true, project};
    return ProjectCreator(m_pSettings).EditRom(romPath, project);
}

pair_result<std::string> CVarnholdGenerator::NewRom()
{
    return ProjectCreator(m_pSettings).NewRom();
}

pair_result<std::string> CVarnholdGenerator::NewAsm()
{
    return ProjectCreator(m_pSettings).NewAsm();
}

// Cancel is a normal outcome and returns the silent "prompt"; a result other than OK or Cancel
// returns a text that ProcessAction shows.
pair_result<std::string> CVarnholdGenerator::OpenProject()
{
    const auto [result, path] = AskForFile(FilePrompts::kProjectFilter);
    if (result == IDOK)
        return {true, path};
    if (result == IDCANCEL)
        return {false, "prompt"};
    return {false, Format("Failed while prompting to open a project (modal result %d)", result)};
}

pair_result<std::string> CVarnholdGenerator::Unzip()
{
    const auto [result, path] = AskForFile(kZipFilter);
    if (result == IDCANCEL)
        return {false, "prompt"};
    if (result != IDOK)
        return {false, Format("Failed while prompting to unzip a project (modal result %d)", result)};
    const std::vector<std::string> extensions = {".do1rom", ".do1asm"};
    // The result is used as an index into the extensions, so 0 means .do1rom and 1 means .do1asm;
    // a negative value means neither was found.
    const int found = Io::FindInArchive(path, extensions);
    if (found < 0) {
        Gui::Prompts::MessageBox("No project file (.do1rom or .do1asm) was found in the archive\n" + path,
                                 MB_OK | MB_ICONERROR);
        return {false, "prompt"};
    }
    return UnzipProject(path, extensions[static_cast<std::size_t>(found)]);
}

pair_result<std::string> CVarnholdGenerator::UnzipProject(const std::string& archive, const std::string& extension)
{
    // Stays empty until a folder has been accepted as existing and empty. The cleanup at the end
    // relies on this: it deletes only under a destination set here, never in a folder that was
    // turned down.
    std::string destination;
    // The project file is the file whose own name ends in the extension; the destination's path
    // may hold the extension too.
    auto projectFiles = [&] {
        // Both sides are lowered so that GAME.DO1ROM matches too. The size test leaves out a file
        // named just ".do1rom", which would have no title.
        const std::string wanted = Lower(extension);
        return Paths::GetFiles(destination, [&](const std::string& file) {
            const std::string name = Lower(Paths::GetFileName(file));
            return name.size() > wanted.size() && name.ends_with(wanted);
        });
    };
    try {
        const std::string folder =
            PromptForFolder(nullptr, "Browse for an empty destination folder.", Paths::GetDirectory(archive)).second;
        if (!folder.empty() && Paths::DirExists(folder)) {
            if (!Paths::DirIsEmpty(folder)) {
                Gui::Prompts::MessageBox("Please select an empty folder.", MB_OK);
                // Returns before the destination is set, so the files already in that folder are
                // left alone. The empty text keeps ProcessAction from adding a second message.
                return {false, ""};
            }
            destination = folder;
            if (!Io::Unzip(archive, destination)) {
                Gui::Prompts::MessageBox(
                    "Failed to extract the zipped project. Ensure that 7za is in the program folder.",
                    MB_OK | MB_ICONERROR);
            } else if (const auto found = projectFiles(); found.empty()) {
                Gui::Prompts::MessageBox("Failed to find a project in the unzipped directory.", MB_OK | MB_ICONERROR);
            } else {
                // The project takes the name of its new folder. The trailing separator has to go
                // first, or the last part of a path like games/foo/ would be empty instead of foo.
                const std::string newName =
                    Paths::GetFileName(Paths::StripTrailingSeparator(Os::AbsolutePath(destination)));
                CVarnholdProject::RenameProjectFiles(destination, found.front(), Paths::GetFileTitle(found.front()),
                                                     newName);
                // Searched again because the path found before the rename may no longer exist.
                if (const auto renamed = projectFiles(); !renamed.empty()) {
                    // Its build script is someone else's code: the first compile asks about it.
                    if (!Ini::WriteString(renamed.front(), ProjectFileKeys::PROJECT, ProjectFileKeys::FROMARCHIVE, "1"))
                        throw std::runtime_error("the project file " + renamed.front() + " could not be written.");
                    // Runs before the path is returned, so the dialog that opens the project
                    // afterwards reads the adjusted publish path.
                    ConfineUnzippedPublish(renamed.front());
                    return {true, renamed.front()};
                }
            }
        }
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("An exception prevented the project from unzipping correctly:\n") +
                                     e.what(),
                                 MB_OK | MB_ICONERROR);
    } catch (...) {
        Gui::Prompts::MessageBox("An unexpected exception prevented the project from being unzipped.",
                                 MB_OK | MB_ICONERROR);
    }
    // The folder was the user's and empty: what the unzip put there goes, the folder stays.
    if (!destination.empty() && Paths::DirExists(destination)) {
        std::vector<Os::FolderEntry> entries;
        if (Os::ListFolder(destination, entries))
            for (const auto& entry : entries)
                Os::RemoveTree(Paths::Combine({destination, entry.name}));
    }
    // Reached after a cancelled choice, a failed extraction, an archive without a project or an
    // exception. The failures have shown their own box, so the result is the silent "prompt".
    return {false, "prompt"};
}

// Looks at where the unzipped project publishes to. An empty setting, or one that resolves to a
// place inside the project folder, is left untouched; otherwise it is replaced by a path in the
// project folder and the user is told.
void CVarnholdGenerator::ConfineUnzippedPublish(const std::string& projectFile)
{
    const std::string folder = Paths::GetDirectory(projectFile);
    const std::string stored = Ini::ReadString(projectFile, "REF", "publish", "");
    if (stored.empty())
        return;
    const std::string resolved = ResolveRefPath(stored, folder);
    if (LiesInside(resolved, folder))
        return;
    const std::string reset = "*PRJ*/" + Paths::GetFileTitle(projectFile) + ".nes";
    Ini::WriteString(projectFile, "REF", "publish", reset);
    Gui::Prompts::MessageBox("The unzipped project published to '" + stored +
                                 "', outside its folder; it now publishes to '" + ResolveRefPath(reset, folder) + "'.",
                             MB_OK | MB_ICONWARNING);
}

// For a missing file it offers to drop the entry from the recent list. Whatever the answer, the
// result is then false with empty text, so ProcessAction returns to the prompt without another
// message.
pair_result<std::string> CVarnholdGenerator::OpenRecent(const std::string& path)
{
    std::string project;
    if (Paths::FileExists(path)) {
        project = path;
    } else if (Gui::Prompts::MessageBox("The following file does not exist:\n" + path +
                                            "\n\nDo you want to remove the reference from the Recent Files list?",
                                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (m_pSettings)
            m_pSettings->RemoveMru(path);
    }
    // An empty project means the first check failed. The file is checked once more just before its
    // path is handed on.
    const bool exists = !project.empty() && Paths::FileExists(project);
    return {exists, exists ? project : std::string()};
}
