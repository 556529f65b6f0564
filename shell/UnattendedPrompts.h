#pragma once

#include "platform/ui/prompt_backend.h"

// Prompts of a run that nobody can answer (the offscreen platform): each is written to standard
// output and answered as if the user had declined it: OK where OK is the only button, otherwise
// Cancel, No or Abort; file, folder and colour prompts and pop-up menus are cancelled.
class UnattendedPrompts : public Gui::PromptBackend {
public:
    UnattendedPrompts();
    ~UnattendedPrompts() override;
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;
    // Whether such a backend exists: its declines are nobody's answers, which are not to be kept.
    static bool Active();

    int MessageBox(const Gui::MessageBoxRequest& request, QWidget* parent) override;
    Gui::PathAnswer File(const Gui::FileRequest& request, QWidget* parent) override;
    Gui::PathAnswer Folder(const Gui::FolderRequest& request, QWidget* parent) override;
    Gui::ColourAnswer Colour(const Gui::ColourRequest& request, QWidget* parent) override;
    int PopupMenu(const Gui::MenuRequest& request, QWidget* parent) override;

    // The answer given to a message box with these flags.
    static int DeclineAnswer(unsigned flags);
};
