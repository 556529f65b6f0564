/*
 * Measures painting by running it on a transparent image larger than the client area and scanning
 * for pixels whose alpha is not zero. DrawnAreaOf wraps the result of InkBounds for the layout
 * check.
 */
#include "ui/InkBounds.h"

#include "platform/ui/canvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Ui {

QRect InkBounds(QSize size, const std::function<void(Gui::Canvas&)>& paint)
{
    if (size.isEmpty())
        return {};
    // A margin around the client area keeps what would be cut off at its edges.
    constexpr int kMargin = 64;
    // A 100 x 20 client area gives a 228 x 148 image; ink more than 64 pixels outside the client
    // area is not seen.
    const QSize whole = size + QSize(2 * kMargin, 2 * kMargin);
    QImage image(whole, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(kMargin, kMargin);
        Gui::Canvas canvas(painter);
        paint(canvas);
    }
    // The limits start inverted, so the first inked pixel sets all four, and right staying at -1
    // means that nothing was drawn.
    int left = whole.width(), top = whole.height(), right = -1, bottom = -1;
    for (int y = 0; y < whole.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // Both corners are inclusive: a single pixel at image (70, 80) becomes a 1 x 1 rectangle at
    // client (6, 16).
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)).translated(-kMargin, -kMargin);
}

std::vector<Gui::LayoutCheck::DrawnArea> DrawnAreaOf(const std::string& name, QSize size,
                                                     const std::function<void(Gui::Canvas&)>& paint)
{
    const QRect ink = InkBounds(size, paint);
    if (ink.isEmpty())
        return {};
    return {{name, ink}};
}

} // namespace Ui
