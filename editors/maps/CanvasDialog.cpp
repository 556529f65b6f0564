/*
 * Passes mouse events to the shared canvas state and redraws only when the canvas reports that
 * something happened.
 */
#include "editors/maps/CanvasDialog.h"

void CCanvasDialog::Show()
{
    if (m_picture.Surface().Width() == 0)
        return; // still starting
    Draw();
    m_picture.Invalidate();
}

void CCanvasDialog::OnLButtonDown(unsigned, QPoint point)
{
    if (CanvasMouseDown(m_canvas, point.x(), point.y(), false) != CanvasNothing)
        Show();
}

void CCanvasDialog::OnRButtonDown(unsigned, QPoint point)
{
    if (CanvasMouseDown(m_canvas, point.x(), point.y(), true) != CanvasNothing)
        Show();
}

void CCanvasDialog::OnLButtonUp(unsigned, QPoint)
{
    // Both buttons share this one mode, so releasing either ends the drag, even one begun with the
    // other.
    m_canvas.dragMode = 0;
}

void CCanvasDialog::OnRButtonUp(unsigned, QPoint)
{
    m_canvas.dragMode = 0;
}

void CCanvasDialog::OnMouseMove(unsigned, QPoint point)
{
    if (CanvasMouseMove(m_canvas, point.x(), point.y()))
        Show();
}
