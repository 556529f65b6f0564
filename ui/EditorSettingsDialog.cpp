/*
 * Shared base behaviour for settings dialogs: it refuses to start without a project, wraps check
 * boxes and required text fields, and turns a write result into closing or an error message.
 */
#include "ui/EditorSettingsDialog.h"

#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"

EditorSettingsDialog::EditorSettingsDialog(int templateId, QWidget* parent) : CFFBaseDlg(templateId, parent) {}

bool EditorSettingsDialog::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    if (!m_proj)
        return AbortInit(std::string(RuntimeClassName()) + " cannot launch without access to the project.");
    return true;
}

bool EditorSettingsDialog::IsChecked(int id)
{
    // Any state other than BST_CHECKED, an indeterminate one included, reads as false.
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

void EditorSettingsDialog::SetChecked(int id, bool checked)
{
    Get<Gui::Button>(id).SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

bool EditorSettingsDialog::RequireText(int editId, const char* message, std::string& text)
{
    Gui::Edit edit = Get<Gui::Edit>(editId);
    // The caller's string is replaced even when the check fails, and is then empty.
    text = edit.GetText();
    if (!text.empty())
        return true;
    Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, Window());
    edit.SetSel(0, -1);
    edit.SetFocus();
    return false;
}

void EditorSettingsDialog::FinishWrite(bool written)
{
    // After a failure the controls keep their contents, so the user can try again.
    if (written)
        EndDialog(IDOK);
    else
        Gui::Prompts::MessageBox(kWriteFailure, MB_OK | MB_ICONERROR, {}, Window());
}
