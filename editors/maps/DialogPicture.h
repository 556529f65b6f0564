#pragma once
// The picture a graphic dialog draws its game graphics into: a surface the size of the client
// area, drawn with Gfx::Painter and shown through Gui::Canvas::DrawSurface in the dialog's drawing
// areas only, on a layer above the controls (so no group-box panel tints a pixel) that lets every
// click through to the dialog.
#include "platform/gfx/painter.h"
#include "platform/gfx/rect.h"
#include "platform/gfx/surface.h"

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace Gui {
class Canvas;
class Dialog;
} // namespace Gui

class DialogPicture {
public:
    using Overlay = std::function<void(Gui::Canvas&)>;

    DialogPicture() = default;
    ~DialogPicture();
    DialogPicture(const DialogPicture&) = delete;
    DialogPicture& operator=(const DialogPicture&) = delete;

    // Sizes the surface to the dialog's client area and shows it in the areas; overlay draws on
    // top of them (text such as a picker's mark). Call from OnInitDialog.
    void Attach(Gui::Dialog& dialog, std::vector<Gfx::Rect> areas, Overlay overlay = {});
    // Clears the surface to the background; draw into it with the painter.
    Gfx::Surface& Clear();
    // Clears one rectangle of it only.
    Gfx::Surface& Clear(const Gfx::Rect& area);
    bool IsAttached() const { return !areas_.empty(); }
    const Gfx::Surface& Surface() const { return surface_; }
    const std::vector<Gfx::Rect>& Areas() const { return areas_; }
    // Shows the picture again.
    void Invalidate();
    // Paints the areas and the overlay (the layer's own paint).
    void Paint(Gui::Canvas& canvas) const;

private:
    QPointer<QWidget> layer_; // owned by the dialog's client area
    Gfx::Surface surface_;
    Gfx::Colorref background_ = 0xF0F0F0;
    std::vector<Gfx::Rect> areas_;
    Overlay overlay_;
};
