/*
 * Answers colour and size queries from the current Qt palette and style, with constants for what
 * these do not cover. GetSysColor picks a palette role for the index and Ref packs it into a
 * COLORREF; GetSystemMetrics asks the style for the scroll bar width.
 */
#include "platform/ui/sys_colours.h"

#include "platform/ui/win_codes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace Gui {

namespace {

// Red goes in the lowest byte, the reverse of the usual 0xRRGGBB: red 0x12, green 0x34, blue 0x56
// gives 0x563412.
std::uint32_t Ref(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

} // namespace

std::uint32_t GetSysColor(int index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return Ref(p.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT: return Ref(p.color(QPalette::Active, QPalette::Text));
    case COLOR_BTNFACE: return Ref(p.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT: return Ref(p.color(QPalette::Active, QPalette::ButtonText));
    // Grey text is the ordinary text role in the disabled group, so it follows the palette's
    // disabled look.
    case COLOR_GRAYTEXT: return Ref(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_HIGHLIGHT: return Ref(p.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return Ref(p.color(QPalette::Active, QPalette::HighlightedText));
    // No palette role: the classic light scheme's colours.
    case COLOR_HOTLIGHT: return 0xCC6600;        // red 0x00, green 0x66, blue 0xCC
    case COLOR_INACTIVECAPTION: return 0xDBCDBF; // red 0xBF, green 0xCD, blue 0xDB
    case COLOR_INACTIVECAPTIONTEXT: return 0x000000;
    default: return 0;
    }
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXVSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CYBORDER: return 1;
    case SM_CYEDGE: return 2;
    default: return 0;
    }
}

} // namespace Gui
