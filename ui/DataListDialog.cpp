/*
 * Shows a list of texts, each with a number attached. SetItems may come before or after the window
 * is made, since both it and OnInitDialog end in Fill.
 */
#include "ui/DataListDialog.h"

#include "platform/ui/list_box.h"
#include "res/resource_utils.h"
#include "ui/ui_helpers.h"

CDataListDialog::CDataListDialog(QWidget* parent) : Gui::Dialog(IDD_DATALIST, parent) {}

bool CDataListDialog::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    Fill();
    return true;
}

void CDataListDialog::SetItems(const std::vector<Entry>& items)
{
    m_items = items;
    Fill();
}

void CDataListDialog::Fill()
{
    if (!Item(IDC_LISTBOX))
        return;
    auto list = Get<Gui::ListBox>(IDC_LISTBOX);
    const Ui::RedrawGuard quiet(list.Widget());
    list.ResetContent();
    for (const auto& [text, data] : m_items) {
        // The index -1 appends, so the rows keep the order of m_items.
        const int at = list.InsertString(-1, text);
        if (at >= 0)
            list.SetItemData(at, data);
    }
}
