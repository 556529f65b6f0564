/*
 * Edits the classes editor's options through seven check boxes. LoadValues and StoreValues each
 * build a short-lived ClassesEditorSettings, so the check boxes hold the user's choices until OnOK
 * stores them.
 */
#include "ui/ClassesEditorSettingsDlg.h"

#include "ui/ClassesEditorSettings.h"

#include "platform/ui/prompts.h"
#include "res/resource_settings.h"
#include "res/shared_resids.h"

CClassesEditorSettingsDlg::CClassesEditorSettingsDlg(QWidget* parent)
    : EditorSettingsDialog(IDD_CLASSES_SETTINGS, parent)
{}

bool CClassesEditorSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    if (InitAborted())
        return true;
    // Attaching by offset needs the five MP check boxes to have consecutive resource ids,
    // beginning with IDC_PROJSET_CHECK_NOHOLDMP1.
    for (int i = 0; i < 5; ++i)
        m_mpChecks[i].Attach(*this, IDC_PROJSET_CHECK_NOHOLDMP1 + i);
    LoadValues();
    return true;
}

void CClassesEditorSettingsDlg::LoadValues()
{
    ClassesEditorSettings settings(m_proj);
    settings.Read();
    SetChecked(IDC_PROJSET_CHECK_NOHOLDMP1, settings.IgnoreHoldMP1);
    SetChecked(IDC_PROJSET_CHECK_NOHOLDMP2, settings.IgnoreHoldMP2);
    SetChecked(IDC_PROJSET_CHECK_NOCAPMP1, settings.IgnoreCapMP1);
    SetChecked(IDC_PROJSET_CHECK_NOCAPMP2, settings.IgnoreCapMP2);
    SetChecked(IDC_PROJSET_CHECK_NOMPRANGE, settings.IgnoreMPRange);
    SetChecked(IDC_CHECK1, settings.IgnoreBBMA1);
    SetChecked(IDC_CHECK2, settings.IgnoreBBMA2);
}

bool CClassesEditorSettingsDlg::StoreValues()
{
    ClassesEditorSettings settings(m_proj);
    // The seven assignments below replace whatever this reads; it would matter for a field of the
    // record that has no check box here.
    settings.Read();
    settings.IgnoreHoldMP1 = IsChecked(IDC_PROJSET_CHECK_NOHOLDMP1);
    settings.IgnoreHoldMP2 = IsChecked(IDC_PROJSET_CHECK_NOHOLDMP2);
    settings.IgnoreCapMP1 = IsChecked(IDC_PROJSET_CHECK_NOCAPMP1);
    settings.IgnoreCapMP2 = IsChecked(IDC_PROJSET_CHECK_NOCAPMP2);
    settings.IgnoreMPRange = IsChecked(IDC_PROJSET_CHECK_NOMPRANGE);
    settings.IgnoreBBMA1 = IsChecked(IDC_CHECK1);
    settings.IgnoreBBMA2 = IsChecked(IDC_CHECK2);
    return settings.Write();
}

void CClassesEditorSettingsDlg::OnOK()
{
    // Any answer but OK returns before StoreValues and FinishWrite, so nothing is written. An
    // empty confirmation skips the question.
    if (!m_confirmation.empty() &&
        Gui::Prompts::MessageBox(m_confirmation, MB_OKCANCEL | MB_ICONQUESTION, {}, Window()) != IDOK)
        return;
    FinishWrite(StoreValues());
}
