/*
 * Checks the conversion between a tile canvas and an indexed bitmap, first in memory and then
 * through files. Exports are compared byte by byte with the BMP layout. Imports parse the bytes
 * into a view, which has to succeed before ApplyCanvasBitmap matches the view's colours to the
 * palette and writes pixel values into the canvas buffers. The file tests run the same conversion
 * through ImportCanvasBitmapFile and ExportCanvasBitmapFile, which return an empty string on
 * success and a message otherwise; a refused import must leave the pixels alone and a failed
 * export the old file.
 */
#include "editors/maps/CanvasBitmap.h"

#include "canvas_fixture.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include "core/io_functions.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using CanvasTest::BaseColour;
using CanvasTest::Canvas;
using CanvasTest::MakeProject;
using TestSupport::BmpSpec;
using TestSupport::BuildBmp;

// Four distinct colours per group.
const std::vector<std::uint8_t> kPalette16{0x0F, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13,
                                           0x20, 0x21, 0x22, 0x23, 0x30, 0x31, 0x32, 0x33};

// Fills the pixels with values 0 to 3. The i / 7 term makes the rows of a tile differ: i * 5 alone
// repeats every 4 pixels, so all rows would be equal and a swapped row would go unnoticed. With
// it, pixel 0 is 0 and pixel 8, the start of the next row, is (40 + 1) & 3 = 1.
void Scribble(Canvas& k)
{
    for (std::size_t i = 0; i < k.pixels.size(); ++i)
        k.pixels[i] = static_cast<std::uint8_t>((i * 5 + i / 7) & 3);
}

TEST(CanvasBitmapExport, TwoByTwoCellsGiveTheExactFile)
{
    auto project = MakeProject();
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    k.Pixel(0, 0, 0) = 1; // top-left pixel
    k.Pixel(3, 7, 7) = 3; // bottom-right pixel
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    const auto f = CanvasBitmapBytes(k.c, *project, palette);
    // 54 header bytes, 16 colour entries of 4 bytes and 16 rows of 8 bytes: 54 + 64 + 128 = 246.
    ASSERT_EQ(f.size(), 246u);
    // Little-endian fields: pixel data at 118, info header of 40 bytes, 16 x 16 pixels, 1 plane, 4
    // bits. The colours-used field is 0, which in a 4-bit file means a full table of 16 entries,
    // and so the pixels start at 54 + 64 = 118.
    const std::vector<std::uint8_t> header{'B', 'M', 0, 0, 0,  0, 0, 0, 0, 0, 118, 0, 0, 0, 40, 0, 0, 0,
                                           16,  0,   0, 0, 16, 0, 0, 0, 1, 0, 4,   0, 0, 0, 0,  0, 0, 0,
                                           0,   0,   0, 0, 0,  0, 0, 0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin(), f.begin() + 54), header);
    const Gfx::Colorref c1 = BaseColour(0x21);
    // Entry 1 starts at 54 + 4 = 58. BMP colour entries are stored blue, green, red and a zero
    // byte.
    EXPECT_EQ((std::vector<int>(f.begin() + 58, f.begin() + 62)),
              (std::vector<int>{int(Gfx::BlueOf(c1)), int(Gfx::GreenOf(c1)), int(Gfx::RedOf(c1)), 0}));
    for (std::size_t i = 54 + 16; i < 118; ++i)
        EXPECT_EQ(f[i], 0) << "entries past colorCount are black: byte " << i;
    EXPECT_EQ(f[118 + 7], 0x03) << "bottom row first, its last pixel in the low nibble";
    EXPECT_EQ(f[118 + 15 * 8], 0x10) << "top row last, its first pixel in the high nibble";
}

TEST(CanvasBitmapExport, GroupsGiveIndexesFourGToFourGPlusThreeAndEmptyCellsZero)
{
    auto project = MakeProject();
    // Four cells in one row: tile 0 in group 0, tile 0 again in group 2, an empty cell, and tile 7
    // of a canvas that has only two tiles.
    Canvas k(2, 4, 1, {0, 0, 0xFF, 7}, {0, 2, 3, 3});
    for (int c = 0; c < 8; ++c)
        k.Pixel(0, 0, c) = static_cast<std::uint8_t>(c & 3);
    const auto f = CanvasBitmapBytes(k.c, *project, kPalette16);
    ASSERT_EQ(f.size(), 118u + 8 * 16);
    // A row of 32 pixels takes 16 bytes. Rows are stored bottom first, so image row 0 is the last
    // of the eight.
    const std::size_t top = 118 + 7 * 16; // image row 0
    // Each nibble is 4 * group + value: values 0 and 1 in group 2 give 8 and 9, packed as 0x89.
    EXPECT_EQ((std::vector<int>(f.begin() + top, f.begin() + top + 8)),
              (std::vector<int>{0x01, 0x23, 0x01, 0x23, 0x89, 0xAB, 0x89, 0xAB}));
    // Both cells have group 3, yet their pixels are index 0 and not 4 * 3 = 12.
    EXPECT_EQ((std::vector<int>(f.begin() + top + 8, f.begin() + top + 16)), (std::vector<int>(8, 0)))
        << "an empty cell and a cell past the tile count";
    const Gfx::Colorref c15 = BaseColour(0x33);
    // Entry 15 starts at 54 + 15 * 4, and red is its third byte.
    EXPECT_EQ(f[54 + 60 + 2], Gfx::RedOf(c15));
}

TEST(CanvasBitmapImport, ExportThenImportGivesThePixelsBack)
{
    auto project = MakeProject();
    // Each of the six tiles sits in exactly one cell, so the bitmap holds every pixel and the
    // whole buffer can be restored. The four colours within each group of kPalette16 differ, so a
    // colour leads back to one value.
    Canvas k(6, 3, 2, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 1, 0});
    Scribble(k);
    const auto before = k.pixels;
    const auto f = CanvasBitmapBytes(k.c, *project, kPalette16);
    // Wiping the pixels first makes sure that equality at the end comes from the import.
    std::fill(k.pixels.begin(), k.pixels.end(), 0);
    Gfx::IndexedBmpView view;
    ASSERT_EQ(Gfx::ParseIndexedBmp(f, view), Gfx::BmpReadError::None);
    ApplyCanvasBitmap(k.c, *project, kPalette16, view);
    EXPECT_EQ(k.pixels, before);
}

TEST(CanvasBitmapImport, SmallerBitmapChangesOnlyWhatItCoversAndALargerOneIsCut)
{
    auto project = MakeProject();
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    // An 8-bit 5 x 3 bitmap of colour 3 over a 2 x 2 canvas: columns 0-4 of rows 0-2 of cell 0.
    BmpSpec small;
    small.width = 5;
    small.height = 3;
    small.bits = 8;
    // Index 1 is the colour that the palette holds as value 3, so the expected 3 shows that pixels
    // are matched by colour and not copied by index.
    small.colours = {BaseColour(0x0F), BaseColour(0x30)};
    small.indexes.assign(15, 1);
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    Gfx::IndexedBmpView view;
    auto f = BuildBmp(small);
    ASSERT_EQ(Gfx::ParseIndexedBmp(f, view), Gfx::BmpReadError::None);
    ApplyCanvasBitmap(k.c, *project, palette, view);
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(k.Pixel(t, r, c), (t == 0 && r < 3 && c < 5) ? 3 : 0) << t << " " << r << " " << c;

    // A 4-bit 40 x 24 bitmap: its top-left 16 x 16 lands on the canvas, the rest is dropped.
    BmpSpec large;
    large.width = 40;
    large.height = 24;
    large.bits = 4;
    large.colours = {BaseColour(0x0F), BaseColour(0x21), BaseColour(0x16), BaseColour(0x30)};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            large.indexes.push_back(static_cast<std::uint8_t>(x < 16 && y < 16 ? (x + y) & 3 : 2));
    f = BuildBmp(large);
    ASSERT_EQ(Gfx::ParseIndexedBmp(f, view), Gfx::BmpReadError::None);
    ApplyCanvasBitmap(k.c, *project, palette, view);
    EXPECT_EQ(k.Pixel(0, 0, 1), 1);
    // Tile 3 is the bottom-right cell, so its last pixel is image point (15, 15): 30 & 3 = 2.
    EXPECT_EQ(k.Pixel(3, 7, 7), (15 + 15) & 3);
    EXPECT_EQ(k.Pixel(1, 0, 0), (8 + 0) & 3);
}

TEST(CanvasBitmapImport, EqualColoursChooseTheLowerValueAndEmptyCellsStay)
{
    auto project = MakeProject();
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x21, 0x30}; // values 1 and 2 look the same
    BmpSpec s;
    s.width = 16;
    s.height = 8;
    s.bits = 4;
    s.colours = {BaseColour(0x21), Gfx::Rgb(255, 255, 255)};
    s.indexes.assign(128, 0);
    s.indexes[1] = 1; // white: nearest of the four
    // Tile 1 has pixels in the buffer but no cell shows it, so the right half of the bitmap has
    // nowhere to go.
    Canvas k(2, 2, 1, {0, 0xFF});
    ASSERT_EQ(k.pixels.size(), 128u);
    Gfx::IndexedBmpView view;
    const auto f = BuildBmp(s);
    ASSERT_EQ(Gfx::ParseIndexedBmp(f, view), Gfx::BmpReadError::None);
    ApplyCanvasBitmap(k.c, *project, palette, view);
    // Values 1 and 2 are equally near to this colour; the lower one wins.
    EXPECT_EQ(k.Pixel(0, 0, 0), 1);
    unsigned bestWhite = 0;
    unsigned bestDistance = ~0u;
    for (unsigned j = 0; j < 4; ++j) {
        const Gfx::Colorref c = BaseColour(palette[j]);
        // Distance is the sum of the three channel differences. BaseColour(i) has channels adding
        // up to 255 + i, so white is 510 - i away: 495 for 0x0F, 477 for 0x21 and 462 for 0x30,
        // which makes value 3 the nearest.
        const unsigned d = (255 - Gfx::RedOf(c)) + (255 - Gfx::GreenOf(c)) + (255 - Gfx::BlueOf(c));
        // The strict comparison keeps the first of equal distances, the same tie rule as the
        // import's.
        if (d < bestDistance) {
            bestDistance = d;
            bestWhite = j;
        }
    }
    EXPECT_EQ(k.Pixel(0, 0, 1), bestWhite);
    EXPECT_EQ(k.Pixel(1, 0, 0), 0) << "tile 1 sits in no cell but the empty one";
}

// Files the import refuses, each with its message; the canvas stays as it was.
struct RefusedFile {
    // Becomes part of the test's name through RowNameOf, so each row needs its own.
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

// The valid 16 x 16, 4-bit starting point of the refused files. It fits the canvas, so a row built
// from it is refused for its one alteration.
BmpSpec Good()
{
    BmpSpec s;
    s.width = 16;
    s.height = 16;
    s.bits = 4;
    s.colours = {Gfx::Rgb(255, 255, 255)};
    s.indexes.assign(256, 0);
    return s;
}
// Applies the tweak to the description before the bytes are built, so each row states only how it
// departs from Good().
template <class F>
std::vector<std::uint8_t> With(F tweak)
{
    BmpSpec s = Good();
    tweak(s);
    return BuildBmp(s);
}

class CanvasBitmapRefused : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(CanvasBitmapRefused, ShowsItsMessageAndChangesNothing)
{
    auto project = MakeProject();
    TestSupport::ScratchFolder folder("bitmap");
    const std::string path = folder / "in.bmp";
    TestSupport::WriteBytes(path, GetParam().bytes);
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    // A varied pattern lets the comparison below notice both a cleared canvas and a partly
    // imported one.
    Scribble(k);
    const auto before = k.pixels;
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette16, path), GetParam().message);
    EXPECT_EQ(k.pixels, before);
}

const RefusedFile kRefused[] = {
    {"BA signature", With([](BmpSpec& s) { s.signature = "BA"; }), "Not a valid bitmap."},
    {"truncated",
     [] {
         auto b = BuildBmp(Good());
         // The headers take at least 54 bytes and the pixels 16 * 8 = 128, so a file of 150 bytes
         // ends inside its pixel rows.
         b.resize(150);
         return b;
     }(),
     "Not a valid bitmap."},
    {"empty file", {}, "Not a valid bitmap."},
    {"24 bits", With([](BmpSpec& s) { s.bitsField = 24; }), "Only 16 and 256 color bitmaps are supported."},
    {"RLE8", With([](BmpSpec& s) {
         // Compression 1 is run-length coding for 8-bit pixels, so the depth changes along with
         // it; 8 bits alone would be accepted.
         s.bits = 8;
         s.compression = 1;
     }),
     "Only 16 and 256 color bitmaps are supported."},
    {"top down", With([](BmpSpec& s) { s.heightField = -16; }), "Top-down bitmaps are not supported."},
    {"width 0", With([](BmpSpec& s) { s.widthField = 0; }), "Not a valid bitmap."},
    {"width 70000", With([](BmpSpec& s) { s.widthField = 70000; }), "Not a valid bitmap."},
};

INSTANTIATE_TEST_SUITE_P(Files, CanvasBitmapRefused, ::testing::ValuesIn(kRefused),
                         TestSupport::RowNameOf<&RefusedFile::name>());

TEST(CanvasBitmapFiles, PaintProgramFilesImportAndOddWidthsReadNoPadding)
{
    auto project = MakeProject();
    TestSupport::ScratchFolder folder("bitmap");
    // A 124-byte header with two colours used and a gap, width 5 in 4 bits with padding nibbles set.
    BmpSpec s;
    s.width = 5;
    s.height = 8;
    // Five 4-bit pixels fill two and a half bytes and a row is padded to 4, which leaves three
    // nibbles that must not reach columns 5 to 7.
    s.bits = 4;
    s.infoBytes = 124;
    s.clrUsed = 2;
    // The gap moves the pixels away from the end of the colour table, so the reader has to use the
    // offset in the file header instead of working it out from the table size.
    s.gap = 6;
    s.padByte = 0xFF;
    // Index 1 is the colour of value 3 in group 0 of kPalette16, hence the 3 expected below.
    s.colours = {BaseColour(0x01), BaseColour(0x03)};
    s.indexes.assign(40, 1);
    TestSupport::WriteBytes(folder / "v5.bmp", BuildBmp(s));
    Canvas k(1, 1, 1, {0});
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette16, folder / "v5.bmp"), "");
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(k.Pixel(0, r, c), c < 5 ? 3 : 0) << r << "," << c;
}

TEST(CanvasBitmapFiles, UnreadableFilesAreRefusedAsUnableToLoad)
{
    auto project = MakeProject();
    TestSupport::ScratchFolder folder("bitmap");
    Canvas k(1, 1, 1, {0});
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette16, folder / "missing.bmp"), "Unable to load bitmap.");
    // A folder exists but can't be read as a file, and gets the same message as a missing one.
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette16, folder.path()), "Unable to load bitmap.");
    // Over 64 MiB (sparse, so it costs no disk).
    const std::string big = folder / "big.bmp";
    TestSupport::WriteBytes(big, BuildBmp(Good()));
    // Growing a valid bitmap to one byte over the limit keeps its header intact, so the size is
    // what gets it refused.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(MaxCanvasBitmapBytes + 1)), 0);
    EXPECT_EQ(ImportCanvasBitmapFile(k.c, *project, kPalette16, big), "Unable to load bitmap.");
}

TEST(CanvasBitmapFiles, ExportWritesTheFileOrReportsAndKeepsTheOldOne)
{
    auto project = MakeProject();
    TestSupport::ScratchFolder folder("bitmap");
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    const std::string path = folder / "out.bmp";
    EXPECT_EQ(ExportCanvasBitmapFile(k.c, *project, palette, path), "");
    // The file must hold exactly the bytes of the in-memory export.
    EXPECT_EQ(TestSupport::ReadBytes(path), CanvasBitmapBytes(k.c, *project, palette));

    // A write that fails half-way (a full disk) keeps the old file.
    TestSupport::WriteBytes(path, {7, 7});
    // Replaces the write call used for saving with one that fails at once, as on a full disk.
    Io::testing::SetSaveWriteFunction([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const std::string failed = ExportCanvasBitmapFile(k.c, *project, palette, path);
    // The hook outlives this test unless it is reset, and then later saves would fail too. It is
    // put back before the checks.
    Io::testing::SetSaveWriteFunction(nullptr);
    EXPECT_EQ(failed, "Unable to create bitmap.");
    EXPECT_EQ(TestSupport::ReadBytes(path), (std::vector<std::uint8_t>{7, 7}));
}

TEST(CanvasBitmapFiles, ExportIntoAReadOnlyFolderIsReported)
{
    auto project = MakeProject();
    TestSupport::ScratchFolder folder("bitmap");
    Canvas k(4, 2, 2, {0, 1, 2, 3});
    const std::vector<std::uint8_t> palette{0x0F, 0x21, 0x16, 0x30};
    // Root may write whatever the mode says, so the export would succeed and the checks below
    // would fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder modes";
    const std::string locked = folder / "locked";
    std::filesystem::create_directory(locked);
    TestSupport::WriteBytes(locked + "/old.bmp", {1, 2, 3});
    // Mode 0555 forbids creating, renaming or removing entries, so old.bmp has to be written
    // before it. The mode is set back at the end so that the folder can be emptied.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The old file is itself still writable; the refusal comes from the folder, as the export has
    // to make a new entry there rather than overwrite the file in place.
    EXPECT_EQ(ExportCanvasBitmapFile(k.c, *project, palette, locked + "/old.bmp"), "Unable to create bitmap.");
    EXPECT_EQ(ExportCanvasBitmapFile(k.c, *project, palette, locked + "/new.bmp"), "Unable to create bitmap.");
    EXPECT_EQ(TestSupport::ReadBytes(locked + "/old.bmp"), (std::vector<std::uint8_t>{1, 2, 3}));
    // A failed export must not leave an empty or partial file under the requested name.
    EXPECT_FALSE(std::filesystem::exists(locked + "/new.bmp"));
    ::chmod(locked.c_str(), 0755);
}

} // namespace
