/*
 * Paints a label's text over the button face or straight over the dialog. TextFormat turns the
 * alignment bits of the style into the flags OnPaint draws with.
 */
#include "ui/ClearStatic.h"

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/win_codes.h"

// The style bits of the window layer.
using namespace Gui;

unsigned CClearStatic::TextFormat(std::uint32_t style)
{
    const std::uint32_t type = style & SS_TYPEMASK;
    // A type that is neither right nor centre falls back to left.
    unsigned f = DT_EXPANDTABS | (type == SS_RIGHT ? DT_RIGHT : type == SS_CENTER ? DT_CENTER : DT_LEFT);
    if (style & SS_CENTERIMAGE)
        f |= DT_VCENTER | DT_SINGLELINE;
    return f;
}

bool CClearStatic::OnPaint(Canvas& canvas, const QRect& client)
{
    // Returning true reports the painting as done, so nothing else draws a hidden label.
    if (!IsWindowVisible())
        return true;
    canvas.Save();
    canvas.SelectFont(Widget()->font());
    canvas.SetBkMode(TRANSPARENT);
    if (!(ExStyle() & WS_EX_TRANSPARENT))
        canvas.FillRect(client, GetSysColor(COLOR_BTNFACE));
    // The label's text has its mnemonic marks taken out already.
    QRect r = client;
    canvas.DrawText(Control(*Owner(), Id(), Widget()).GetText(), r, TextFormat(Style()) | DT_NOPREFIX);
    canvas.Restore();
    return true;
}
