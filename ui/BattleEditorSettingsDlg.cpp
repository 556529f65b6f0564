/*
 * Shows the battle editor's option as a check box: OnInitDialog fills it from a fresh read of the
 * file, and OnOK writes its state straight back and hands the result to FinishWrite.
 */
#include "ui/BattleEditorSettingsDlg.h"

#include "ui/BattleEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"
#include "res/resource_settings.h"

CBattleEditorSettingsDlg::CBattleEditorSettingsDlg(QWidget* parent) : EditorSettingsDialog(IDD_BATTLE_SETTINGS, parent)
{}

bool CBattleEditorSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    // After an aborted base initialisation no control is attached or filled.
    if (InitAborted())
        return true;
    m_viewUsage.Attach(*this, IDC_BATTLESTGS_CHECK_VIEWUSAGE);
    BattleEditorSettings settings(m_proj);
    settings.Read();
    SetChecked(IDC_BATTLESTGS_CHECK_VIEWUSAGE, settings.ViewUsage);
    return true;
}

void CBattleEditorSettingsDlg::OnOK()
{
    FinishWrite(
        Ini::WriteBool(m_proj->EditorSettingsPath, "BATTLE", "ViewUsage", IsChecked(IDC_BATTLESTGS_CHECK_VIEWUSAGE)));
}
