#pragma once
// The waiting window: one status text over a long operation, such as creating a project. It has
// no bar, so ranges and steps change nothing. Code in the program can also hand it a text with
// the registered message RWM_TOLVANE_SHOWWAITMESSAGE, whose lParam points to the zero-terminated
// text (read while the message is handled; a null pointer is ignored).
#include "platform/ui/dialog.h"
#include "project/IProgress.h"
#include "ui/ProgressRepaint.h"

#include <cstdint>

// The number of the registered message, the same for the whole process.
extern const unsigned RWM_TOLVANE_SHOWWAITMESSAGE;

class CWaitingDlg : public Gui::Dialog, public IProgress {
public:
    // The window is not created yet. Tests pass their own resources.
    explicit CWaitingDlg(const Gui::ResourceInstance* resources = nullptr);

    // Creates the window without a parent when it does not exist yet, centres it on the desktop
    // and shows it. Throws Ui::ui_exception when the window cannot be created.
    void Init();

    void AddRange(int) override {}
    void StepProgress() override {}
    void SetStatus(const char* text) override;

    // The registered message's handler: shows the text lParam points to; answers 0.
    std::intptr_t OnShowWaitMessage(std::uintptr_t wParam, std::intptr_t lParam);

private:
    ProgressRepaint paint_;
};
