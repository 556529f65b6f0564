/*
 * Shows the option as a CStrikeCheck and, on OK, writes its state straight to the key that
 * TextEditorSettings reads.
 */
#include "ui/TextEditorSettingsDlg.h"

#include "ui/TextEditorSettings.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"
#include "res/resource_settings.h"

#include <QWidget>

CTextEditorSettingsDlg::CTextEditorSettingsDlg(QWidget* parent) : EditorSettingsDialog(IDD_TEXT_SETTINGS, parent) {}

bool CTextEditorSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    if (InitAborted())
        return true;
    TextEditorSettings settings(m_proj);
    settings.Read();
    // Attach comes first: before it, SetCheck only stores the state in the object, which a system
    // check box does not consult.
    m_inGame.Attach(*this, IDC_TEXTSTGS_INGAME);
    m_inGame.SetCheck(settings.ShowActualText ? BST_CHECKED : BST_UNCHECKED);
    m_inGame.Widget()->update();
    return true;
}

void CTextEditorSettingsDlg::OnOK()
{
    FinishWrite(
        Ini::WriteBool(m_proj->EditorSettingsPath, "TEXT", "ShowActualText", m_inGame.GetCheck() == BST_CHECKED));
}
