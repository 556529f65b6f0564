#pragma once

#include "platform/ui/prompt_backend.h"

#include <QString>

#include <memory>

#include <string_view>

class QFileDialog;

namespace Gui {

// Prompts as real Qt dialogs.
class QtPrompts : public PromptBackend {
public:
    int MessageBox(const MessageBoxRequest& request, QWidget* parent) override;
    PathAnswer File(const FileRequest& request, QWidget* parent) override;
    PathAnswer Folder(const FolderRequest& request, QWidget* parent) override;
    ColourAnswer Colour(const ColourRequest& request, QWidget* parent) override;
    int PopupMenu(const MenuRequest& request, QWidget* parent) override;

    // "Text files|*.txt;*.log|All files (*.*)|*.*||" as Qt name filters joined by ";;", each the
    // label the user reads and then the patterns in Qt's form: "Text files (*.txt *.log) (*.txt *.log);;
    // All files (*.*) (*)". A description that names its patterns already is its own label, so they
    // show once; "*.*" becomes "*", which also matches names without a dot.
    static QString NameFilters(std::string_view filter);
    // The file dialog of a request, not yet shown; its list of types shows the labels alone.
    static std::unique_ptr<QFileDialog> FileDialog(const FileRequest& request, QWidget* parent);
};

} // namespace Gui
