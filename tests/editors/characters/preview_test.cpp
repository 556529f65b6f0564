// The battle editor's formation preview without windows: the layouts of each battle type, the
// pictures of small images, and the generator's own drawing of one battle per type of the demo.
#include "editors/characters/BattlePreview.h"
#include "platform/os/ProcessRunner.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Characters;

namespace {

// The name fits only the default type 0: callers pass other types through the last parameter.
// Fields not set here, such as the pattern table and the palettes, keep the defaults of
// PreviewState, and tests that need them set them afterwards.
PreviewState Small9(std::array<int, 4> pictures, std::array<SlotQuantity, 4> quantities,
                    PreviewView view = PreviewView::Maximum, int type = 0)
{
    PreviewState s;
    s.type = type;
    s.pictures = pictures;
    s.quantities = quantities;
    s.view = view;
    return s;
}

// Each expected placement reads slot index, x, y. The vectors are compared whole, so the order in
// which pictures are placed is part of the expectation, not just the set of positions.
struct LayoutCase {
    const char* name;
    PreviewState state;
    std::vector<PreviewPlacement> expected;
};

TEST(BattlePreview, LayoutsOfEachType)
{
    // Pictures 0 and 1 are small and 2 and 3 large, which decides whether a slot fits the type. In
    // the mean case (5 - 2) >> 1 is 1, plus the minimum 2 gives three copies. In the cut case slot
    // 0 alone asks for 15, so it fills all nine cells and slot 1 gets none. Fiend and Chaos place
    // one picture although their quantities are empty.
    const std::vector<LayoutCase> cases = {
        // five copies: middle, top, bottom of column 1, then middle, top of column 2; the large slot 2 not at all
        {"9 Small, maximum",
         Small9({0, 2, 0, 0}, {{{2, 5}, {1, 1}, {}, {}}}),
         {{0, 0, 32}, {0, 0, 0}, {0, 0, 64}, {0, 32, 32}, {0, 32, 0}}},
        {"9 Small, mean (5 - 2) >> 1 + 2",
         Small9({0, 2, 0, 0}, {{{2, 5}, {1, 1}, {}, {}}}, PreviewView::Mean),
         {{0, 0, 32}, {0, 0, 0}, {0, 0, 64}}},
        {"9 Small, minimum",
         Small9({1, 0, 0, 0}, {{{1, 5}, {1, 1}, {}, {}}}, PreviewView::Minimum),
         {{0, 0, 32}, {1, 0, 0}}},
        {"9 Small, cut at nine",
         Small9({0, 1, 0, 0}, {{{0, 15}, {0, 3}, {}, {}}}),
         {{0, 0, 32},
          {0, 0, 0},
          {0, 0, 64},
          {0, 32, 32},
          {0, 32, 0},
          {0, 32, 64},
          {0, 64, 32},
          {0, 64, 0},
          {0, 64, 64}}},
        {"4 Large",
         Small9({2, 3, 2, 3}, {{{0, 1}, {0, 1}, {0, 1}, {0, 2}}}, PreviewView::Maximum, 1),
         {{0, 0, 0}, {1, 0, 48}, {2, 48, 0}, {3, 48, 48}}},
        // only the first two large ones; the small ones start 48 to the right
        {"Mix, two large, then small",
         Small9({2, 3, 2, 0}, {{{0, 1}, {0, 1}, {0, 1}, {0, 2}}}, PreviewView::Maximum, 2),
         {{0, 0, 0}, {1, 0, 48}, {3, 48, 32}, {3, 48, 0}}},
        {"Fiend", Small9({1, 0, 0, 0}, {}, PreviewView::Maximum, 3), {{0, 24, 16}}},
        {"Chaos", Small9({0, 0, 0, 0}, {}, PreviewView::Maximum, 4), {{0, 0, 0}}},
        {"type above 4 draws no picture", Small9({0, 0, 0, 0}, {{{9, 9}, {}, {}, {}}}, PreviewView::Maximum, 7), {}},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(LayoutFormation(c.state), c.expected) << c.name;
    // A picture number has its two bits swapped against the stored byte, and FiendNumber swaps
    // them back: 1 (binary 01) becomes 2 (binary 10), and 2 becomes 1.
    EXPECT_EQ(FiendNumber(1), 2);
    EXPECT_EQ(FiendNumber(2), 1);
}

TEST(BattlePreview, PicturesFromThePatternTableInTheirPalettes)
{
    // table 1 at 0x1000; palettes at 0x100; fiends at 0x200 (shift 0x50), attributes at 0x240
    std::vector<std::uint8_t> rom(0x3000, 0);
    // The second offset is 2048 bytes before the first table because table n is found at offset +
    // n * 2048: with patternTable 1 that is 0x800 + 0x800 = 0x1000.
    PreviewTables t{0x100, 0x1000 - 2048, 0x2F00, 0x2F10, 0x200, 0x240, 0x50};
    const std::uint8_t p1[4] = {0x0F, 0x11, 0x22, 0x33}, p2[4] = {0x0F, 0x14, 0x25, 0x36};
    // A palette takes four bytes, so palette 3 starts at 0x10C and palette 5 at 0x114. These two
    // numbers are what s.palette1 and s.palette2 select below.
    for (int c = 0; c < 4; ++c) {
        rom[0x100 + 4 * 3 + c] = p1[c];
        rom[0x100 + 4 * 5 + c] = p2[c];
    }
    // picture 0's first tile: row 0 all colour 3, row 1 colour 1, row 2 colour 2
    rom[0x1000 + 0x120 + 0] = 0xFF;
    // A tile has 16 bytes: byte r holds the low bits of row r and byte r + 8 the high bits. Row 0
    // sets both planes for colour 3, byte 1 sets only the low bits of row 1, and byte 10 only the
    // high bits of row 2.
    rom[0x1000 + 0x120 + 8] = 0xFF;
    rom[0x1000 + 0x120 + 1] = 0xFF;
    rom[0x1000 + 0x120 + 10] = 0xFF;
    PreviewState s = Small9({0, 0, 0, 0}, {{{0, 1}, {}, {}, {}}});
    s.patternTable = 1;
    s.palette1 = 3;
    s.palette2 = 5;
    // Slot 1 shows the same picture as slot 0 but takes the second palette, so the same colour 3
    // pixel must come out as 0x36 instead of 0x33.
    s.paletteChoices = {0, 1, 0, 0};
    const auto pictures = BuildSlotPictures(rom, t, s);
    EXPECT_EQ(pictures[0].width, 32);
    EXPECT_EQ(pictures[0].At(0, 0), 0x33);
    EXPECT_EQ(pictures[0].At(7, 1), 0x11);
    EXPECT_EQ(pictures[0].At(3, 2), 0x22);
    EXPECT_EQ(pictures[0].At(0, 3), 0x0F);
    EXPECT_EQ(pictures[1].At(0, 0), 0x36);
    s.pictures = {3, 0, 0, 0};
    EXPECT_EQ(BuildSlotPictures(rom, t, s)[0].width, 48);

    // fiend 2 (slot 1 picture 1): tile 0x0A at cell 0 in attribute 1 (palette 1), cell 1 tile 0xFF
    // (nothing), the rest tile 0 in palette 0 (colour 0 of palette 0 is 0x0F)
    s.type = 3;
    s.pictures = {1, 0, 0, 0};
    // Fiend 2's record starts at 0x200 + 2 * 0x50 = 0x2A0: 64 tile numbers, eight rows of eight,
    // then its attributes at 0x2E0. The 0x50 step covers both parts.
    for (int k = 0; k < 64; ++k)
        rom[0x200 + 2 * 0x50 + k] = 0;
    rom[0x200 + 2 * 0x50] = 0x0A;
    rom[0x200 + 2 * 0x50 + 1] = 0xFF;
    rom[0x240 + 2 * 0x50 + 5] = 0x01; // block row 2, column 2: top-left bits
    rom[0x1000 + 16 * 0x0A] = 0x80;   // row 0, pixel 0 colour 1
    const NesPicture fiend = BuildBossPicture(rom, t, s);
    ASSERT_EQ(fiend.width, 64);
    EXPECT_EQ(fiend.At(0, 0), 0x11);
    EXPECT_EQ(fiend.At(1, 0), 0x0F);
    // -1 marks a pixel that nothing draws, which differs from a pixel of colour 0: that one has a
    // real colour, as the 0x0F at (1, 0) shows.
    EXPECT_EQ(fiend.At(8, 0), -1);
    EXPECT_EQ(fiend.At(16, 16), 0x0F);
    // The Fiend layout puts the picture at (24, 16), so its pixel (0, 0) lands there and the
    // column to the left stays undrawn.
    const NesPicture drawn = RenderFormation(rom, t, s);
    EXPECT_EQ(drawn.At(24, 16), 0x11);
    EXPECT_EQ(drawn.At(23, 16), -1);
}

TEST(BattlePreview, TablesOutsideTheImageDrawWithoutFailing)
{
    const std::vector<std::uint8_t> rom(16, 0x55);
    // The offsets lie near the top of a 32-bit int or below zero. Adding even 16 to 0x7FFFFFF0
    // would overflow an int, so a range check has to hold before or without such a sum. Types 0 to
    // 4 and one above them go through the drawing, with palette numbers far past the 16 bytes.
    PreviewTables t{0x7FFFFFF0, 0x7FFFFFF0, -5, -5, 0x7FFFFFF0, 0x7FFFFFF0, 0x50};
    for (int type : {0, 1, 2, 3, 4, 9}) {
        PreviewState s = Small9({3, 2, 1, 0}, {{{15, 15}, {15, 15}, {15, 15}, {15, 15}}}, PreviewView::Maximum, type);
        s.palette1 = 255;
        s.palette2 = 300;
        EXPECT_NO_THROW(RenderFormation(rom, t, s)) << type;
    }
}

// args[0] is the program and args[1] the script, so at least two entries are needed; the error
// message names the script. A tool that does not start, runs over two minutes or returns a nonzero
// code throws, which ends the calling test before it reads incomplete output.
void RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& out)
{
    Os::ProcessRequest request;
    request.program = args.at(0);
    request.args.assign(args.begin() + 1, args.end());
    request.working_folder = folder;
    request.stdout_path = out;
    request.timeout_ms = 120000;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started || result.timed_out || result.exit_code != 0)
        throw std::runtime_error("failed: " + args.at(1));
}

// A file that can't be opened gives an empty vector, not an error. Binary mode keeps the bytes of
// the image from being translated on platforms that convert line ends.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BattlePreview, OneBattleOfEachTypeAsTheGeneratorDrawsIt)
{
    TestSupport::ScratchFolder folder("previewgen");
    const std::string out = folder.path();
    const std::string demo = out + "/Demo/Demo";
    // This run must come first: it writes the image and the values file that the preview run
    // reads. The fixed seed keeps the demo the same from run to run.
    RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "demo", "--out", out, "--seed", "1", "--no-zip"}, out,
            out + "/tool.log");
    RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "preview", "--rom", demo + ".work.nes", "--values", demo + ".values"},
            out, out + "/preview.tsv");
    const auto rom = ReadFile(demo + ".work.nes");
    const PreviewTables tables = ReadPreviewTables(demo + ".values");
    const long long battles = 0x2C410, bytes = 16; // as the demo's values place them
    std::ifstream in(out + "/preview.tsv");
    std::vector<int> types;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int index = 0, type = 0;
        std::string pixels;
        fields >> index >> type >> pixels;
        SCOPED_TRACE(index);
        types.push_back(type);
        // Battle index 2, for example, starts at 0x2C410 + 2 * 16 = 0x2C430. The constants must
        // follow the demo's values if its layout changes.
        const std::span<const std::uint8_t> record(rom.data() + battles + index * bytes, 16);
        const BattleFields f = DecodeBattle(record, 0, 16, 128);
        const NesPicture drawn = RenderFormation(rom, tables, PreviewStateOf(f, record[0] & 15, PreviewView::Maximum));
        // The tool writes two characters per pixel. This has to be an ASSERT, since the loop below
        // cuts the text at 2 * k and would run past a shorter line.
        ASSERT_EQ(pixels.size(), drawn.pixels.size() * 2);
        int differ = 0, drawnPixels = 0;
        for (std::size_t k = 0; k < drawn.pixels.size(); ++k) {
            const std::string want = pixels.substr(2 * k, 2);
            const int expected = want == "--" ? -1 : std::stoi(want, nullptr, 16);
            // Differences are counted so that a wrong picture gives one failure per battle rather
            // than one for every pixel.
            differ += expected != drawn.pixels[k];
            drawnPixels += drawn.pixels[k] >= 0;
        }
        EXPECT_EQ(differ, 0);
        // Two blank pictures would also agree pixel for pixel, so types 0 to 4 must draw something
        // and higher types nothing.
        EXPECT_EQ(drawnPixels > 0, type <= 4) << type;
    }
    // types 0 to 4 and one above
    ASSERT_EQ(types.size(), 6u);
    EXPECT_GT(types.back(), 4);
}

} // namespace
