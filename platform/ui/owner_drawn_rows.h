#pragma once

#include <QRect>

#include <functional>

namespace Gui {

class Canvas;
class ListView;

// A row of an owner-drawn list view to paint: its index, its rectangle across every column in the
// list's client coordinates, and its LVIS_SELECTED and LVIS_FOCUSED state.
struct RowDrawInfo {
    int item = -1;
    QRect rect;
    unsigned state = 0;
};

// Owner-drawn fixed rows of a list view: the owner paints each whole row through a Canvas (the
// control draws no text of its own), every row as high as the owner measures. Call Remeasure
// when the measure changes (a new font).
namespace OwnerDrawnRows {

using Painter = std::function<void(Canvas& canvas, const RowDrawInfo& row)>;
using Measure = std::function<int()>;

void Install(ListView& list, Painter paint, Measure rowHeight);
void Remeasure(ListView& list);

} // namespace OwnerDrawnRows

} // namespace Gui
