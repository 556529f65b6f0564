#pragma once

#include "platform/ui/widget_hook.h"

#include <cstdint>
#include <optional>

// A colour swatch: the client area filled with the colour its owner sets, in a 1-pixel black frame.
class CColorStatic : public Gui::WidgetHook {
public:
    // The colour (COLORREF) and the brush made from it; the control is painted again.
    void SetColor(std::uint32_t colour);
    std::uint32_t Color() const { return m_color; }
    // The reflected colour query: the brush for CTLCOLOR_STATIC, none for other kinds.
    std::optional<std::uint32_t> CtlColor(int kind) const;

    static constexpr int CTLCOLOR_STATIC = 6;

protected:
    bool OnPaint(Gui::Canvas& canvas, const QRect& client) override;

private:
    std::uint32_t m_color = 0;
    std::optional<std::uint32_t> m_brush;
};
