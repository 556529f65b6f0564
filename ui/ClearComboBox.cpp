/*
 * Paints a combo box flat, with a black frame, its selected text and an arrow, over either the
 * parent's background or the window colour. OnAttach hooks the inner edit field and asks for drop
 * notices, since the look depends on whether the list is open. Focus changes also repaint, because
 * OnPaint reads focus and drop state afresh each time.
 */
#include "ui/ClearComboBox.h"

#include "ui/ParentBackgroundBrush.h"

#include "platform/ui/canvas.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QComboBox>
#include <QLineEdit>

// The style bits of the window layer.
using namespace Gui;

void CClearComboBox::OnAttach()
{
    SubclassEditField();
    // The window may outlive this object: the handler asks whether it is still there.
    std::weak_ptr<bool> alive = m_alive;
    ComboBox(*Owner(), Id(), Widget()).KeepDropNotices([this, alive](int) {
        if (alive.expired())
            return;
        Invalidate();
        UpdateNow();
    });
}

void CClearComboBox::SubclassEditField()
{
    auto* combo = qobject_cast<QComboBox*>(Widget());
    // A field already attached is left alone, so a repeated call does no harm.
    if (!combo || !(Style() & 0x2) || m_edit.IsAttached())
        return;
    QLineEdit* edit = combo->lineEdit();
    // QComboBox has no line edit unless it is editable. The field becomes read-only only once the
    // hook is attached.
    if (edit && m_edit.Attach(*Owner(), Id(), edit))
        edit->setReadOnly(true);
}

void CClearComboBox::OnNcPaint(Canvas& canvas, const QRect& window)
{
    canvas.Save();
    canvas.SetHollowBrush();
    canvas.SetPen(0x000000);
    canvas.Rectangle(window);
    canvas.Restore();
}

bool CClearComboBox::OnPaint(Canvas& canvas, const QRect& client)
{
    auto* combo = qobject_cast<QComboBox*>(Widget());
    if (!combo)
        return false;
    canvas.Save();
    const QRect r = client.adjusted(1, 1, -1, -1);
    std::optional<std::uint32_t> brush;
    if (ExStyle() & WS_EX_TRANSPARENT)
        brush = GetParentBackgroundBrush(*this, canvas);
    // An opaque combo, or one whose parent offers no brush, falls back to the window colour.
    if (brush) {
        canvas.SetBrush(*brush);
        canvas.SetNullPen();
        canvas.Rectangle(r);
    } else {
        canvas.FillRect(r, GetSysColor(COLOR_WINDOW));
    }
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // The arrow starts one scroll bar's width before the inner right edge and runs to the outer
    // one. For a client 100 wide from 0 and a scroll width of 17, it starts at 1 + 98 - 17 = 82
    // and is 18 wide.
    const QRect arrow(r.left() + r.width() - scroll, client.top(),
                      client.left() + client.width() - (r.left() + r.width() - scroll), client.height());
    const bool dropped = ComboBox(*Owner(), Id(), Widget()).GetDroppedState();
    const int selection = combo->currentIndex();
    // With nothing selected the text is skipped, but the arrow below is still drawn.
    if (selection != -1) {
        const std::string text = ComboBox(*Owner(), Id(), Widget()).GetLBText(selection);
        // The right margin includes the arrow's width; in the same example the text covers columns
        // 5 to 77, clear of the arrow at 82.
        QRect t = r.adjusted(4, 2, -4 - scroll, -2);
        canvas.SelectFont(Widget()->font());
        if (!IsWindowEnabled()) {
            canvas.SetBkMode(TRANSPARENT);
            canvas.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        } else if (!HasFocus() || dropped) {
            canvas.SetBkMode(TRANSPARENT);
            canvas.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        } else {
            canvas.SetBkMode(OPAQUE);
            canvas.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
            canvas.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        canvas.DrawText(text, t, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    canvas.DrawFrameControl(arrow, DFC_SCROLL, DFCS_FLAT | (dropped ? DFCS_SCROLLUP : DFCS_SCROLLDOWN));
    canvas.Restore();
    return true;
}

bool CClearComboBox::OnSetFocus(QWidget* lost)
{
    (void)lost;
    Default();
    Invalidate();
    return true;
}

bool CClearComboBox::OnKillFocus(QWidget* gaining)
{
    (void)gaining;
    Default();
    // Without this repaint the text would keep its highlight after the focus has gone.
    Invalidate();
    return true;
}
