/*
 * Turns point sizes into pixel heights for the screen at hand and keeps them as font descriptions.
 * Create measures the screen once and fills the four slots through two loaders, both of which use
 * MulDiv for the rounding; ToQFont converts a description when a dialog or title needs a real
 * font.
 */
#include "ui/FontSet.h"

#include "core/error_lines.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>

QFont FontSpec::ToQFont() const
{
    QFont f(QString::fromStdString(face));
    // The sign is dropped, so -11 gives 11 pixels; 0 becomes 12 because a pixel size must be
    // positive.
    f.setPixelSize(height < 0 ? -height : (height > 0 ? height : 12));
    // The number is passed on unconverted, which relies on QFont using the same scale, 400 for
    // normal and 700 for bold.
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, where two ints cannot overflow.
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    // Half the divisor is added to the magnitude and the sign put back later: 140 * 96 / 720 is
    // (13440 + 360) / 720 = 19.
    const std::int64_t q = ((p < 0 ? -p : p) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -q : q);
}

namespace {

// Fonts need the window system: without a GUI application none can be made.
bool CanMakeFonts()
{
    return QGuiApplication::instance() != nullptr;
}

bool LoadFont(std::optional<FontSpec>& font, const std::string& face, int tenths, int dpiY)
{
    if (!CanMakeFonts() || face.empty() || tenths <= 0) {
        TV_ERROR("(anonymous namespace)::LoadFont",
                 "Failed to load point font '" + face + "' " + std::to_string(tenths / 10) + " pt");
        return false;
    }
    // Sizes come in tenths of a point, hence 720 for 72 points per inch: 80 at 96 dpi gives a
    // height of -11.
    font = FontSpec{face, -MulDiv(tenths, dpiY, 720), 400};
    return true;
}

bool LoadFontIndirect(int dpiY, std::optional<FontSpec>& font, const std::string& face)
{
    const std::string cut = face.substr(0, 31); // a logical font's face holds 32 characters with its end
    if (!CanMakeFonts() || cut.empty()) {
        TV_ERROR("(anonymous namespace)::LoadFontIndirect",
                 "Failed to load indirect font '" + face + "' " + "36" + " pt" + " weight " + "700");
        return false;
    }
    font = FontSpec{cut, -MulDiv(36, dpiY, 72), 700};
    return true;
}

} // namespace

int FontSet::ScreenDpiY()
{
    // The cast yields null for an application without a GUI, which then uses the 96 below.
    if (auto* app = qobject_cast<QGuiApplication*>(QGuiApplication::instance()))
        if (QScreen* screen = app->primaryScreen())
            return static_cast<int>(screen->logicalDotsPerInchY() + 0.5);
    return 96;
}

void FontSet::Create()
{
    const int dpiY = ScreenDpiY();
    LoadFontIndirect(dpiY, m_fonts[0], "Verdana");
    LoadFont(m_fonts[1], "Verdana", 140, dpiY);
    LoadFont(m_fonts[2], "Verdana", 120, dpiY);
    LoadFont(m_fonts[3], "Tahoma", 80, dpiY);
}

void FontSet::Destroy()
{
    for (int i = 3; i >= 0; --i)
        m_fonts[i].reset();
}
