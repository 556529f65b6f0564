/*
 * Paints a framed colour swatch and answers colour queries with the same colour. Until SetColor
 * runs, the fill is 0 (black) and a query gets no brush.
 */
#include "ui/ColorStatic.h"

#include "platform/ui/canvas.h"

void CColorStatic::SetColor(std::uint32_t colour)
{
    m_color = colour;
    m_brush = colour;
    Invalidate();
}

std::optional<std::uint32_t> CColorStatic::CtlColor(int kind) const
{
    return kind == CTLCOLOR_STATIC ? m_brush : std::nullopt;
}

bool CColorStatic::OnPaint(Gui::Canvas& canvas, const QRect& client)
{
    canvas.Save();
    canvas.FillRect(client, m_color);
    canvas.SetHollowBrush();
    canvas.SetPen(0x000000);
    canvas.Rectangle(client);
    canvas.Restore();
    return true;
}
