/*
 * Checks the GDI-style drawing calls of Canvas by the pixels they leave. A test paints on a small
 * white QImage through a QPainter wrapped in a Canvas, then reads the image back and compares it,
 * as text rows or pixel by pixel. The last tests cover software surfaces turned into or drawn on a
 * QImage, and a widget painted by an installed hook.
 */
#include "platform/ui/canvas.h"

#include "platform/gfx/painter.h"
#include "platform/ui/paint_hook.h"
#include "ui_test_support.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Gui;

namespace {

// Red is the low byte here but the high colour byte of a QRgb, so kQtRed is the same colour in
// Qt's order.
constexpr std::uint32_t kRed = 0x0000FF; // COLORREF
const QRgb kQtRed = qRgb(255, 0, 0);
const QRgb kQtWhite = qRgb(255, 255, 255);

QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// One string a row, with # where the pixel equals c exactly, alpha included.
std::vector<std::string> Picture(const QImage& img, QRgb c)
{
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x)
            row += img.pixel(x, y) == c ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(CanvasTest, GdiFillsFramesAndLinesOnQt)
{
    UiTest::App();
    QImage img = White(5, 5);
    {
        QPainter p(&img);
        Canvas c(p);
        c.SetPen(kRed);
        c.MoveTo(0, 0);
        c.LineTo(4, 0); // end point left out
        c.SetHollowBrush();
        // Covers columns 1 to 3 and rows 2 to 4; the hollow brush leaves (2, 3) white.
        c.Rectangle(QRect(1, 2, 3, 3));
        c.FillRect(QRect(0, 1, 0, 3), kRed); // empty
    }
    EXPECT_EQ(Picture(img, kQtRed), (std::vector<std::string>{"####.", ".....", ".###.", ".#.#.", ".###."}));
}

TEST(CanvasTest, SaveAndRestoreBringBackPenAndTextColour)
{
    UiTest::App();
    QImage img = White(3, 1);
    QPainter p(&img);
    Canvas c(p);
    c.SetTextColor(0x112233);
    c.Save();
    c.SetTextColor(0x445566);
    c.SetNullPen();
    c.Restore();
    EXPECT_EQ(c.GetTextColor(), 0x112233u);
    c.MoveTo(0, 0);
    // The end point is left out, so pixel 2 is the last one drawn.
    c.LineTo(3, 0);
    p.end();
    EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 0)); // the default black pen is back
}

TEST(CanvasTest, CalcRectMeasuresWithoutDrawing)
{
    UiTest::App();
    QImage img = White(200, 50);
    QPainter p(&img);
    Canvas c(p);
    QRect r(8, 8, 1, 1);
    const int h = c.DrawText("Title", r, DT_CALCRECT);
    EXPECT_EQ(r.topLeft(), QPoint(8, 8));
    EXPECT_EQ(r.size(), c.GetTextExtent("Title"));
    EXPECT_EQ(h, r.height());
    p.end();
    EXPECT_EQ(Picture(img, kQtWhite), Picture(White(200, 50), kQtWhite));
}

TEST(CanvasTest, SoftwareSurfacesShowPixelForPixel)
{
    UiTest::App();
    Gfx::Surface s(3, 2, Gfx::Rgb(1, 2, 3));
    // Fills column 1 only: right and bottom are exclusive, so surface pixel (2, 1), later at
    // target (3, 2), keeps the background.
    Gfx::Painter(s).FillRect({1, 0, 2, 2}, Gfx::Rgb(200, 100, 50));
    const QImage img = SurfaceImage(s);
    EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(img.pixel(1, 1), qRgb(200, 100, 50));

    QImage target = White(4, 3);
    {
        QPainter p(&target);
        Canvas(p).DrawSurface(1, 1, s);
    }
    EXPECT_EQ(target.pixel(0, 0), kQtWhite);
    EXPECT_EQ(target.pixel(2, 1), qRgb(200, 100, 50));
    EXPECT_EQ(target.pixel(3, 2), qRgb(1, 2, 3));
}

TEST(CanvasTest, APaintHookDrawsTheWidget)
{
    UiTest::App();
    QWidget w;
    w.resize(10, 10);
    int paints = 0;
    PaintHook::Install(&w, [&](Canvas& c, const QRect& client) {
        ++paints;
        c.FillRect(client, kRed);
    });
    const QImage img = w.grab().toImage();
    EXPECT_GT(paints, 0);
    EXPECT_EQ(img.pixel(5, 5), kQtRed);
}
