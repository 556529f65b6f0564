#pragma once

#include "platform/gfx/surface.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QImage;
class QPainter;

namespace Gui {

// The drawing operations of owner-drawn controls, with the window system's rules, over a
// QPainter. Colours are COLORREF (0x00BBGGRR). Rectangles have half-open edges as in GDI:
// QRect(left, top, width, height) covers x in [left, left + width).
class Canvas {
public:
    explicit Canvas(QPainter& painter);

    QPainter& Painter() { return painter_; }

    // Pen and brush: a solid pen of width 1 (or none), a solid brush (or hollow).
    void SetPen(std::uint32_t colour);
    void SetNullPen();
    void SetBrush(std::uint32_t colour);
    void SetHollowBrush();
    // Returns the font that was selected.
    QFont SelectFont(const QFont& font);
    const QFont& Font() const { return state_.font; }
    std::uint32_t SetTextColor(std::uint32_t colour);
    std::uint32_t GetTextColor() const { return state_.textColour; }
    std::uint32_t SetBkColor(std::uint32_t colour);
    // TRANSPARENT or OPAQUE; returns the previous mode.
    int SetBkMode(int mode);

    // SaveDC and RestoreDC of the state above (and of the painter's clip and transform).
    void Save();
    void Restore();

    void SetPixel(int x, int y, std::uint32_t colour);
    void FillRect(const QRect& r, std::uint32_t colour);
    // Outline with the pen, 1 px inside r; interior with the brush.
    void Rectangle(const QRect& r);
    void MoveTo(int x, int y);
    // A line to (x, y) without (x, y) itself.
    void LineTo(int x, int y);
    void DrawFocusRect(const QRect& r);
    // Constant-alpha blend of one colour over r (a 1x1 source stretched, no per-pixel alpha).
    void BlendFill(const QRect& r, std::uint32_t colour, int alpha);
    // DFC_SCROLL with DFCS_SCROLLUP or DFCS_SCROLLDOWN (plus DFCS_FLAT): a scroll arrow button in
    // r, face in COLOR_BTNFACE, the arrow in COLOR_BTNTEXT; flat means a 1-pixel COLOR_GRAYTEXT frame
    // instead of the raised edges. Other types draw nothing.
    void DrawFrameControl(const QRect& r, unsigned type, unsigned state);

    // Text with the DT_* flags. With DT_CALCRECT nothing is drawn: r keeps its top-left corner
    // and gets the text's size (its width stays for DT_WORDBREAK). Returns the text's height.
    int DrawText(std::string_view text, QRect& r, unsigned flags);
    void TextOut(int x, int y, std::string_view text);
    QSize GetTextExtent(std::string_view text) const;
    struct TextMetrics {
        int height = 0;
        int ascent = 0;
        int descent = 0;
        int externalLeading = 0;
        int averageCharWidth = 0;
    };
    TextMetrics GetTextMetrics() const;

    // Images at their natural size: a QImage with its alpha, or a software-rendered surface.
    void DrawImage(int x, int y, const QImage& image);
    void DrawSurface(int x, int y, const Gfx::Surface& surface);

private:
    struct State {
        std::optional<std::uint32_t> pen = 0u;
        std::optional<std::uint32_t> brush = 0xFFFFFFu;
        QFont font;
        std::uint32_t textColour = 0;
        std::uint32_t bkColour = 0xFFFFFFu;
        int bkMode = 2; // OPAQUE
    };

    QPainter& painter_;
    State state_;
    std::vector<State> saved_;
    QPoint position_;
};

// A copy of a software-rendered surface as an image Qt can show.
QImage SurfaceImage(const Gfx::Surface& surface);
// The other way: an image's colours as an opaque surface (its alpha dropped), for image lists.
Gfx::Surface ImageSurface(const QImage& image);

} // namespace Gui
