/*
 * Carries the enemy options between the settings file and the dialog's controls. OnInitDialog
 * fills the controls from one settings object and OnOK writes them back through another, so
 * between the two calls the controls alone hold the user's edits.
 */
#include "ui/EnemyEditorSettingsDlg.h"

#include "ui/EnemyEditorSettings.h"

#include "platform/ui/edit.h"
#include "res/resource_settings.h"

CEnemyEditorSettingsDlg::CEnemyEditorSettingsDlg(QWidget* parent) : EditorSettingsDialog(IDD_ENEMY_SETTINGS, parent) {}

bool CEnemyEditorSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    if (InitAborted())
        return true;
    m_byte15Label.Attach(*this, IDC_PROJSET_STATIC_BYTE15VAL);
    m_asFlags.Attach(*this, IDC_PROJSET_CHECK_ENEMYBYTE15);
    m_viewUsage.Attach(*this, IDC_ENEMSET_CHK_VIEWUSAGE);
    EnemyEditorSettings settings(m_proj);
    // Without a project Read changes nothing, and the controls then show the settings object's
    // initial values.
    settings.Read();
    SetChecked(IDC_PROJSET_CHECK_ENEMYBYTE15, settings.Byte15AsFlags);
    Get<Gui::Edit>(IDC_PROJSET_EDIT_BYTE15VAL).SetText(settings.Byte15Name);
    SetChecked(IDC_ENEMSET_CHK_VIEWUSAGE, settings.ViewUsage);
    return true;
}

void CEnemyEditorSettingsDlg::OnOK()
{
    std::string name;
    // A refused name returns here, before anything is written.
    if (!RequireText(IDC_PROJSET_EDIT_BYTE15VAL, "Enemy byte 15 must have an in-editor name.", name))
        return;
    EnemyEditorSettings settings(m_proj);
    settings.Read();
    settings.Byte15AsFlags = IsChecked(IDC_PROJSET_CHECK_ENEMYBYTE15);
    settings.Byte15Name = name;
    settings.ViewUsage = IsChecked(IDC_ENEMSET_CHK_VIEWUSAGE);
    FinishWrite(settings.Write());
}
