/*
 * Fills an edit with the stored name and, on OK, writes it back directly, so the section and key
 * here must match those MagicEditorSettings reads.
 */
#include "ui/MagicEditorSettingsDlg.h"

#include "ui/MagicEditorSettings.h"

#include "core/ini_functions.h"
#include "platform/ui/edit.h"
#include "project/VarnholdProject.h"
#include "res/resource_settings.h"

CMagicEditorSettingsDlg::CMagicEditorSettingsDlg(QWidget* parent) : EditorSettingsDialog(IDD_MAGIC_SETTINGS, parent) {}

bool CMagicEditorSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    if (InitAborted())
        return true;
    MagicEditorSettings settings(m_proj);
    settings.Read();
    Get<Gui::Edit>(IDC_PROJSET_EDIT_MAGICBYTE7).SetText(settings.Byte7Name);
    return true;
}

void CMagicEditorSettingsDlg::OnOK()
{
    std::string name;
    // A refused text ends OK here, before anything is written to the file.
    if (!RequireText(IDC_PROJSET_EDIT_MAGICBYTE7, "Magic byte 7 must have an in-editor name.", name))
        return;
    FinishWrite(Ini::WriteString(m_proj->EditorSettingsPath, "MAGIC", "Byte7Name", name));
}
