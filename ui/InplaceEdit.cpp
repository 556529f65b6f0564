/*
 * Places a text box over a cell, and passes its text to m_commit when the use ends. BeginEdit
 * clears the two flags; Enter or a focus loss then leads to OnOK, which runs its body once per
 * use, and Escape sets m_cancelled to keep the focus handlers from committing. The callback's
 * answer is ignored, so the popup closes even when the owner refuses the text.
 */
#include "ui/InplaceEdit.h"

#include "platform/ui/qt_text.h"
#include "res/resource_utils.h"
#include "ui/inplace_popup.h"

#include <QLineEdit>

CInplaceEdit::CInplaceEdit(QWidget* parent) : Gui::Dialog(IDD_INPLACE_EDIT, parent)
{
    On(IDC_INPLACE_EDITBOX, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

Gui::Edit CInplaceEdit::EditBox()
{
    return Get<Gui::Edit>(IDC_INPLACE_EDITBOX);
}

// Gives an empty string when the edit control is missing or is not a QLineEdit.
std::string CInplaceEdit::GetText() const
{
    auto* edit = qobject_cast<QLineEdit*>(Item(IDC_INPLACE_EDITBOX));
    return edit ? Gui::FromQt(edit->text()) : std::string();
}

bool CInplaceEdit::OnInitDialog()
{
    Gui::Dialog::OnInitDialog();
    return true;
}

void CInplaceEdit::BeginEdit(const QRect& cell, const std::string& text)
{
    if (!Window())
        return;
    InplacePopup::PlaceOnScreen(*this, QRect(cell.topLeft(), QSize(cell.width(), Window()->height())));
    ShowWindow(SW_SHOW);
    Gui::Edit edit = EditBox();
    edit.ReplaceSel("");
    m_committed = false;
    m_cancelled = false;
    edit.SetText(text);
    edit.SetSel(0, -1);
    if (auto* line = qobject_cast<QLineEdit*>(edit.Widget()))
        line->setCursorPosition(line->text().size()); // the caret in view, then all selected again
    // Moving a QLineEdit's cursor drops its selection, so the text is selected a second time; the
    // first key typed then replaces all of it.
    edit.SetSel(0, -1);
    edit.SetFocus();
}

void CInplaceEdit::OnOK()
{
    if (m_committed)
        return;
    // Raised before the callback, because the callback may show a message box. That takes the
    // focus, and OnEditKillFocus then calls OnOK again while the first call is still running.
    m_committed = true;
    if (m_commit)
        m_commit(GetText());
    ShowWindow(SW_HIDE);
    Gui::Dialog::OnOK();
}

void CInplaceEdit::OnCancel()
{
    // Must come before the base call: if closing takes the focus from the edit, the handlers check
    // this flag to drop the text.
    m_cancelled = true;
    Gui::Dialog::OnCancel();
}

void CInplaceEdit::OnSize(int cx, int cy)
{
    if (QWidget* edit = Item(IDC_INPLACE_EDITBOX))
        edit->resize(cx, cy);
}

void CInplaceEdit::OnSetFocus(QWidget*)
{
    EditBox().SetFocus();
}

// Focus moving to the popup or its own edit is no loss; anywhere else commits once (unless the
// user cancelled) and hides.
void CInplaceEdit::OnEditKillFocus()
{
    if (CurrentNotify().focus == Window())
        return;
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}

// Also called when OnSetFocus passes the focus from the popup to its edit, which is why a gaining
// widget inside the edit leaves the use open.
void CInplaceEdit::OnKillFocus(QWidget* gaining)
{
    if (InplacePopup::IsWithin(gaining, Item(IDC_INPLACE_EDITBOX)))
        return;
    ShowWindow(SW_HIDE);
    if (!m_cancelled)
        OnOK();
}
