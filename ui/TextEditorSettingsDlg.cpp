#include "ui/TextEditorSettingsDlg.h"

#include "ui/TextEditorSettings.h"

#include "core/ini_functions.h"
#include "platform/ui/button.h"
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
    SetChecked(IDC_TEXTSTGS_INGAME, settings.ShowActualText);
    Get<Gui::Button>(IDC_TEXTSTGS_INGAME).Widget()->update();
    return true;
}

void CTextEditorSettingsDlg::OnOK()
{
    FinishWrite(Ini::WriteBool(m_proj->EditorSettingsPath, "TEXT", "ShowActualText", IsChecked(IDC_TEXTSTGS_INGAME)));
}
