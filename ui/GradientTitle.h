#pragma once

#include "ui/FontSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;
namespace Gui {
class Canvas;
}

// The one-line title banner of a dialog, drawn at (8, 8) character by character from the start
// colour towards the end colour (COLORREF values).
class GradientTitle {
public:
    GradientTitle();

    // Takes the owner and, when the application has a title font, that font at 60 % of its height.
    void Init(QWidget* owner);
    void Paint(Gui::Canvas& canvas) const;

    // The colour of each of n characters: the start colour plus i/n of the difference, each
    // channel truncated, so the last one never reaches the end colour.
    static std::vector<std::uint32_t> CharColours(std::uint32_t start, std::uint32_t end, std::size_t n);

    std::string text;
    std::uint32_t startColour = 0;
    std::uint32_t endColour = 0xFF7F00;
    QWidget* owner = nullptr;
    std::optional<FontSpec> font;
};

// Draws text into r as the banners do: one colour when the two are equal, else one character at a
// time moving right by each character's width. Returns the union of the measured rectangles.
QRect PaintRampText(Gui::Canvas& canvas, const std::string& text, std::uint32_t start, std::uint32_t end, QRect r,
                    bool measureOnly);
