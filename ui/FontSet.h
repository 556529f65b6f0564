#pragma once

#include <QFont>

#include <optional>
#include <string>

// A font as the dialogs describe it: a face, a character height in pixels written negative (as
// the window system's logical fonts do) and a weight. Copies scaled by a factor keep the face.
struct FontSpec {
    std::string face;
    int height = 0; // negative: character height in pixels
    int weight = 400;

    QFont ToQFont() const;
};

// The application's four fonts, in this order: the title font (Verdana 36 pt bold), Verdana
// 14 pt, Verdana 12 pt, and the dialog font (Tahoma 8 pt) that every dialog applies to itself.
// A font that could not be made stays empty, and the dialogs that would use it keep their own.
class FontSet {
public:
    FontSet() = default;
    // Makes the four fonts, measured against the screen (96 pixels per inch without one).
    void Create();
    void Destroy();

    const std::optional<FontSpec>& Title() const { return m_fonts[0]; }
    const std::optional<FontSpec>& Second() const { return m_fonts[1]; }
    const std::optional<FontSpec>& Third() const { return m_fonts[2]; }
    const std::optional<FontSpec>& Dialog() const { return m_fonts[3]; }

    // The screen's vertical pixels per logical inch.
    static int ScreenDpiY();

private:
    std::optional<FontSpec> m_fonts[4];
};

// The window system's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);
