/*
 * Paints an owner-drawn list box through an off-screen image. OnPaint has DrawList fill the image
 * and then copies it to the screen. Mouse moves and wheel steps pass through DefaultThenRedraw,
 * which holds painting back and then repaints at once, while keys, button releases and focus
 * changes only ask for a later repaint. Scroll bar changes repaint at once through Refresh.
 */
#include "ui/ClearListBox.h"

#include "ui/ParentBackgroundBrush.h"

#include "platform/ui/canvas.h"
#include "platform/ui/list_box.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

// The style bits of the window layer.
using namespace Gui;

void CClearListBox::OnAttach()
{
    ListBox(*Owner(), Id(), Widget()).SetItemHeight(0, CalcItemHeight());
    ModifyStyle(0, WS_BORDER);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // Scrolling repaints the whole list as well.
    if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        // The widget is the context of the connections, so they end with it; the IsAttached test
        // covers a hook taken off a widget that lives on.
        for (QScrollBar* bar : {list->verticalScrollBar(), list->horizontalScrollBar()})
            QObject::connect(bar, &QScrollBar::valueChanged, Widget(), [this] {
                if (IsAttached())
                    Refresh();
            });
    }
}

int CClearListBox::CalcItemHeight()
{
    const QFontMetrics fm(Widget()->font());
    // A font may report a negative leading, which counts as 0 here: height 12 with leading -1
    // gives 12, and height 7 with leading 1 is raised to 10.
    return std::max(10, fm.height() + std::max(0, fm.leading()));
}

void CClearListBox::Refresh()
{
    Invalidate();
    UpdateNow();
}

bool CClearListBox::IsOwnerDrawn() const
{
    return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool CClearListBox::OnPaint(Canvas& canvas, const QRect& client)
{
    // Returning false leaves the painting to the widget itself.
    if (!IsOwnerDrawn())
        return false;
    canvas.Save();
    if (m_buffer.size() != client.size())
        m_buffer = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and a kept one holds the last picture, so the image is
    // cleared each time.
    m_buffer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is drawn to the screen.
        QPainter painter(&m_buffer);
        Canvas memory(painter);
        DrawList(memory, QRect(QPoint(0, 0), client.size()));
    }
    canvas.DrawImage(client.left(), client.top(), m_buffer);
    canvas.Restore();
    return true;
}

void CClearListBox::DrawList(Canvas& canvas, const QRect& client)
{
    // One pixel larger on every side, so the background reaches past the edges: a client of 200 by
    // 100 gives 202 by 102.
    const QRect r = client.adjusted(-1, -1, 1, 1);
    std::optional<std::uint32_t> brush;
    if (ExStyle() & WS_EX_TRANSPARENT)
        brush = GetParentBackgroundBrush(*this, canvas);
    if (brush) {
        canvas.Save();
        canvas.SetBrush(*brush);
        canvas.SetNullPen();
        canvas.Rectangle(r);
        canvas.Restore();
    } else {
        canvas.FillRect(r, GetSysColor(COLOR_WINDOW));
    }
    // Half a space of the canvas's font as it comes, before the list's own is selected.
    const int indent = canvas.GetTextExtent(" ").width() / 2;
    ListBox list(*Owner(), Id(), Widget());
    const int top = list.GetTopIndex();
    const int count = list.GetCount();
    // The background is painted by now, so an empty list still shows it, without a focus frame.
    if (top == -1 || count < 1)
        return;
    const QFont oldFont = canvas.SelectFont(Widget()->font());
    const std::uint32_t oldBk = canvas.SetBkColor(canvas.GetTextColor());
    const int oldMode = canvas.SetBkMode(TRANSPARENT);
    const bool disabled = !IsWindowEnabled();
    const bool focused = HasFocus();
    QRect item(0, 0, r.width(), list.GetItemHeight(0));
    // The test looks at the row drawn last, so one row below the edge may be drawn too; the image
    // cuts it off. With r 102 high and rows of 20, the row at 100 passes the test, the row at 120
    // is drawn and the loop ends.
    for (int i = top; i < count && item.top() <= r.height(); ++i) {
        item = list.GetItemRect(i);
        const std::string text = list.GetText(i);
        const bool selected = list.GetSel(i) > 0;
        std::uint32_t fill = 0, ink = 0;
        // Disabled wins over focus. The fill is used for selected rows only; the others keep the
        // background.
        if (disabled) {
            fill = GetSysColor(COLOR_INACTIVECAPTION);
            ink = selected ? GetSysColor(COLOR_INACTIVECAPTIONTEXT) : GetSysColor(COLOR_GRAYTEXT);
        } else if (focused || !m_dim) {
            fill = GetSysColor(COLOR_HIGHLIGHT);
            ink = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
        } else {
            fill = GetSysColor(COLOR_INACTIVECAPTION);
            ink = selected ? GetSysColor(COLOR_INACTIVECAPTIONTEXT) : GetSysColor(COLOR_WINDOWTEXT);
        }
        if (selected)
            canvas.FillRect(item, fill);
        canvas.SetTextColor(ink);
        QRect t = item.adjusted(indent, 0, 0, 0);
        canvas.DrawText(text, t, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (focused) {
        const int current = list.GetCurSel();
        canvas.DrawFocusRect(list.GetItemRect(current == LB_ERR ? 0 : current));
    }
    canvas.SetBkMode(oldMode);
    canvas.SetBkColor(oldBk);
    canvas.SelectFont(oldFont);
}

// The widget is kept in a local because Default may leave the hook detached; after that neither
// the widget nor the list is touched. Lists that are not owner-drawn just get their updates
// switched on again, which makes Qt repaint them.
void CClearListBox::DefaultThenRedraw()
{
    QWidget* w = Widget();
    w->setUpdatesEnabled(false);
    Default();
    if (!IsAttached())
        return;
    w->setUpdatesEnabled(true);
    if (IsOwnerDrawn())
        Refresh();
}

bool CClearListBox::OnMouseMove(QPoint point)
{
    (void)point;
    DefaultThenRedraw();
    return true;
}

bool CClearListBox::OnMouseWheel(int delta)
{
    (void)delta;
    DefaultThenRedraw();
    return true;
}

bool CClearListBox::OnMouseUp(Qt::MouseButton button, QPoint point)
{
    (void)button, (void)point;
    Default();
    Invalidate();
    return true;
}

bool CClearListBox::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)qtKey, (void)mods;
    Default();
    Invalidate();
    return true;
}

bool CClearListBox::OnSetFocus(QWidget* lost)
{
    (void)lost;
    Default();
    Invalidate();
    return true;
}

bool CClearListBox::OnKillFocus(QWidget* gaining)
{
    (void)gaining;
    Default();
    Invalidate();
    return true;
}
