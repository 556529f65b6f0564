#pragma once

#include "ui/FontSet.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <string>

class QWidget;
namespace Gui {
class Canvas;
}

// The two-line title banner of the main dialog: the title in the full-size title font, the
// subtitle below it in the second font.
class DualTitle {
public:
    DualTitle();

    void Init(QWidget* owner);
    // Draws (or, with measureOnly, only measures) the banner from the given top and sets out to
    // the rectangle it covers. An empty title leaves out as it is.
    void Paint(Gui::Canvas& canvas, int top, bool measureOnly, QRect& out) const;

    std::string title;
    std::string subtitle;
    std::uint32_t startColour = 0;
    std::uint32_t endColour = 0xFF7F00;
    QWidget* owner = nullptr;
    std::optional<FontSpec> titleFont;
    std::optional<FontSpec> subtitleFont;
};
