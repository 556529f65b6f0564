#pragma once

#include "platform/ui/prompt_backend.h"

#include <string_view>

// Message boxes and the file, folder and colour prompts: every one the program shows goes
// through here, so tests can answer them from a queue (QueuedPrompts). Each appears over the
// window it belongs to (OwnerOf), never at a corner of the screen.
namespace Gui::Prompts {

// The window a prompt is shown over: the parent's window while it is on the screen, else the
// nearest shown window it belongs to (a dialog still starting lies over its owner), else the
// innermost dialog running modally, else the active window; nullptr when nothing is shown.
QWidget* OwnerOf(QWidget* parent);

// Returns IDOK, IDCANCEL, IDYES or IDNO. An empty caption stands for the program's name.
int MessageBox(std::string_view text, unsigned flags = MB_OK, std::string_view caption = {}, QWidget* parent = nullptr);
PathAnswer File(const FileRequest& request, QWidget* parent = nullptr);
PathAnswer Folder(const FolderRequest& request, QWidget* parent = nullptr);
ColourAnswer Colour(const ColourRequest& request, QWidget* parent = nullptr);
// The chosen item's id, or 0.
int PopupMenu(const MenuRequest& request, QWidget* parent = nullptr);

// Installs a backend (nullptr: the Qt dialogs) and returns the one it replaces.
PromptBackend* SetBackend(PromptBackend* backend);

// The caption of message boxes that name none.
inline constexpr std::string_view kProgramName = "Tolvane";

} // namespace Gui::Prompts
