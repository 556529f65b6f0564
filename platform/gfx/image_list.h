#pragma once

#include "platform/gfx/colour.h"
#include "platform/gfx/painter.h"
#include "platform/gfx/surface.h"

#include <vector>

namespace Gfx {

// Images of one size, added from strips and drawn by index. A masked list leaves out, when
// drawing, the pixels that had the mask colour when they were added; an unmasked list ignores
// the mask colour and draws opaque. Colours are kept exactly (no reduction to 16 bits).
class ImageList {
public:
    ImageList() = default;
    ImageList(int cx, int cy, bool masked);

    int ImageWidth() const { return cx_; }
    int ImageHeight() const { return cy_; }
    bool IsMasked() const { return masked_; }
    int Count() const { return static_cast<int>(images_.size()); }

    // Splits strip into cx-wide images (a remainder narrower than cx is dropped) and appends them.
    // Returns the index of the first one added, or -1 when the strip holds no whole image.
    int Add(const Surface& strip, Colorref mask);
    // Removes one image; -1 removes all. An index out of range changes nothing; returns whether it did.
    bool Remove(int index);
    // Draws an image with its top-left at (x, y); an index out of range draws nothing.
    void Draw(Painter& painter, int index, int x, int y) const;

    // The image as added (mask pixels keep their colour).
    const Surface& Image(int index) const { return images_.at(static_cast<std::size_t>(index)).pixels; }

private:
    struct Entry {
        Surface pixels;
        std::vector<bool> transparent;
    };

    int cx_ = 0;
    int cy_ = 0;
    bool masked_ = false;
    std::vector<Entry> images_;
};

} // namespace Gfx
