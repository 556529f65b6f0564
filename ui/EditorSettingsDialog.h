#pragma once

#include "ui/FFBaseDlg.h"

#include <string>

class CVarnholdProject;

// What the editor-settings dialogs share: the project whose editor-settings file they edit (set
// by the opener; without one the dialog ends at start with IDABORT), check boxes read and set as
// booleans, the check of a name that must not be empty, and the report of a failed write.
class EditorSettingsDialog : public CFFBaseDlg {
public:
    EditorSettingsDialog(int templateId, QWidget* parent);

    const char* RuntimeClassName() const override { return "EditorSettingsDialog"; }
    bool OnInitDialog() override;

    CVarnholdProject* m_proj = nullptr; // borrowed from the opener

    static constexpr const char* kWriteFailure = "Unable to write the editor settings due to an unexpected error.";

protected:
    bool IsChecked(int id);
    void SetChecked(int id, bool checked);
    // The edit's text; when it is empty, shows the message, selects the whole text, gives the
    // edit the focus and answers false.
    bool RequireText(int editId, const char* message, std::string& text);
    // The outcome of a write: true closes with IDOK, false shows the write failure and keeps the
    // dialog open.
    void FinishWrite(bool written);
};
