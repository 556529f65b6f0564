#pragma once

#include "platform/ui/prompt_backend.h"

#include <QString>

#include <string_view>

namespace Gui {

// Prompts as real Qt dialogs.
class QtPrompts : public PromptBackend {
public:
    int MessageBox(const MessageBoxRequest& request, QWidget* parent) override;
    PathAnswer File(const FileRequest& request, QWidget* parent) override;
    PathAnswer Folder(const FolderRequest& request, QWidget* parent) override;
    ColourAnswer Colour(const ColourRequest& request, QWidget* parent) override;
    int PopupMenu(const MenuRequest& request, QWidget* parent) override;

    // "Text files|*.txt;*.log|All files|*.*||" as Qt name filters joined by ";;":
    // "Text files (*.txt *.log);;All files (*)". "*.*" becomes "*", which also matches names without a dot.
    static QString NameFilters(std::string_view filter);
};

} // namespace Gui
