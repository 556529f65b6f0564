/*
 * Draws an edit box's background and frame and centres its line of text. OnNcCalcSize measures the
 * text and has CalcClientRect place the text area; OnClientRectChanged then turns that area into
 * the line edit's margins.
 */
#include "ui/ClearEdit.h"

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

#include <QFontMetrics>
#include <QLineEdit>

// The style bits of the window layer.
using namespace Gui;

QRect CClearEdit::CalcClientRect(const QRect& window, int textHeight)
{
    // A window 24 high with text 16 high gives d = 4, so the area keeps 24 - 8 = 16 rows. Text
    // taller than the window makes d negative and the area reaches outside it.
    const int d = (window.height() - textHeight) / 2;
    return window.adjusted(1, d, -1, -d);
}

void CClearEdit::OnAttach()
{
    // The frame and the background are this class's; Qt draws only the text.
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) {
        e->setFrame(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::transparent);
        e->setPalette(p);
    }
}

void CClearEdit::OnNcPaint(Canvas& canvas, const QRect& window)
{
    if (!IsWindowVisible())
        return;
    canvas.Save();
    if (ExStyle() & WS_EX_TRANSPARENT)
        canvas.SetHollowBrush();
    else
        canvas.SetBrush(GetSysColor(COLOR_WINDOW));
    if ((Style() & WS_BORDER) || (ExStyle() & WS_EX_CLIENTEDGE))
        canvas.SetPen(0x000000);
    else
        canvas.SetNullPen();
    canvas.Rectangle(window);
    canvas.Restore();
}

QRect CClearEdit::OnNcCalcSize(const QRect& window) const
{
    const std::string text = Control(*Owner(), Id(), Widget()).GetText();
    const QFontMetrics fm(Widget()->font());
    // An empty text measures nothing; one line of the font keeps the text area.
    const int height = text.empty() ? fm.height() : fm.size(Qt::TextSingleLine, QString::fromStdString(text)).height();
    return CalcClientRect(window, height);
}

void CClearEdit::OnClientRectChanged(const QRect& client)
{
    auto* e = qobject_cast<QLineEdit*>(Widget());
    if (!e)
        return;
    const QRect w = Widget()->rect();
    // Each margin is the gap between the widget's edge and the text area's, so Qt lays the text
    // out exactly there.
    e->setTextMargins(client.left() - w.left(), client.top() - w.top(), w.right() - client.right(),
                      w.bottom() - client.bottom());
}
