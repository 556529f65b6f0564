/*
 * Lays a combo box over a cell and reports the chosen index and item data through m_commit. Enter
 * and a focus loss both end in OnOK, while OnCancel marks the use so that later focus losses
 * commit nothing. Nothing here clears m_committed or m_cancelled, so whoever starts a use must
 * reset both first, or the choice is not reported.
 */
#include "ui/InplaceCombo.h"

#include "res/resource_utils.h"
#include "ui/inplace_popup.h"

#include <QWidget>

namespace {
// The window system's SM_CYEDGE and SM_CYBORDER: the combo box's frame sits this far above the
// cell's text.
constexpr int kEdge = 2;
constexpr int kBorder = 1;
} // namespace

CInplaceCombo::CInplaceCombo(QWidget* parent) : Gui::Dialog(IDD_INPLACE_COMBO, parent)
{
    On(IDC_COMBO, CBN_KILLFOCUS, [this] { OnComboKillFocus(); });
}

Gui::ComboBox CInplaceCombo::Combo()
{
    return Get<Gui::ComboBox>(IDC_COMBO);
}

bool CInplaceCombo::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    return true;
}

void CInplaceCombo::PositionOver(const QRect& cell)
{
    if (!Window())
        return;
    const QRect combo = Combo().WindowRect();
    // The popup starts above the cell by both frame widths: a cell with its top at 100 puts the
    // popup at 100 - 2 - 1 = 97.
    InplacePopup::PlaceOnScreen(
        *this, QRect(cell.left(), cell.top() - kEdge - kBorder, cell.width(), combo.y() + combo.height()));
    ShowWindow(SW_SHOW);
    Combo().SetFocus();
}

void CInplaceCombo::SetDroppedWidth(int width)
{
    if (!Window())
        return;
    Gui::ComboBox combo = Combo();
    if (width < 1)
        width = combo.Widget()->width();
    combo.SetDroppedWidth(width);
}

void CInplaceCombo::OnOK()
{
    if (m_commit && !m_committed) {
        // Raised before the callback, so a focus change that the callback causes cannot report the
        // choice twice.
        m_committed = true;
        Gui::ComboBox combo = Combo();
        const int index = combo.GetCurSel();
        // Item data is asked for only with a real selection; index -1 is passed on together with
        // CB_ERR.
        const Gui::ItemData data = index >= 0 ? combo.GetItemData(index) : CB_ERR;
        m_commit(index, data);
    }
    Gui::Dialog::OnOK();
}

void CInplaceCombo::OnCancel()
{
    m_cancelled = true;
    Gui::Dialog::OnCancel();
}

// Keeps the combo box as large as the popup, so sizing the popup to the cell is enough; without
// the control, nothing is done.
void CInplaceCombo::OnSize(int cx, int cy)
{
    if (QWidget* combo = Item(IDC_COMBO))
        combo->resize(cx, cy);
}

void CInplaceCombo::OnSetFocus(QWidget*)
{
    Combo().SetFocus();
}

void CInplaceCombo::OnComboKillFocus()
{
    if (CurrentNotify().focus == Window()) {
        InplacePopup::Trace("user moved focus from combo to dialog, refocus the combo.");
        return;
    }
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}

// The popup loses the focus each time OnSetFocus hands it to the combo box, so a gaining widget
// inside the combo box must not hide the popup.
void CInplaceCombo::OnKillFocus(QWidget* gaining)
{
    if (InplacePopup::IsWithin(gaining, Item(IDC_COMBO))) {
        InplacePopup::Trace("dialog gave focus to the combo, don't hide the dialog");
        return;
    }
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}
