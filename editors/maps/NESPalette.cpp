/*
 * Lets one click choose among 64 colours laid out as 4 rows of 16 squares. Draw fills the picture
 * from OnInitDialog, so m_proj and m_target must be set before the dialog starts. The mark is
 * drawn separately, over both the picture and the dialog itself.
 */
#include "editors/maps/NESPalette.h"

#include "editors/maps/TileCanvasDrawing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"

CNESPalette::CNESPalette(QWidget* parent) : CFFBaseDlg(IDD_NESPALETTE, parent) {}

bool CNESPalette::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    m_grid = {12, 40, 268, 104};
    m_picture.Attach(*this, {m_grid, kCurrentColour}, [this](Gui::Canvas& canvas) { DrawMark(canvas); });
    Draw();
    return true;
}

void CNESPalette::Draw()
{
    if (!m_proj || !m_target)
        return;
    Gfx::Painter p(m_picture.Clear());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 16; ++c) {
            const int x = m_grid.left + 16 * c;
            const int y = m_grid.top + 16 * r;
            p.FillRect({x, y, x + 16, y + 16}, m_proj->Palettes[0][static_cast<std::size_t>(r * 16 + c)]);
        }
    p.FillRect(kCurrentColour, CanvasByteColour(*m_proj, *m_target));
}

void CNESPalette::OnPaint(Gui::Canvas& canvas)
{
    // Outside the grid (the transparent colour's place below it), the mark is the dialog's own.
    DrawMark(canvas);
}

void CNESPalette::DrawMark(Gui::Canvas& canvas)
{
    if (!m_target)
        return;
    // The current colour's mark; 64 (the transparent colour) puts it just below the grid.
    const std::uint8_t index = *m_target;
    canvas.SetTextColor(0x000000);
    canvas.SetBkMode(TRANSPARENT);
    // The low four bits give the column; the high four, left in place, are already the row times
    // 16 pixels. Index 0x25 lands 80 pixels right and 32 down.
    canvas.TextOut(m_grid.left + (index & 15) * 16, m_grid.top + (index & 0xF0), "*");
}

void CNESPalette::OnLButtonDown(unsigned, QPoint point)
{
    // Grid positions turn into an index the opposite way: 85 pixels right and 37 down gives column
    // 5 plus 32, index 0x25.
    if (!m_target || !m_grid.Contains(point.x(), point.y()))
        return;
    *m_target = static_cast<std::uint8_t>(((point.x() - m_grid.left) >> 4) + ((point.y() - m_grid.top) & 0xF0));
    EndDialog(IDOK);
}
