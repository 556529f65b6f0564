#pragma once
// Where the overworld view draws its battle-domain grid: domains are 32 by 32 cells, so within a
// 16-cell view at most one vertical and one horizontal domain edge shows, labelled with the
// domain that starts there.
#include "platform/gfx/rect.h"

#include <string>

namespace Maps {

struct DomainGridLines {
    bool vertical = false; // a line at x from the view's top to its bottom
    int x = 0;
    bool horizontal = false; // a line at y across the view
    int y = 0;
    bool label = false; // text drawn with its top-left at (labelX, labelY)
    int labelX = 0, labelY = 0;
    std::string text;
};

// For the view scrolled to cell (sx, sy) with its 256 by 256 pixels at view. A coordinate of the
// label whose line is not drawn is 0, the dialog's client edge.
DomainGridLines DomainGridAt(int sx, int sy, const Gfx::Rect& view);

} // namespace Maps
