/*
 * Keeps a dialog's drawing in an off-screen surface and shows it through a child widget over the
 * client area. Attach comes first: it sizes the surface, takes the window colour as background and
 * creates the layer. Callers then clear, draw and invalidate, and the layer's paint event calls
 * back into Paint.
 */
#include "editors/maps/DialogPicture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

class PictureLayer : public QWidget {
public:
    PictureLayer(QWidget* parent, const DialogPicture& picture) : QWidget(parent), picture_(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Pixels outside the drawing areas stay unpainted, so the controls beneath remain visible.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Gui::Canvas canvas(painter);
        picture_.Paint(canvas);
    }

private:
    const DialogPicture& picture_;
};

} // namespace

DialogPicture::~DialogPicture()
{
    // The layer paints from this object and must not outlive it. If the client area has already
    // deleted it, the QPointer is null and the delete does nothing.
    delete layer_.data();
}

void DialogPicture::Attach(Gui::Dialog& dialog, std::vector<Gfx::Rect> areas, Overlay overlay)
{
    areas_ = std::move(areas);
    overlay_ = std::move(overlay);
    QWidget* client = dialog.ClientArea();
    if (!client)
        return;
    const QColor c = client->palette().color(QPalette::Window);
    background_ =
        Gfx::Rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
    surface_ = Gfx::Surface(client->width(), client->height(), background_);
    // A repeated Attach replaces the earlier layer instead of stacking a second one.
    delete layer_.data();
    layer_ = new PictureLayer(client, *this);
    layer_->setGeometry(0, 0, client->width(), client->height());
    layer_->raise();
    layer_->show();
}

Gfx::Surface& DialogPicture::Clear()
{
    for (Gfx::Argb& p : surface_.Pixels())
        p = Gfx::ToArgb(background_);
    return surface_;
}

Gfx::Surface& DialogPicture::Clear(const Gfx::Rect& area)
{
    Gfx::Painter(surface_).FillRect(area, background_);
    return surface_;
}

void DialogPicture::Invalidate()
{
    if (layer_)
        layer_->update();
}

void DialogPicture::Paint(Gui::Canvas& canvas) const
{
    QPainter& painter = canvas.Painter();
    for (const Gfx::Rect& a : areas_) {
        painter.save();
        // The surface is drawn from the client origin each time and the clip picks out the area;
        // restoring lifts the clip before the overlay draws.
        painter.setClipRect(QRect(a.left, a.top, a.Width(), a.Height()));
        canvas.DrawSurface(0, 0, surface_);
        painter.restore();
    }
    if (overlay_)
        overlay_(canvas);
}
