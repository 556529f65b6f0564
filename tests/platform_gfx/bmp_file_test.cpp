#include "platform/gfx/bmp_file.h"

#include "tests/support/BmpBuilder.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Gfx;
using TestSupport::BmpSpec;
using TestSupport::BuildBmp;

TEST(BmpWrite, SixteenColourFileHasTheFixedHeader)
{
    std::array<Colorref, 16> table{};
    table[0] = Rgb(0x11, 0x22, 0x33);
    table[15] = Rgb(0xAA, 0xBB, 0xCC);
    std::vector<std::uint8_t> indexes(16 * 16, 0);
    indexes[0] = 0x0F;        // top-left
    indexes[15 * 16 + 1] = 3; // bottom row, x 1
    const std::vector<std::uint8_t> f = WriteBmp16(16, 16, table, indexes);
    ASSERT_EQ(f.size(), 246u);
    const std::vector<std::uint8_t> header{'B', 'M', 0, 0,  0, 0, 0, 0,  0, 0, 118, 0, 0, 0, 40,
                                           0,   0,   0, 16, 0, 0, 0, 16, 0, 0, 0,   1, 0, 4, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin(), f.begin() + 30), header);
    for (std::size_t i = 30; i < 54; ++i)
        EXPECT_EQ(f[i], 0) << i;
    EXPECT_EQ((std::vector<int>(f.begin() + 54, f.begin() + 58)), (std::vector<int>{0x33, 0x22, 0x11, 0}));
    EXPECT_EQ((std::vector<int>(f.begin() + 114, f.begin() + 118)), (std::vector<int>{0xCC, 0xBB, 0xAA, 0}));
    EXPECT_EQ(f[118], 0x03);          // the bottom row comes first
    EXPECT_EQ(f[118 + 15 * 8], 0xF0); // the top row last
    EXPECT_THROW(WriteBmp16(16, 15, table, indexes), std::invalid_argument);
}

TEST(BmpRead, OurOwnFileReadsBack)
{
    std::array<Colorref, 16> table{};
    for (std::size_t k = 0; k < 16; ++k)
        table[k] = Rgb(static_cast<unsigned>(k * 16), 1, 2);
    std::vector<std::uint8_t> indexes(24 * 8);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<std::uint8_t>((i * 7) & 15);
    const auto f = WriteBmp16(24, 8, table, indexes);
    IndexedBmpView v;
    ASSERT_EQ(ParseIndexedBmp(f, v), BmpReadError::None);
    EXPECT_EQ(v.Width(), 24);
    EXPECT_EQ(v.Height(), 8);
    EXPECT_EQ(v.Colour(5), table[5]);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(v.IndexAt(x, y), indexes[static_cast<std::size_t>(y * 24 + x)]) << x << "," << y;
}

TEST(BmpRead, LongHeadersShortTablesAndGapsReadFromTheirFields)
{
    // A 124-byte header, 3 colours used, and 10 spare bytes before the rows, as paint programs write.
    BmpSpec s;
    s.width = 5;
    s.height = 2;
    s.bits = 8;
    s.infoBytes = 124;
    s.colours = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)};
    s.clrUsed = 3;
    s.gap = 10;
    s.indexes = {0, 1, 2, 1, 0, 2, 2, 2, 200, 1};
    const auto f = BuildBmp(s);
    IndexedBmpView v;
    ASSERT_EQ(ParseIndexedBmp(f, v), BmpReadError::None);
    EXPECT_EQ(v.Colour(2), Rgb(7, 8, 9));
    EXPECT_EQ(v.Colour(3), 0u) << "entries past the colours used are black";
    EXPECT_EQ(v.IndexAt(0, 0), 0);
    EXPECT_EQ(v.IndexAt(4, 0), 0);
    EXPECT_EQ(v.IndexAt(3, 1), 200);
    EXPECT_EQ(v.IndexAt(4, 1), 1);
}

struct BadCase {
    std::string what;
    BmpSpec spec;
    std::size_t cutTo = 0; // 0: whole file
    BmpReadError error;
};

BmpSpec Spec(void (*tweak)(BmpSpec&))
{
    BmpSpec s;
    s.width = 16;
    s.height = 16;
    s.bits = 4;
    s.indexes.assign(256, 1);
    tweak(s);
    return s;
}

class BmpReadRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpReadRefused, GivesItsError)
{
    auto f = BuildBmp(GetParam().spec);
    if (GetParam().cutTo)
        f.resize(GetParam().cutTo);
    IndexedBmpView v;
    EXPECT_EQ(ParseIndexedBmp(f, v), GetParam().error);
    EXPECT_EQ(v.Width(), 0);
}

const BadCase kBadCases[] = {
    {"BA signature", Spec([](BmpSpec& s) { s.signature = "BA"; }), 0, BmpReadError::NotBitmap},
    {"header cut short", Spec([](BmpSpec&) {}), 40, BmpReadError::NotBitmap},
    {"colour table cut short", Spec([](BmpSpec&) {}), 60, BmpReadError::NotBitmap},
    {"rows cut short", Spec([](BmpSpec&) {}), 118 + 127, BmpReadError::NotBitmap},
    {"info header under 40 bytes", Spec([](BmpSpec& s) { s.infoBytes = 12; }), 0, BmpReadError::NotBitmap},
    {"width 0", Spec([](BmpSpec& s) { s.widthField = 0; }), 0, BmpReadError::NotBitmap},
    {"negative width", Spec([](BmpSpec& s) { s.widthField = -16; }), 0, BmpReadError::NotBitmap},
    {"width 70000", Spec([](BmpSpec& s) { s.widthField = 70000; }), 0, BmpReadError::NotBitmap},
    {"height 0", Spec([](BmpSpec& s) { s.heightField = 0; }), 0, BmpReadError::NotBitmap},
    {"height 70000", Spec([](BmpSpec& s) { s.heightField = 70000; }), 0, BmpReadError::NotBitmap},
    {"colours used over 2 to the bits", Spec([](BmpSpec& s) { s.clrUsed = 17; }), 0, BmpReadError::NotBitmap},
    {"24 bits", Spec([](BmpSpec& s) { s.bitsField = 24; }), 0, BmpReadError::Unsupported},
    {"1 bit", Spec([](BmpSpec& s) { s.bitsField = 1; }), 0, BmpReadError::Unsupported},
    {"RLE8", Spec([](BmpSpec& s) {
         s.bits = 8;
         s.compression = 1;
     }),
     0, BmpReadError::Unsupported},
    {"top down", Spec([](BmpSpec& s) { s.heightField = -16; }), 0, BmpReadError::TopDown},
    {"pixel offset past the end", Spec([](BmpSpec& s) { s.offsetField = 100000; }), 0, BmpReadError::NotBitmap},
};

INSTANTIATE_TEST_SUITE_P(Files, BmpReadRefused, ::testing::ValuesIn(kBadCases),
                         TestSupport::RowNameOf<&BadCase::what>());

TEST(BmpRead, FourBitOddWidthReadsNoPaddingNibble)
{
    BmpSpec s;
    s.width = 5;
    s.height = 1;
    s.bits = 4;
    s.indexes = {1, 2, 3, 4, 5};
    s.padByte = 0xFF; // the row's spare nibble and bytes are not zero
    const auto f = BuildBmp(s);
    IndexedBmpView v;
    ASSERT_EQ(ParseIndexedBmp(f, v), BmpReadError::None);
    EXPECT_EQ(v.Width(), 5);
    EXPECT_EQ(v.IndexAt(4, 0), 5);
}

} // namespace
