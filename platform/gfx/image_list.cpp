/*
 * Cuts strips into equal cells and keeps each cell as its own surface with a flag per pixel, so
 * the mask colour is compared once, on adding, and drawing only reads the flags. Cells are
 * numbered in the order they were added, and removing one moves the later ones down. Drawing
 * writes straight into the painter's target, so it does its own clipping instead of going through
 * the painter's pixel calls.
 */
#include "platform/gfx/image_list.h"

#include <algorithm>

namespace Gfx {

ImageList::ImageList(int cx, int cy, bool masked) : cx_(cx > 0 ? cx : 0), cy_(cy > 0 ? cy : 0), masked_(masked) {}

int ImageList::Add(const Surface& strip, Colorref mask)
{
    if (cx_ <= 0 || cy_ <= 0 || strip.Width() < cx_)
        return -1;
    const int first = Count();
    // A strip 70 wide with cells 32 wide gives 2 images; the last 6 columns are not used.
    const int n = strip.Width() / cx_;
    for (int i = 0; i < n; ++i) {
        Entry e{Surface(cx_, cy_), std::vector<bool>(static_cast<std::size_t>(cx_) * static_cast<std::size_t>(cy_))};
        for (int y = 0; y < cy_; ++y)
            for (int x = 0; x < cx_; ++x) {
                // Rows the strip does not have read as black, as in a bitmap that is too short.
                const Colorref c = y < strip.Height() ? strip.GetPixel(i * cx_ + x, y) : 0;
                e.pixels.SetPixel(x, y, c);
                e.transparent[static_cast<std::size_t>(y * cx_ + x)] = masked_ && c == mask;
            }
        images_.push_back(std::move(e));
    }
    return first;
}

bool ImageList::Remove(int index)
{
    if (index == -1) {
        images_.clear();
        return true;
    }
    if (index < 0 || index >= Count())
        return false;
    images_.erase(images_.begin() + index);
    return true;
}

void ImageList::Draw(Painter& painter, int index, int x, int y) const
{
    if (index < 0 || index >= Count())
        return;
    const Entry& e = images_[static_cast<std::size_t>(index)];
    // Row by row over the part inside the clip: a whole map of tiles is drawn this way.
    const Rect c = Rect{x, y, x + cx_, y + cy_}.Intersected(painter.Clip());
    // The painter cuts its clip to the target, so a part that is not empty lies inside both the
    // image and the target.
    if (c.IsEmpty())
        return;
    Surface& target = painter.Target();
    const auto src = e.pixels.Pixels();
    const auto dst = target.Pixels();
    const int width = c.Width();
    for (int ty = c.top; ty < c.bottom; ++ty) {
        // An image drawn at x = -4 with the clip starting at 0 is read from its column 4.
        const std::size_t from =
            static_cast<std::size_t>(ty - y) * static_cast<std::size_t>(cx_) + static_cast<std::size_t>(c.left - x);
        const std::size_t to =
            static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.Width()) + static_cast<std::size_t>(c.left);
        if (!masked_) {
            std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), width,
                        dst.begin() + static_cast<std::ptrdiff_t>(to));
            continue;
        }
        for (int i = 0; i < width; ++i)
            if (!e.transparent[from + static_cast<std::size_t>(i)])
                dst[to + static_cast<std::size_t>(i)] = src[from + static_cast<std::size_t>(i)];
    }
}

} // namespace Gfx
