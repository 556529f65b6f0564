#pragma once

#include <cstdint>

namespace Gui {

// The system colours the owner-drawn controls paint with (COLOR_* of win_codes.h), as COLORREF
// (0x00BBGGRR): read from the application palette at each call, so a palette change shows at the
// next paint. Where the palette has no role (hot-track, inactive caption) the colour is fixed.
// An index outside the table gives black.
std::uint32_t GetSysColor(int index);

// SM_CXVSCROLL (the width of a vertical scroll bar, from the style), SM_CYBORDER, SM_CYEDGE; 0 otherwise.
int GetSystemMetrics(int index);

} // namespace Gui
