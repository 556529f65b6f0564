#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace Gui {
class Canvas;
class Dialog;
} // namespace Gui

// The second base of the dialogs that paint a background: when enabled the client area is filled
// with the window colour, and a picture, if one is given, is drawn at its own size. No dialog of
// the program gives it a picture or a brush, so both pairs stay empty.
class CBackgroundMixin {
public:
    virtual ~CBackgroundMixin() = default;

    void SetBackgroundEnabled(bool on);
    bool BackgroundEnabled() const { return m_enabled; }
    virtual void PaintBackground(Gui::Canvas& canvas, const QRect& client);
    virtual void PaintForeground(Gui::Canvas& canvas, const QRect& client);

    // The brush (a colour) for controls that show the dialog's background: the active brush when
    // the background is enabled and the brush exists; none otherwise.
    std::optional<std::uint32_t> TransparentBrush() const;

    // How a control of the window class is coloured over this background.
    struct CtlColour {
        bool whiteBrush = true; // the white stock brush (else `brush`)
        std::optional<std::uint32_t> brush;
        bool transparentMode = false; // background mode set to transparent, brush origin moved
    };
    CtlColour OnCtlColor(std::string_view className, bool exTransparent) const;

    static constexpr std::uint32_t kWindowColour = 0xFFFFFF; // the system window colour

protected:
    int m_pictureX = 0;
    int m_pictureY = 0;

private:
    struct Pair {
        std::optional<QImage> picture;
        std::optional<std::uint32_t> brush;
    };
    Pair m_on;
    Pair m_off;
    const Pair* m_active = &m_off;
    bool m_enabled = false;
};

// The painting of both background dialogs: background, then the title, then the foreground.
void PaintBackgroundDialog(Gui::Dialog& dialog, CBackgroundMixin& mixin, Gui::Canvas& canvas,
                           const std::function<void(Gui::Canvas&)>& paintTitle);
