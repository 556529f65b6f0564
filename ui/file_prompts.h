#pragma once
// Every place where the user picks a file or a folder goes through these prompts, which give the
// program's filters, flags and starting places and say uniformly how a cancel comes back.
// Filters are written "description|pattern;pattern|...||".
#include "core/pair_result.h"

#include <functional>
#include <string>

class QWidget;

// The file-dialog flags the prompts ask for (recorded with each request).
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_NOCHANGEDIR = 0x8;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_DONTADDTORECENT = 0x2000000;
inline constexpr unsigned kOpenFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT;
inline constexpr unsigned kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
inline constexpr unsigned kSaveAsFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

namespace FilePrompts {
inline constexpr const char* kRomProjectFilter = "DO1 ROM Projects (*.do1rom)|*.do1rom||";
inline constexpr const char* kAsmProjectFilter = "DO1 Assembly Projects (*.do1asm)|*.do1asm||";
// Emulators here are executables of any name.
inline constexpr const char* kExecutableFilter = "NES Executable (*)|*||";
inline constexpr const char* kLibraryFilter = "Tolvane Assembly parsing DLL (tidewell*.so)|tidewell*.so||";
inline constexpr const char* kProjectFilter = "DO1 Projects (*.do1rom;*.do1asm)|*.do1rom;*.do1asm|"
                                              "DO1 ROM Projects (*.do1rom)|*.do1rom|"
                                              "DO1 Assembly Projects (*.do1asm)|*.do1asm||";
inline constexpr const char* kOverworldMapFilter = "Varnhold Overworld Map (*.owm)|*.owm|All Files (*.*)|*.*||";
inline constexpr const char* kOverworldMapName = "Overworld Map.owm";
} // namespace FilePrompts

// Open and save prompts: OK gives (true, path), Cancel (false, ""), anything else a message.
pair_result<std::string> PromptForOpenFilename(QWidget* parent, const std::string& filter, const std::string& title,
                                               const std::string& initialPath);
pair_result<std::string> PromptForSaveFilename(QWidget* parent, const std::string& filter, const std::string& title,
                                               const std::string& initialFile);

// These give the chosen path, or the empty text.
std::string PromptForCloneProjectPath(QWidget* parent, bool isRomProject);
std::string PromptForSaveAs(QWidget* parent, const std::string& defaultExtension, const std::string& filter,
                            const std::string& initialFile);
std::string PromptForNesExe(QWidget* parent, const std::string& initialFile);
// The overworld map dump ("Overworld Map.owm", extension "owm" added to a bare name).
std::string PromptForOverworldMapExport(QWidget* parent);
std::string PromptForOverworldMapImport(QWidget* parent);

// The assembly source library: the chosen file must pass the library check (by default IsAsmDll,
// which loads a library outside the program folder only after the user confirmed it).
pair_result<std::string> PromptForAsmDll(QWidget* parent, const std::string& initialPath,
                                         const std::function<bool(const std::string&)>& isAsmDll = {});
pair_result<std::string> PromptForProject(QWidget* parent, const std::string& title);

// The folder browser: the chosen folder, or the empty text. An empty title gives "Select a folder.".
std::string BrowseForFolderShell(QWidget* parent, const std::string& title, const std::string& initialFolder);
// The file dialog in folder mode: (true, folder), (false, "") on Cancel, or a message.
pair_result<std::string> BrowseForFolderByFileDialog(QWidget* parent, const std::string& title,
                                                     const std::string& initialFolder);
// One of the two, as the setting UseFileDialogToBrowseFolders says. With the folder browser a
// cancel gives (true, ""): callers test the text as well as the flag.
pair_result<std::string> PromptForFolder(QWidget* parent, const std::string& title, const std::string& initialFolder);
