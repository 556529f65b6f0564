#pragma once

#include "platform/ui/win_codes.h"

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace Gui {

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned flags = MB_OK; // MB_* buttons, icon and default button
};

// A file prompt. The filter is written "description|pattern;pattern|...||".
struct FileRequest {
    bool save = false;
    std::string title;
    std::string filter;
    std::string defaultExtension; // appended (after a dot) to a chosen name that has no extension
    std::string initialPath;      // a file name, or a folder to start in
    unsigned flags = 0;
};

struct FolderRequest {
    std::string title;
    std::string initialFolder;
    bool fileDialogStyle = false; // the file dialog's folder mode rather than the folder browser
};

struct ColourRequest {
    std::uint32_t initial = 0; // COLORREF
};

struct PathAnswer {
    int result = IDCANCEL; // IDOK with a path, or IDCANCEL
    std::string path;
};

struct ColourAnswer {
    int result = IDCANCEL;
    std::uint32_t colour = 0; // COLORREF
};

// A pop-up menu at a screen point; the answer is the chosen item's id, or 0 when none was chosen.
struct MenuItem {
    int id = 0;
    std::string text; // empty: a separator
    bool checked = false;
    bool enabled = true;
};
struct MenuRequest {
    std::vector<MenuItem> items;
    QPoint screenPoint;
};

// Where prompts go: real Qt dialogs, or a queue of answers in tests.
class PromptBackend {
public:
    virtual ~PromptBackend() = default;
    virtual int MessageBox(const MessageBoxRequest& request, QWidget* parent) = 0;
    virtual PathAnswer File(const FileRequest& request, QWidget* parent) = 0;
    virtual PathAnswer Folder(const FolderRequest& request, QWidget* parent) = 0;
    virtual ColourAnswer Colour(const ColourRequest& request, QWidget* parent) = 0;
    virtual int PopupMenu(const MenuRequest& request, QWidget* parent) = 0;
};

} // namespace Gui
