/*
 * Lets the user edit the sprite-dialogue options through a SpriteDialogueSettings object made
 * afresh in each method. Initialisation copies the file's values to the controls and OK copies the
 * controls to the file, so a new option needs a line in both directions.
 */
#include "ui/SpriteDialogueSettingsDlg.h"

#include "ui/SpriteDialogueSettings.h"
#include "ui/ui_helpers.h"

#include "core/type_support.h"
#include "platform/ui/edit.h"
#include "res/resource_settings.h"

CSpriteDialogueSettingsDlg::CSpriteDialogueSettingsDlg(QWidget* parent)
    : EditorSettingsDialog(IDD_SPRITE_DIALOGUE_SETTINGS, parent)
{}

bool CSpriteDialogueSettingsDlg::OnInitDialog()
{
    EditorSettingsDialog::OnInitDialog();
    if (InitAborted())
        return true;
    m_length.Attach(*this, IDC_EDIT_SHORTTEXTLENGTH);
    SpriteDialogueSettings settings(m_proj);
    // The result can be ignored: without a project the object's defaults, true, 50 and false, fill
    // the controls.
    settings.Read();
    SetChecked(IDC_CHECK_SHOWACTUALTEXT, settings.ShowActualText);
    Get<Gui::Edit>(IDC_EDIT_SHORTTEXTLENGTH).SetText(Types::int_to_dec(settings.ShortTextLength));
    SetChecked(IDC_STGS_SPRDLG_THROWONBADADDR, settings.ThrowOnBadSpriteAddr);
    return true;
}

void CSpriteDialogueSettingsDlg::OnOK()
{
    SpriteDialogueSettings settings(m_proj);
    settings.Read();
    settings.ShowActualText = IsChecked(IDC_CHECK_SHOWACTUALTEXT);
    // The edit takes digits only; an empty length is 0.
    settings.ShortTextLength = Types::dec_to_int(Ui::GetControlText(Get<Gui::Edit>(IDC_EDIT_SHORTTEXTLENGTH)));
    settings.ThrowOnBadSpriteAddr = IsChecked(IDC_STGS_SPRDLG_THROWONBADADDR);
    FinishWrite(settings.Write());
}
