#include "platform/ui/prompts.h"

#include "platform/ui/qt_prompts.h"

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

PromptBackend* SetBackend(PromptBackend* backend)
{
    PromptBackend* old = Current();
    Current() = backend;
    return old;
}

int MessageBox(std::string_view text, unsigned flags, std::string_view caption, QWidget* parent)
{
    MessageBoxRequest r{std::string(text), std::string(caption.empty() ? kProgramName : caption), flags};
    return Backend().MessageBox(r, parent);
}

PathAnswer File(const FileRequest& request, QWidget* parent)
{
    return Backend().File(request, parent);
}

PathAnswer Folder(const FolderRequest& request, QWidget* parent)
{
    return Backend().Folder(request, parent);
}

ColourAnswer Colour(const ColourRequest& request, QWidget* parent)
{
    return Backend().Colour(request, parent);
}

int PopupMenu(const MenuRequest& request, QWidget* parent)
{
    return Backend().PopupMenu(request, parent);
}

} // namespace Gui::Prompts
