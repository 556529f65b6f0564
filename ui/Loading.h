#pragma once
// The loading window: a progress bar and a status line over a long operation, such as loading a
// project. It is modeless and is shown from Init until the object goes; the operation that it
// accompanies holds the thread, so the window repaints itself at each new status or step.
#include "platform/ui/dialog.h"
#include "project/IProgress.h"
#include "ui/ProgressRepaint.h"

class CLoading : public Gui::Dialog, public IProgress {
public:
    // The window is not created yet. Tests pass their own resources.
    explicit CLoading(const Gui::ResourceInstance* resources = nullptr);

    // Creates the window over the parent when it does not exist yet, then gives it the program's
    // icons, centres it on the parent, sets the bar to 0..6 in steps of 1 and shows it. Throws
    // Ui::ui_exception when the window cannot be created.
    void Init(QWidget* parent);

    void AddRange(int count) override;
    void SetStatus(const char* text) override;
    void StepProgress() override;

private:
    ProgressRepaint paint_;
};
