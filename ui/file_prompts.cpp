/*
 * Wraps the file and folder dialogs in one function per purpose. The file prompts build their
 * request in Ask and hand its answer to Mapped or PathOrEmpty: the first keeps a cancel apart from
 * an error, the second gives an empty string for both. PromptForOpenFilename also serves the DLL
 * and project prompts, and PromptForFolder picks one of two folder dialogs by the application's
 * setting.
 */
#include "ui/file_prompts.h"

#include "core/path_functions.h"
#include "project/asmdll_compatibility.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"

#include "platform/ui/prompts.h"

namespace {

// The value of Windows' MAX_PATH; Cut trims to it.
constexpr std::size_t kMaxPath = 260;

Gui::PathAnswer Ask(QWidget* parent, bool save, const std::string& filter, const std::string& title,
                    const std::string& defaultExtension, const std::string& initialPath, unsigned flags)
{
    Gui::FileRequest request;
    request.save = save;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialPath = initialPath;
    request.flags = flags;
    return Gui::Prompts::File(request, parent);
}

// Callers tell the outcomes apart by flag and text: success carries the path, a cancel an empty
// string, an error its message.
pair_result<std::string> Mapped(const Gui::PathAnswer& answer, const char* error)
{
    if (answer.result == IDOK)
        return {true, answer.path};
    if (answer.result == IDCANCEL)
        return {false, ""};
    return {false, error};
}

std::string PathOrEmpty(const Gui::PathAnswer& answer)
{
    return answer.result == IDOK ? answer.path : std::string();
}

std::string Cut(const std::string& path)
{
    // A path of 300 characters keeps its first 260; shorter ones, empty included, come back
    // unchanged.
    return path.substr(0, kMaxPath);
}

} // namespace

pair_result<std::string> PromptForOpenFilename(QWidget* parent, const std::string& filter, const std::string& title,
                                               const std::string& initialPath)
{
    // A file is preselected, a folder is where the dialog opens; anything else is the system's choice.
    std::string initial;
    if (Paths::FileExists(initialPath))
        initial = Cut(initialPath);
    else if (Paths::DirExists(initialPath))
        initial = initialPath;
    return Mapped(Ask(parent, false, filter, title, {}, initial, kOpenFlags),
                  "An error occurred while attempting to prompt for an open filename.");
}

pair_result<std::string> PromptForSaveFilename(QWidget* parent, const std::string& filter, const std::string& title,
                                               const std::string& initialFile)
{
    // The initial file is not looked up first, since a file to save need not exist yet.
    return Mapped(Ask(parent, true, filter, title, {}, Cut(initialFile), kSaveFlags),
                  "An error occurred while attempting to prompt for a save filename.");
}

std::string PromptForCloneProjectPath(QWidget* parent, bool isRomProject)
{
    // Filter and extension both follow isRomProject and must stay paired, so the added extension
    // fits the listed type.
    return PathOrEmpty(Ask(parent, true, isRomProject ? FilePrompts::kRomProjectFilter : FilePrompts::kAsmProjectFilter,
                           "Clone Project As", isRomProject ? "do1rom" : "do1asm", {}, kSaveAsFlags));
}

std::string PromptForSaveAs(QWidget* parent, const std::string& defaultExtension, const std::string& filter,
                            const std::string& initialFile)
{
    return PathOrEmpty(Ask(parent, true, filter, {}, defaultExtension, Cut(initialFile), kSaveAsFlags));
}

std::string PromptForNesExe(QWidget* parent, const std::string& initialFile)
{
    return PathOrEmpty(Ask(parent, false, FilePrompts::kExecutableFilter, {}, {}, Cut(initialFile), kOpenFlags));
}

std::string PromptForOverworldMapExport(QWidget* parent)
{
    // OFN_NOCHANGEDIR asks that the process's current directory stay where it was, whatever folder
    // the user browses to, so relative paths keep their meaning.
    return PathOrEmpty(Ask(parent, true, FilePrompts::kOverworldMapFilter, {}, "owm", FilePrompts::kOverworldMapName,
                           OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT));
}

std::string PromptForOverworldMapImport(QWidget* parent)
{
    // Starts from the same name and extension as the export, so a map saved under the suggested
    // name is easily found.
    return PathOrEmpty(Ask(parent, false, FilePrompts::kOverworldMapFilter, {}, "owm", FilePrompts::kOverworldMapName,
                           OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT));
}

pair_result<std::string> PromptForAsmDll(QWidget* parent, const std::string& initialPath,
                                         const std::function<bool(const std::string&)>& isAsmDll)
{
    pair_result<std::string> result =
        PromptForOpenFilename(parent, FilePrompts::kLibraryFilter, "Locate Tolvane assembly DLL", initialPath);
    // A cancel or error passes through untouched, so the DLL check runs only on a path the user
    // chose.
    if (!result.first)
        return result;
    // An empty isAsmDll falls back to IsAsmDll; calling an empty std::function would throw.
    if (isAsmDll ? isAsmDll(result.second) : IsAsmDll(result.second))
        return result;
    return {false, "The selected file is not an DO1 Assembly DLL."};
}

pair_result<std::string> PromptForProject(QWidget* parent, const std::string& title)
{
    return PromptForOpenFilename(parent, FilePrompts::kProjectFilter, title, {});
}

std::string BrowseForFolderShell(QWidget* parent, const std::string& title, const std::string& initialFolder)
{
    Gui::FolderRequest request;
    request.title = title.empty() ? "Select a folder." : title;
    request.initialFolder = initialFolder;
    request.fileDialogStyle = false;
    return PathOrEmpty(Gui::Prompts::Folder(request, parent));
}

pair_result<std::string> BrowseForFolderByFileDialog(QWidget* parent, const std::string& title,
                                                     const std::string& initialFolder)
{
    Gui::FolderRequest request;
    request.title = title;
    // A start folder that does not exist is replaced with an empty string rather than handed to
    // the dialog.
    request.initialFolder = Paths::DirExists(initialFolder) ? initialFolder : std::string();
    request.fileDialogStyle = true;
    const Gui::PathAnswer answer = Gui::Prompts::Folder(request, parent);
    // This style's answer is reduced to its directory part, so a file path in it yields its
    // folder.
    if (answer.result == IDOK)
        return {true, Paths::GetDirectory(answer.path)};
    if (answer.result == IDCANCEL)
        return {false, ""};
    return {false, "An error occurred while attempting to prompt for an open filename."};
}

pair_result<std::string> PromptForFolder(QWidget* parent, const std::string& title, const std::string& initialFolder)
{
    bool byFileDialog = true; // the setting's default when there is no application
    if (CFFBaseApp* app = CFFBaseApp::Current()) {
        const AppSettings settings = app->Settings();
        byFileDialog = settings.UseFileDialogToBrowseFolders;
    }
    if (byFileDialog)
        return BrowseForFolderByFileDialog(parent, title, initialFolder);
    const std::string folder = BrowseForFolderShell(parent, title, initialFolder);
    // An empty folder, from a cancel or a failure, gives true with an empty path, so callers must
    // test the path as well. A non-empty folder that does not exist gives false with that path,
    // not a message.
    return {folder.empty() || Paths::DirExists(folder), folder};
}
