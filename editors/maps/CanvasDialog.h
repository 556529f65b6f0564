#pragma once
// The base of the graphic sub-editors that paint on an NES tile canvas: the canvas, the picture
// the dialog shows it in, and the mouse as every one of them takes it (a press picks or paints,
// the right button with the second colour, a drag goes on painting, a release ends it).
#include "editors/maps/DialogPicture.h"
#include "editors/maps/TileCanvas.h"
#include "ui/SaveableDialog.h"

class CCanvasDialog : public CSaveableDialog {
public:
    using CSaveableDialog::CSaveableDialog;

    sTileCanvas m_canvas;

protected:
    // Draws the whole picture into the picture's surface.
    virtual void Draw() = 0;
    // Draws and shows the picture again (nothing while the dialog is still starting).
    void Show();

    void OnLButtonDown(unsigned flags, QPoint point) override;
    void OnRButtonDown(unsigned flags, QPoint point) override;
    void OnLButtonUp(unsigned flags, QPoint point) override;
    void OnRButtonUp(unsigned flags, QPoint point) override;
    void OnMouseMove(unsigned flags, QPoint point) override;

    DialogPicture m_picture;
};
