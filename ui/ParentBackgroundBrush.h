#pragma once

#include <cstdint>
#include <optional>

namespace Gui {
class Canvas;
class WidgetHook;
} // namespace Gui

// The brush a transparent control paints its background with so that it matches the dialog's
// painted background: the dialog's transparent brush when the dialog is a CBackgroundMixin with
// its background on and a brush, and the control has WS_EX_TRANSPARENT. Then the canvas draws
// text without a background of its own. Otherwise none, and the canvas is left as it was: the
// control paints no background, and Qt shows the dialog's through it.
std::optional<std::uint32_t> GetParentBackgroundBrush(const Gui::WidgetHook& control, Gui::Canvas& canvas);
