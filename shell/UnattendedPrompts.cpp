/*
 * Answers prompts without a user: each call writes a line to standard output and returns a
 * declining answer at once. While such an object lives Active is true, which lets callers tell
 * these answers from a person's.
 */
#include "shell/UnattendedPrompts.h"

#include <iostream>

namespace {
// A count rather than a flag, so that ending one of two backends leaves Active true.
int g_instances = 0;
} // namespace

UnattendedPrompts::UnattendedPrompts()
{
    ++g_instances;
}

UnattendedPrompts::~UnattendedPrompts()
{
    --g_instances;
}

bool UnattendedPrompts::Active()
{
    return g_instances > 0;
}

int UnattendedPrompts::DeclineAnswer(unsigned flags)
{
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is looked up as
    // MB_YESNO and gives IDNO.
    switch (flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

int UnattendedPrompts::MessageBox(const Gui::MessageBoxRequest& request, QWidget* parent)
{
    (void)parent;
    std::cout << "Message box: " << request.text << std::endl;
    return DeclineAnswer(request.flags);
}

Gui::PathAnswer UnattendedPrompts::File(const Gui::FileRequest& request, QWidget* parent)
{
    (void)parent;
    std::cout << "File prompt cancelled: " << request.title << std::endl;
    return {IDCANCEL, {}};
}

Gui::PathAnswer UnattendedPrompts::Folder(const Gui::FolderRequest& request, QWidget* parent)
{
    (void)parent;
    std::cout << "Folder prompt cancelled: " << request.title << std::endl;
    return {IDCANCEL, {}};
}

Gui::ColourAnswer UnattendedPrompts::Colour(const Gui::ColourRequest& request, QWidget* parent)
{
    (void)parent;
    std::cout << "Colour prompt cancelled" << std::endl;
    return {IDCANCEL, request.initial};
}

int UnattendedPrompts::PopupMenu(const Gui::MenuRequest& request, QWidget* parent)
{
    (void)request;
    (void)parent;
    std::cout << "Pop-up menu dismissed" << std::endl;
    return 0;
}
