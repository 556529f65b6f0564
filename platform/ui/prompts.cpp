/*
 * Routes each prompt to one process-wide backend: the installed one, or the Qt dialogs while none
 * is installed. The free functions resolve the owner window first, so a backend receives that
 * result, possibly nullptr, and not the caller's parent. A replaced backend is handed back, which
 * lets the installer restore it later.
 */
#include "platform/ui/prompts.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_prompts.h"

#include <QApplication>
#include <QWidget>

namespace Gui::Prompts {

namespace {

QtPrompts& QtBackend()
{
    static QtPrompts backend;
    return backend;
}

PromptBackend*& Current()
{
    static PromptBackend* current = nullptr;
    return current;
}

PromptBackend& Backend()
{
    return Current() ? *Current() : QtBackend();
}

} // namespace

QWidget* OwnerOf(QWidget* parent)
{
    // Climbs from window to owning window, passing over hidden or minimized ones, and gives up at
    // a window without a parent widget.
    for (QWidget* w = parent ? parent->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible() && !w->isMinimized())
            return w;
    if (QWidget* active = Dialog::ActiveModalWindow())
        return active;
    // A modal widget that exists but is hidden gives way to the active window, which must itself
    // be visible to be used.
    QWidget* active = QApplication::activeModalWidget();
    if (!active || !active->isVisible())
        active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

PromptBackend* SetBackend(PromptBackend* backend)
{
    PromptBackend* old = Current();
    Current() = backend;
    return old;
}

int MessageBox(std::string_view text, unsigned flags, std::string_view caption, QWidget* parent)
{
    MessageBoxRequest r{std::string(text), std::string(caption.empty() ? kProgramName : caption), flags};
    return Backend().MessageBox(r, OwnerOf(parent));
}

PathAnswer File(const FileRequest& request, QWidget* parent)
{
    return Backend().File(request, OwnerOf(parent));
}

PathAnswer Folder(const FolderRequest& request, QWidget* parent)
{
    return Backend().Folder(request, OwnerOf(parent));
}

ColourAnswer Colour(const ColourRequest& request, QWidget* parent)
{
    return Backend().Colour(request, OwnerOf(parent));
}

int PopupMenu(const MenuRequest& request, QWidget* parent)
{
    return Backend().PopupMenu(request, OwnerOf(parent));
}

} // namespace Gui::Prompts
