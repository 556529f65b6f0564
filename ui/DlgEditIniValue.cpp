/*
 * Asks for the name, type and group of a new value. The caller sets the public fields before
 * DoModal; OnInitDialog copies them into the controls, and OnOK checks the input and copies it
 * back. The text of the value is checked by the validator registered for the chosen type.
 */
#include "ui/DlgEditIniValue.h"

#include "ui/ValueValidators.h"

#include "core/string_functions.h"
#include "core/type_support.h"
#include "platform/os/IniFile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"

CDlgEditIniValue::CDlgEditIniValue(const Gui::ResourceInstance* resources)
    : CFFBaseDlg(IDD_EDITINIVALUE, nullptr, 0, resources)
{
    On(IDC_COMBO1, CBN_SELCHANGE, [this] { OnTypeChange(); });
}

bool CDlgEditIniValue::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    // The value starts as its type's default: its label and field stay hidden.
    for (int id : {IDC_STATIC3, IDC_INI_EDIT_VALUE}) {
        // Though hidden and disabled, the value field still takes part: it is filled from
        // valueText below, and ValidateValue reads and rewrites it.
        Gui::Control c = Get<Gui::Control>(id);
        c.Enable(false);
        c.ShowWindow(SW_HIDE);
    }
    Get<Gui::Control>(IDC_INI_LABEL).SetText(labelText);
    Get<Gui::Edit>(IDC_INI_EDIT_LABEL).SetText(keyName);
    Get<Gui::Edit>(IDC_INI_EDIT_VALUE).SetText(valueText);
    Get<Gui::Edit>(IDC_INI_EDIT_GROUP).SetText(group);
    // The flags combine: LockGroup alone (2) leaves the name open and fixes the group, and 3 fixes
    // both.
    Get<Gui::Edit>(IDC_INI_EDIT_LABEL).Enable((lockFlags & LockKey) == 0);
    Get<Gui::Edit>(IDC_INI_EDIT_GROUP).Enable((lockFlags & LockGroup) == 0);
    FillTypes();
    return true;
}

void CDlgEditIniValue::FillTypes()
{
    Gui::ComboBox combo = Get<Gui::ComboBox>(IDC_COMBO1);
    combo.ResetContent();
    for (const std::string& name : Types::all_type_names())
        combo.AddString(name);
    combo.SetCurSel(0);
}

void CDlgEditIniValue::OnTypeChange()
{
    const std::string type = Get<Gui::ComboBox>(IDC_COMBO1).GetText();
    if (type != m_previousType)
        Get<Gui::Edit>(IDC_INI_EDIT_VALUE).ReplaceSel("");
    m_previousType = type;
}

void CDlgEditIniValue::OnOK()
{
    // The name becomes a section name of the values file: blanks around it would not read back,
    // and a line break or ']' would break the file's structure.
    const std::string key = Strings::Trim(Get<Gui::Edit>(IDC_INI_EDIT_LABEL).GetText());
    if (key.empty()) {
        Gui::Prompts::MessageBox("You must enter a name for the key.", MB_OK | MB_ICONERROR, {}, Window());
        return;
    }
    // An empty answer means the name can be used; otherwise the answer is the reason, which goes
    // into the message.
    if (const std::string why = IniFile::CheckSectionName(key); !why.empty()) {
        Gui::Prompts::MessageBox("The key name '" + key + "' can't be used: " + why + ".", MB_OK | MB_ICONERROR, {},
                                 Window());
        return;
    }
    if (!ValidateValue())
        return;
    // The fields are set only after every check has passed, so a refused OK leaves what the caller
    // put there. The name goes back trimmed, and the value is read again because ValidateValue may
    // have rewritten it.
    keyName = key;
    valueText = Get<Gui::Edit>(IDC_INI_EDIT_VALUE).GetText();
    typeName = Get<Gui::ComboBox>(IDC_COMBO1).GetText();
    group = Get<Gui::Edit>(IDC_INI_EDIT_GROUP).GetText();
    EndDialog(IDOK);
}

bool CDlgEditIniValue::ValidateValue()
{
    const std::string value = Get<Gui::Edit>(IDC_INI_EDIT_VALUE).GetText();
    const std::string type = Get<Gui::ComboBox>(IDC_COMBO1).GetText();
    const auto& validators = ValueValidators();
    const auto found = validators.find(type);
    // A type without a validator counts as a failure with an empty text, so OK can't accept a
    // value that nothing has checked.
    const pair_result<std::string> result =
        found != validators.end() ? found->second(type, upperHex, value) : pair_result<std::string>(false, "");
    if (result.success) {
        // The validator's own form of the text replaces what was typed, and OnOK hands that form
        // on.
        Get<Gui::Edit>(IDC_INI_EDIT_VALUE).SetText(result.value);
        return true;
    }
    Gui::Prompts::MessageBox("Type '" + type + "' is unrecognized.\n" + result.value, MB_OK | MB_ICONERROR, {},
                             Window());
    return false;
}
