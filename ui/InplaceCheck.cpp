/*
 * Shows a check box over a cell and hands its state to m_commit when the use ends. BeginEdit arms
 * a use by clearing m_committed and m_cancelled. After that, Enter and both focus-loss handlers
 * lead to OnOK, where m_committed lets only the first call through to the callback.
 */
#include "ui/InplaceCheck.h"

#include "res/resource_utils.h"
#include "ui/inplace_popup.h"

#include <QWidget>

CInplaceCheck::CInplaceCheck(int templateId, QWidget* parent)
    : Gui::Dialog(templateId ? templateId : IDD_INPLACECHECK, parent)
{
    On(IDC_INLINEBOOL_CHECK, BN_CLICKED, [this] { OnClicked(); });
    On(IDC_INLINEBOOL_CHECK, BN_KILLFOCUS, [this] { OnBoxKillFocus(); });
}

Gui::Button CInplaceCheck::Box()
{
    return Get<Gui::Button>(IDC_INLINEBOOL_CHECK);
}

bool CInplaceCheck::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    return true;
}

void CInplaceCheck::BeginEdit(const QRect& cell, const std::string& text, bool value)
{
    if (!Window())
        return;
    InplacePopup::PlaceOnScreen(*this, QRect(cell.topLeft(), QSize(cell.width(), Window()->height())));
    ShowWindow(SW_SHOW);
    // Without this reset, the flag left by the previous use would keep OnOK from calling the
    // callback again.
    m_committed = false;
    m_cancelled = false;
    m_value = value;
    m_autoText = text.empty();
    Gui::Button box = Box();
    box.SetText(text.empty() ? (value ? "true" : "false") : text);
    box.SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
    box.SetFocus();
}

void CInplaceCheck::OnClicked()
{
    if (!m_autoText)
        return;
    Gui::Button box = Box();
    box.SetText(box.GetCheck() == BST_CHECKED ? "true" : "false");
}

void CInplaceCheck::OnOK()
{
    // The base class closes the popup first, and the box is read afterwards.
    Gui::Dialog::OnOK();
    const bool checked = Box().GetCheck() == BST_CHECKED;
    m_value = checked;
    if (m_commit && !m_committed) {
        // Set before the callback runs: if the callback moves the focus, a handler may enter OnOK
        // again, and that call must not commit a second time.
        m_committed = true;
        m_commit(checked);
    }
}

void CInplaceCheck::OnCancel()
{
    // Set before the base class closes the popup, so that a focus loss caused by the closing finds
    // the use cancelled and commits nothing.
    m_cancelled = true;
    Gui::Dialog::OnCancel();
}

void CInplaceCheck::OnSize(int cx, int cy)
{
    if (QWidget* box = Item(IDC_INLINEBOOL_CHECK))
        box->resize(cx, cy);
}

void CInplaceCheck::OnSetFocus(QWidget*)
{
    Box().SetFocus();
}

void CInplaceCheck::OnBoxKillFocus()
{
    // Focus going to the popup itself is not the end of the use, since OnSetFocus passes it
    // straight back to the box.
    if (CurrentNotify().focus == Window()) {
        InplacePopup::Trace("user moved focus from edit to dialog, refocus the edit.");
        return;
    }
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}

// Covers the popup window losing the focus, where OnBoxKillFocus covers the box; passing the focus
// to the box also arrives here and must not end the use.
void CInplaceCheck::OnKillFocus(QWidget* gaining)
{
    if (InplacePopup::IsWithin(gaining, Item(IDC_INLINEBOOL_CHECK))) {
        InplacePopup::Trace("dialog gave focus to the edit, don't hide the dialog");
        return;
    }
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}
