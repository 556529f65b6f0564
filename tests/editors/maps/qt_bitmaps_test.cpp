// Our bitmaps against Qt's reader and writer: Qt reads an export in the canvas colours, and
// Qt's own 8-bit files import.
#include "editors/maps/CanvasBitmap.h"

#include "canvas_fixture.h"
#include "tests/platform_ui/ui_test_support.h"
#include "tests/support/ScratchFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using CanvasTest::BaseColour;
using CanvasTest::Canvas;
using CanvasTest::MakeProject;

// Two groups of four colour values. The first test looks a pixel up at 4 * group + value, so group
// 1 with value 2 is entry 6, which holds 0x02.
const std::vector<std::uint8_t> kPalette{0x0F, 0x21, 0x16, 0x30, 0x0F, 0x01, 0x02, 0x03};

TEST(QtBitmaps, QtReadsAnExportInTheCanvasColours)
{
    UiTest::App();
    auto project = MakeProject();
    // Three by two cells give the 24 x 16 pixels checked below. Cell 2 is empty (0xFF), tiles 0
    // and 1 are each used twice, and the groups are mixed, so a wrong tile or a wrong group shows.
    Canvas k(3, 3, 2, {0, 1, 0xFF, 2, 0, 1}, {0, 1, 0, 1, 1, 0});
    k.c.colorCount = 8;
    // The values stay in 0..3. Without i / 5 the pattern would repeat every four pixels and all
    // tile rows would be equal, so swapped rows would pass.
    for (std::size_t i = 0; i < k.pixels.size(); ++i)
        k.pixels[i] = static_cast<std::uint8_t>((i * 3 + i / 5) & 3);
    const std::vector<std::uint8_t> file = CanvasBitmapBytes(k.c, *project, kPalette);
    QImage image;
    ASSERT_TRUE(image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"));
    ASSERT_EQ(image.width(), 24);
    ASSERT_EQ(image.height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // Cells count row by row: pixel (17, 9) lies in cell 1 * 3 + 2 = 5, which holds tile 1
            // in group 0.
            const int cell = (y >> 3) * 3 + (x >> 3);
            const int tile = k.arrangement[static_cast<std::size_t>(cell)];
            // An empty cell is index 0: colour-table entry 0.
            Gfx::Colorref want = BaseColour(kPalette[0]);
            if (tile != 0xFF) {
                const int g = k.groups[static_cast<std::size_t>(cell)];
                want = BaseColour(kPalette[static_cast<std::size_t>(4 * g + k.Pixel(tile, y & 7, x & 7))] & 0x3F);
            }
            const QRgb got = image.pixel(x, y);
            // Qt's pixel is put back into the form BaseColour returns, so both sides compare as
            // one value.
            ASSERT_EQ(Gfx::Rgb(static_cast<unsigned>(qRed(got)), static_cast<unsigned>(qGreen(got)),
                               static_cast<unsigned>(qBlue(got))),
                      want)
                << x << "," << y;
        }
}

TEST(QtBitmaps, QtsEightBitFilesImport)
{
    UiTest::App();
    auto project = MakeProject();
    // 16 x 8 in the four colours of group 0: value (x + y) & 3.
    QImage image(16, 8, QImage::Format_Indexed8);
    image.setColorCount(4);
    for (int j = 0; j < 4; ++j) {
        const Gfx::Colorref c = BaseColour(kPalette[static_cast<std::size_t>(j)] & 0x3F);
        image.setColor(j, qRgb(static_cast<int>(Gfx::RedOf(c)), static_cast<int>(Gfx::GreenOf(c)),
                               static_cast<int>(Gfx::BlueOf(c))));
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, static_cast<uint>((x + y) & 3));
    TestSupport::ScratchFolder folder("qtbitmaps");
    const std::string path = folder / "qt8.bmp";
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    Canvas k(2, 2, 1, {0, 1});
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette, path), "");
    // Tile t starts at image column 8 * t. Pixel x 3, y 2 of tile 1 is image column 11, so (11 +
    // 2) & 3 = 1.
    for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(k.Pixel(t, y, x), (8 * t + x + y) & 3) << t << " " << x << "," << y;
}

} // namespace
