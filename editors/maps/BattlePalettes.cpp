/*
 * Shows the 64 battle palettes as an 8 by 8 grid and lets a click choose one, with the starting
 * and the chosen palette repeated as strips above. The caller sets m_proj and m_startPalette
 * before opening and reads m_chosenPalette afterwards; the ROM image is only read. Drawing relies
 * on the offset and rectangles that OnInitDialog sets up.
 */
#include "editors/maps/BattlePalettes.h"

#include "core/ini_functions.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/ui/static.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"

#include <cstdio>

namespace {
constexpr int kPaletteCount = 64;
constexpr int kPaletteBytes = 4;
} // namespace

CBattlePalettes::CBattlePalettes(QWidget* parent) : CFFBaseDlg(IDD_BATTLEPALETTES, parent) {}

std::string CBattlePalettes::PaletteLabel(int palette)
{
    char text[16];
    // Below 16 the format itself supplies the leading zero: 5 gives "[05]", 26 gives "[1A]".
    std::snprintf(text, sizeof text, palette < 16 ? "[0%X]" : "[%X]", static_cast<unsigned>(palette));
    return text;
}

bool CBattlePalettes::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    // A missing value or a table outside the image ends the run with its text (IDABORT).
    BATTLEPALETTE_OFFSET = Ini::ReadHex(m_proj->ValuesPath, "BATTLEPALETTE_OFFSET");
    m_proj->CheckRomRange(BATTLEPALETTE_OFFSET, kPaletteCount * kPaletteBytes);
    // 512 by 128 pixels: eight columns of 64 and eight rows of 16.
    m_grid = {30, 75, 542, 203};
    m_startStrip = {115, 10, 163, 26};
    m_newStrip = {115, 30, 163, 46};
    // Confirming without a click thus hands back the palette the caller started with.
    m_chosenPalette = m_startPalette;
    Get<Gui::Static>(IDC_ORIGPAL).SetText(PaletteLabel(m_startPalette));
    Get<Gui::Static>(IDC_NEWPAL).SetText(PaletteLabel(m_startPalette));
    // The grid with the marker column to its left, and the two strips.
    m_picture.Attach(*this, {{m_grid.left - 16, m_grid.top, m_grid.right, m_grid.bottom}, m_startStrip, m_newStrip});
    Draw();
    return true;
}

void CBattlePalettes::DrawStrip(Gfx::Painter& painter, int x, int y, int palette)
{
    // The number may come from the caller's m_startPalette; one outside the table leaves its strip
    // blank instead of reading past the checked range.
    if (palette < 0 || palette >= kPaletteCount)
        return;
    const auto bytes = m_proj->GetRomBytes(BATTLEPALETTE_OFFSET + kPaletteBytes * palette, kPaletteBytes);
    // Byte 0 isn't shown. The three colours take 48 of a column's 64 pixels, and the finger of the
    // next column stands in the 16 left over.
    for (int k = 1; k <= 3; ++k)
        painter.FillRect({x + 16 * (k - 1), y, x + 16 * k, y + 16},
                         CanvasByteColour(*m_proj, bytes[static_cast<std::size_t>(k)]));
}

void CBattlePalettes::Draw()
{
    Gfx::Painter p(m_picture.Clear());
    // Palette 26 lands in column 2 (26 & 7) and row 3 (26 >> 3), 128 pixels right and 48 down.
    for (int i = 0; i < kPaletteCount; ++i)
        DrawStrip(p, m_grid.left + (i & 7) * 64, m_grid.top + (i >> 3) * 16, i);
    m_proj->FingerIcon.Draw(p, 0, m_grid.left + (m_chosenPalette & 7) * 64 - 16,
                            m_grid.top + (m_chosenPalette >> 3) * 16);
    DrawStrip(p, m_startStrip.left, m_startStrip.top, m_startPalette);
    DrawStrip(p, m_newStrip.left, m_newStrip.top, m_chosenPalette);
}

void CBattlePalettes::OnLButtonDown(unsigned, QPoint point)
{
    if (!m_grid.Contains(point.x(), point.y()))
        return;
    // The inverse of the layout in Draw: a click at 170,130 is 140 and 55 pixels into the grid, so
    // column 2, row 3, palette 26. A click in the gap after a strip counts for that strip.
    const int chosen = ((point.x() - m_grid.left) >> 6) + ((point.y() - m_grid.top) >> 4) * 8;
    if (chosen == m_chosenPalette)
        return;
    m_chosenPalette = chosen;
    Get<Gui::Static>(IDC_NEWPAL).SetText(PaletteLabel(chosen));
    Draw();
    m_picture.Invalidate();
}
