/*
 * Shows the overworld picture in its own window and turns mouse presses and drags into scroll
 * requests. A request goes out through ScrollHorz and ScrollVert, and the square moves only once
 * SetView is called, so the mouse handlers never touch the view themselves. Painting just copies
 * m_picture, which Repaint has brought up to date beforehand.
 */
#include "editors/maps/MiniMap.h"

#include "platform/ui/canvas.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"

#include <QDialog>

using namespace Maps;

namespace {

Gfx::Rect ViewAt(int x, int y)
{
    return {x, y, x + 16, y + 16};
}

QRect ToQt(const Gfx::Rect& r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

} // namespace

CMiniMap::CMiniMap(const Gui::ResourceInstance* resources) : CFFBaseDlg(IDD_MINIMAP, nullptr, 0, resources) {}

bool CMiniMap::OnInitDialog()
{
    CFFBaseDlg::OnInitDialog();
    m_buttonDown = false;
    // One pixel a cell, whatever the dialog units of the font make of the template.
    Window()->setFixedSize(kMiniMapSide, kMiniMapSide);
    return true;
}

void CMiniMap::ResetView(int x, int y)
{
    m_currentView = m_previousView = ViewAt(x, y);
}

void CMiniMap::SetView(int x, int y)
{
    m_currentView = ViewAt(x, y);
    // m_currentView is set before both calls because the square is drawn from it: redrawing the
    // previous area then puts plain cells back, except where the two squares overlap.
    Repaint(m_currentView);
    Repaint(m_previousView);
    m_previousView = m_currentView;
}

void CMiniMap::Repaint(const Gfx::Rect& area)
{
    if (!m_proj || !m_map || !m_palette)
        return;
    // The lengths are stated here, not checked: m_map must point at 65,536 bytes and m_palette at
    // 32.
    const MiniMapSource source{std::span<const std::uint8_t>(m_map, kMiniMapSide * kMiniMapSide),
                               std::span<const std::uint8_t>(m_palette, 32), m_subPalette, m_proj->Palettes[0]};
    DrawMiniMap(m_picture, source, m_currentView, area);
    if (IsWindow())
        InvalidateRect(ToQt(area.Intersected(m_picture.Bounds())));
}

void CMiniMap::RepaintAll()
{
    Repaint(m_picture.Bounds());
}

void CMiniMap::OnPaint(Gui::Canvas& canvas)
{
    canvas.DrawSurface(0, 0, m_picture);
}

// Half the 16-cell view is subtracted to turn a centre into a corner: a click at x 100 asks for
// column 92, which shows cells 92 to 107. Near the left or top edge the request is negative.
void CMiniMap::CentreOn(QPoint point)
{
    if (!m_editor)
        return;
    // the editor keeps its view inside the map and moves the square through SetView
    m_editor->ScrollHorz(SB_THUMBTRACK, point.x() - 8);
    m_editor->ScrollVert(SB_THUMBTRACK, point.y() - 8);
}

void CMiniMap::OnLButtonDown(unsigned flags, QPoint point)
{
    (void)flags;
    m_buttonDown = true;
    CentreOn(point);
}

void CMiniMap::OnMouseMove(unsigned flags, QPoint point)
{
    (void)flags;
    if (m_buttonDown)
        CentreOn(point);
}

void CMiniMap::OnLButtonUp(unsigned flags, QPoint point)
{
    (void)flags, (void)point;
    m_buttonDown = false;
}

void CMiniMap::OnCancel()
{
    ShowWindow(SW_HIDE);
    if (m_editor)
        m_editor->SubwindowClosed(m_windowNumber);
}
