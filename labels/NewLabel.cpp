#include "labels/NewLabel.h"

#include "res/resource_subeditors.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"

#include <algorithm>
#include <exception>

CNewLabel::CNewLabel(const Gui::ResourceInstance* resources)
    : CFFBaseDlg(IDD_NEWLABEL, nullptr, IDD_NEWLABEL, resources)
{}

CNewLabel::~CNewLabel() = default;

bool CNewLabel::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    if (InitAborted())
        return true;
    DoDataExchange(false);
    return true;
}

void CNewLabel::OnOK()
{
    if (DoDataExchange(true))
        EndDialog(IDOK);
}

bool CNewLabel::DoDataExchange(bool saveAndValidate)
{
    Gui::Edit edit = Get<Gui::Edit>(IDC_LABEL);
    if (!saveAndValidate) {
        edit.SetText(label);
        // The edit box cuts a text to its limit, so a current label that is already longer keeps
        // its length as the limit: it shows whole, and OK asks for a shorter one.
        if (maxLength != -1)
            edit.SetLimitText(std::max(maxLength, static_cast<int>(label.size())));
        return true;
    }
    std::string text = edit.GetText();
    if (maxLength != -1 && static_cast<int>(text.size()) > maxLength) {
        Gui::Prompts::MessageBox("Please enter no more than " + std::to_string(maxLength) + " characters.",
                                 MB_OK | MB_ICONEXCLAMATION, {}, Window());
        edit.SetFocus();
        edit.SetSel(0, -1);
        return false;
    }
    label = std::move(text);
    return true;
}

namespace {

// Puts the new text in place of item `index`, with the item's data, and selects what was
// selected before, by position. BoxT is Gui::ComboBox or Gui::ListBox.
template <class BoxT>
void ReplaceItem(BoxT& box, int index, const std::string& text)
{
    if (index < 0 || index >= box.GetCount())
        return;
    const int selected = box.GetCurSel();
    const Gui::ItemData data = box.GetItemData(index);
    box.DeleteString(index);
    box.InsertString(index, text);
    box.SetItemData(index, data);
    box.SetCurSel(selected);
}

} // namespace

std::string EditLabelDialog(CVarnholdProject& project, int maxLength, std::string& label, LabelWriteFunc writer,
                            int index, Gui::ListBox* listBox, Gui::ComboBox* comboBox)
{
    CNewLabel dlg;
    dlg.maxLength = maxLength;
    dlg.label = label;
    if (dlg.DoModal() != IDOK)
        return label;
    // The caller's label, the file and the control change only once the label is written: a
    // failure here must not end the editor that asked, or its unsaved edits would be lost.
    try {
        writer(project, index, dlg.label);
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(e.what(), MB_OK | MB_ICONERROR);
        return label;
    }
    label = dlg.label;
    if (comboBox)
        ReplaceItem(*comboBox, index, label);
    if (listBox)
        ReplaceItem(*listBox, index, label);
    return label;
}
