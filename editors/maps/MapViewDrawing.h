#pragma once
// What the two map editors' dialogs share in drawing and moving their 16 by 16 cell views: the red
// cell frame, client rectangles as drawing rectangles, and the scroll bar codes.
#include "editors/maps/MapRenderer.h"
#include "platform/gfx/painter.h"
#include "platform/gfx/rect.h"
#include "platform/ui/win_codes.h"

#include <QRect>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace MapView {

inline constexpr int kCellPixels = 16;
inline constexpr int kViewCells = 16;
inline constexpr Gfx::Colorref kRed = 0x0000FF;
inline constexpr Gfx::Colorref kDragFill = 0xFF4080;
inline constexpr int kToolPixels = 25;

inline Gfx::Rect ToGfx(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A 16 by 16 outline with its top-left pixel at (x, y).
inline void CellOutline(Gfx::Painter& p, int x, int y)
{
    Maps::CellFrame(p, x, y);
}

// The scroll position a bar's code leads to from at (a line, a page of 16, the thumb), clamped
// to 0..max; nullopt for the codes that move nothing.
inline std::optional<int> ScrollTarget(int code, int position, int at, int max)
{
    int next = at;
    switch (code) {
    case SB_LINELEFT: next = at - 1; break;
    case SB_LINERIGHT: next = at + 1; break;
    case SB_PAGELEFT: next = at - kViewCells; break;
    case SB_PAGERIGHT: next = at + kViewCells; break;
    case SB_THUMBTRACK: next = position; break;
    default: return std::nullopt;
    }
    return std::clamp(next, 0, max);
}

// A cell as the "Last Click:" and "Hovering:" texts show it.
inline std::string CellText(int x, int y)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%X,%X", x, y);
    return buffer;
}

} // namespace MapView
