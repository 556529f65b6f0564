#include "editors/maps/DomainGrid.h"

namespace Maps {

DomainGridLines DomainGridAt(int sx, int sy, const Gfx::Rect& view)
{
    // hx, hy count half domains (16 cells): the first half-domain edge at or after the view's start.
    const int hx = (sx + 15) >> 4, hy = (sy + 15) >> 4;
    DomainGridLines g;
    g.vertical = hx % 2 == 0;
    g.horizontal = hy % 2 == 0;
    g.x = (sx & 15) == 0 ? view.left : view.left + (16 - (sx & 15)) * 16;
    g.y = (sy & 15) == 0 ? view.top : view.top + (16 - (sy & 15)) * 16;
    g.label = g.vertical || g.horizontal;
    g.labelX = g.vertical ? g.x : 0;
    g.labelY = g.horizontal ? g.y : 0;
    g.text = std::to_string(hx >> 1) + "," + std::to_string(hy >> 1);
    return g;
}

} // namespace Maps
