/*
 * Turns pointer positions and scroll codes into map cells and keeps the view state that drawing
 * reads. Scroll requests from the bars and from ICoordMap meet in OnScroll, which moves the
 * position and then calls the derived editor's OnViewScrolled and DrawMapView. CellAt and
 * PickerTileAt test points against the same rectangles the drawing uses, and ViewState packs
 * scroll, drag and last click for DrawCellView. The picker and tool strip are drawn only once
 * m_picture is attached.
 */
#include "editors/maps/MapViewEditor.h"

#include "editors/maps/MapViewDrawing.h"
#include "editors/maps/Tint.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edit.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/imaging_helpers.h"

using namespace Maps;
using MapView::kCellPixels;
using MapView::kViewCells;

CMapViewEditor::CMapViewEditor(int templateId, int scrollMax, QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(templateId, parent, resources), scrollMax_(scrollMax)
{}

QRect CMapViewEditor::MapViewRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_MAPS).WindowRect();
    return {frame.left() + 8, frame.top() + 16, kViewCells * kCellPixels, kViewCells * kCellPixels};
}

QRect CMapViewEditor::TilePickerRect()
{
    const QRect frame = Get<Gui::Control>(IDC_STATIC_TILES).WindowRect();
    return {frame.left() + 8, frame.top() + 16, 16 * kCellPixels, 8 * kCellPixels};
}

void CMapViewEditor::OnScroll(bool vertical, int code, int position)
{
    int& at = vertical ? m_scrollY : m_scrollX;
    const auto next = MapView::ScrollTarget(code, position, at, scrollMax_);
    // Codes that move nothing leave before the redraw; a move clamped back to the same position
    // still redraws.
    if (!next)
        return;
    at = *next;
    Get<Gui::ScrollBar>(vertical ? IDC_VSCROLL : IDC_HSCROLL).SetScrollPos(at);
    OnViewScrolled();
    DrawMapView();
}

void CMapViewEditor::OnHScroll(int code, int pos, int controlId)
{
    (void)controlId;
    OnScroll(false, code, pos);
}

void CMapViewEditor::OnVScroll(int code, int pos, int controlId)
{
    (void)controlId;
    OnScroll(true, code, pos);
}

void CMapViewEditor::OnRButtonUp(unsigned flags, QPoint point)
{
    (void)flags, (void)point;
    m_mouseMode = 0;
}

std::optional<MapClick> CMapViewEditor::CellAt(QPoint point)
{
    const QRect view = MapViewRect();
    if (!view.contains(point))
        return std::nullopt;
    // The point lies inside the view, so each quotient is 0 to 15: at scroll 10, a point 35 pixels
    // in is cell 12.
    return MapClick{m_scrollX + (point.x() - view.left()) / kCellPixels,
                    m_scrollY + (point.y() - view.top()) / kCellPixels};
}

int CMapViewEditor::PickerTileAt(QPoint point)
{
    const QRect picker = TilePickerRect();
    if (!picker.contains(point))
        return -1;
    // The picker has 16 tiles a row: a point 40 pixels right and 20 down is column 2 of row 1,
    // tile 18.
    return (point.x() - picker.left()) / kCellPixels + 16 * ((point.y() - picker.top()) / kCellPixels);
}

std::optional<MapClick> CMapViewEditor::TrackHover(QPoint point)
{
    auto hovering = Get<Gui::Static>(IDC_HOVERING);
    const auto cell = CellAt(point);
    if (!cell) {
        // An x of -1 stands for no cell, so the text is cleared once on leaving and not at each
        // further move.
        if (m_hovered.x != -1) {
            hovering.SetText("");
            m_hovered.x = -1;
        }
        return std::nullopt;
    }
    if (*cell == m_hovered)
        return std::nullopt;
    m_hovered = *cell;
    hovering.SetText(MapView::CellText(cell->x, cell->y));
    return cell;
}

bool CMapViewEditor::EditTint(std::uint8_t& tint)
{
    CTint dialog(Window());
    dialog.m_tint = tint;
    dialog.m_variant = m_proj->TintVariant;
    if (dialog.DoModal() != IDOK)
        return false;
    tint = static_cast<std::uint8_t>(dialog.m_tint);
    // The variant belongs to the project, not to this tile, so the tinted palettes are rebuilt
    // only when it really changed.
    if (dialog.m_variant != m_proj->TintVariant) {
        m_proj->TintVariant = static_cast<std::uint8_t>(dialog.m_variant);
        m_proj->BuildTintPalettes();
    }
    return true;
}

Maps::CellView CMapViewEditor::ViewState(const Gfx::Rect& view, int currentTile) const
{
    CellView v;
    v.view = view;
    v.scrollX = m_scrollX;
    v.scrollY = m_scrollY;
    // The pencil has no rectangle, and in the right button's modes m_drag still holds an earlier
    // drag that must not show.
    if (m_mouseMode == 1 && m_tool != 0)
        v.drag = m_drag;
    v.dragShowsTile = m_tool == 1;
    v.tile = currentTile;
    if (m_proj->ShowLastClick)
        v.lastClick = std::pair{m_lastClick.x, m_lastClick.y};
    return v;
}

void CMapViewEditor::DrawPickerArea(const Gfx::ImageList& tiles, int current)
{
    if (!m_picture.IsAttached())
        return;
    const QRect area = TilePickerRect();
    const Gfx::Rect picker = MapView::ToGfx(area);
    Gfx::Painter p(m_picture.Clear(picker));
    p.SetClip(picker);
    for (int i = 0; i < 128; ++i)
        tiles.Draw(p, i, picker.left + kCellPixels * (i % 16), picker.top + kCellPixels * (i / 16));
    MapView::CellOutline(p, picker.left + kCellPixels * (current % 16), picker.top + kCellPixels * (current / 16));
    InvalidateRect(area);
}

void CMapViewEditor::DrawToolArea(const QRect& area, int tools, int selected)
{
    if (!m_picture.IsAttached())
        return;
    const Gfx::Rect strip = MapView::ToGfx(area);
    Gfx::Painter p(m_picture.Clear(strip));
    p.SetClip(strip);
    // The selected forms follow the plain images: with 4 tools, a selected tool 1 draws image 5.
    for (int k = 0; k < tools; ++k)
        m_toolImages.Draw(p, k == selected ? k + tools : k, strip.left + MapView::kToolPixels * k, strip.top);
    InvalidateRect(area);
}

void CMapViewEditor::LoadToolImages(unsigned resourceId)
{
    // A list with an image width has been set up already; going on would load the strip again.
    if (m_toolImages.ImageWidth() != 0)
        return;
    m_toolImages = Gfx::ImageList(MapView::kToolPixels, MapView::kToolPixels, true);
    if (const auto image = Imaging::LoadResourceImage(Resources(), resourceId, "PNG"))
        m_toolImages.Add(Gui::ImageSurface(*image), 0x000000);
}

bool CMapViewEditor::Checked(int id)
{
    return Get<Gui::Button>(id).GetCheck() == BST_CHECKED;
}

void CMapViewEditor::Check(int id, bool on)
{
    Get<Gui::Button>(id).SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void CMapViewEditor::SetTextQuietly(int id, const std::string& text)
{
    // The earlier value is restored, not false, so a quiet change inside another one does not end
    // the outer one's silence.
    const bool was = m_filling;
    m_filling = true;
    Get<Gui::Edit>(id).SetText(text);
    m_filling = was;
}
