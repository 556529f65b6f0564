// The data a loaded project shares: palettes, tints, text tables, finger cursor and map image
// lists, from hand-made files and from the generator's synthetic ROM.
#include "generated_project.h"
#include "test_folder.h"

#include "core/io_functions.h"
#include "project/VarnholdProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Gfx::Rgb;

// Builds one section of a values file: Value("MAP_COUNT", "61", "uint8") gives "[MAP_COUNT]",
// "value=61" and "type=uint8", each ended by CR LF, so results can be joined with + to make a
// whole file.
std::string Value(const std::string& name, const std::string& value, const std::string& type)
{
    return "[" + name + "]\r\nvalue=" + value + "\r\ntype=" + type + "\r\n";
}

// A ROM project in a scratch folder: a 0x100-byte ROM with the finger at 0x40 and its colours
// at 0x10 + 13..15; palette colour i is (i, 2i, 3i) except where a case sets it.
struct HandMade {
    TestFolder::Scratch dir;
    CVarnholdProject project;
    // 64 colours of three bytes each. SetColour writes into this string without growing it, so it
    // has to be called before a test swaps in a shorter one.
    std::string rgb = std::string(192, '\0');
    // The finger's four 16-byte tiles take 0x40 to 0x7F and its colour bytes 0x1D to 0x1F, so the
    // two never overlap in the ROM.
    std::string values = Value("MAP_COUNT", "61", "uint8") + Value("FINGERGRAPHIC_OFFSET", "0x40", "hex16") +
                         Value("CHARBATTLEPALETTE_OFFSET", "0x10", "hex16");
    std::string standard = "00=a\r\n";
    std::string dte = "00=b\r\n";

    // Only sets up memory and paths; no file exists until Write or Load runs, so a test can still
    // change colours, values, ROM bytes or paths after construction.
    HandMade()
    {
        for (int i = 0; i < 64; ++i)
            SetColour(i, i, 2 * i, 3 * i);
        project.ProjectTypeId = ProjectType::Rom;
        // Load never reads a ROM file, so the image has to be here already for the finger to be
        // taken from it. All zero bytes mean that each finger pixel has value 0 unless a test sets
        // bits.
        project.ROM.assign(0x100, 0);
        project.ValuesPath = dir / "p.values";
        project.PalettePath = dir / "p.pal";
        project.StdTablePath = dir / "p.std.tbl";
        project.DteTablePath = dir / "p.dte.tbl";
    }
    void SetColour(int i, int r, int g, int b)
    {
        rgb[3 * i] = static_cast<char>(r);
        rgb[3 * i + 1] = static_cast<char>(g);
        rgb[3 * i + 2] = static_cast<char>(b);
    }
    // Writes to whatever paths the project holds at the time of the call. A path changed
    // afterwards therefore names a file that does not exist, which the missing-file test relies
    // on.
    void Write()
    {
        TestFolder::write_text(project.PalettePath, rgb);
        TestFolder::write_text(project.ValuesPath, values);
        TestFolder::write_text(project.StdTablePath, standard);
        TestFolder::write_text(project.DteTablePath, dte);
    }
    // Returns the project's message, empty on success. The files are written again on each call,
    // so changes made between two loads reach the second one; exceptions pass through to the test.
    std::string Load()
    {
        Write();
        return project.LoadSharedData();
    }
};

// The values file names no transparent colour here, so the defaults apply: magenta 0xFF00FF, which
// a palette colour may not equal, and 0xE600E6 in its place. Entry 64, after the 64 real colours,
// holds the transparent colour itself.
TEST(SharedData, MagentaIsReplacedAndEveryPaletteEndsInTheTransparentColour)
{
    HandMade h;
    h.SetColour(0x0F, 255, 0, 255);
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.Palettes[0][0x0F], 0xE600E6u);
    EXPECT_EQ(h.project.Palettes[0][0x10], Rgb(16, 32, 48));
    for (const auto& palette : h.project.Palettes)
        EXPECT_EQ(palette[64], 0xFF00FFu);
}

TEST(SharedData, AShortPaletteFileLeavesTheMissingColoursBlack)
{
    HandMade h;
    // Five bytes make one whole colour and two thirds of the next: the second keeps red 0x40 and
    // green 0x50 and gets blue 0, and the rest stay black.
    h.rgb = std::string("\x10\x20\x30\x40\x50", 5);
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.Palettes[0][0], Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(h.project.Palettes[0][1], Rgb(0x40, 0x50, 0));
    EXPECT_EQ(h.project.Palettes[0][63], Rgb(0, 0, 0));
}

TEST(SharedData, TransparentColoursComeFromTheValuesFile)
{
    HandMade h;
    // Red is the lowest byte of a colour number, so (1, 2, 3) is 0x030201. Colour 1 has the same
    // components by default and so matches too, though only entry 3 is checked.
    h.SetColour(3, 1, 2, 3); // 0x030201
    h.values += Value("TRANSPARENTCOLOR", "0x030201", "rgb") + Value("TRANSPARENTCOLORREPLACEMENT", "0x0000AA", "rgb");
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.Palettes[0][3], 0x0000AAu);
    EXPECT_EQ(h.project.Palettes[5][64], 0x030201u);
}

// With a step of 32, (250, 10, 128) becomes (282, 42, 160) when raised and (218, -22, 96) when
// lowered, then each component is held to 0..255. Palette 8 raises all three, 1 lowers all three,
// 2 raises only blue, 4 only red, and 7 red and green. The order is not a binary count of the
// signs, so the index cannot be worked out that way.
TEST(SharedData, TintsRaiseAndLowerEachComponentWithinRange)
{
    HandMade h;
    h.SetColour(1, 250, 10, 128);
    h.project.TintVariant = 32;
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.Palettes[8][1], Rgb(255, 42, 160));
    EXPECT_EQ(h.project.Palettes[1][1], Rgb(218, 0, 96));
    EXPECT_EQ(h.project.Palettes[2][1], Rgb(218, 0, 160));
    EXPECT_EQ(h.project.Palettes[4][1], Rgb(255, 0, 96));
    EXPECT_EQ(h.project.Palettes[7][1], Rgb(255, 42, 96));

    // The tints can be rebuilt from palette 0 without loading again. With a step of 0 each one
    // must equal palette 0, entry 64 included.
    h.project.TintVariant = 0;
    h.project.BuildTintPalettes();
    for (std::size_t k = 1; k < CVarnholdProject::PALETTE_COUNT; ++k)
        EXPECT_EQ(h.project.Palettes[k], h.project.Palettes[0]) << "palette " << k;
}

TEST(SharedData, ATintThatMeetsTheTransparentColourIsReplaced)
{
    HandMade h;
    // Red and blue are already 255 and stay there when raised, while green 32 falls to 0, giving
    // exactly magenta. This needs a step of at least 32, which here is the project's default, so
    // the replacement has to be applied after tinting as well as after reading the file.
    h.SetColour(2, 255, 32, 255); // lowered green gives magenta in palettes 6 (+ - +)
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.Palettes[6][2], 0xE600E6u);
}

TEST(SharedData, MissingFilesEndTheLoadWithTheirMessage)
{
    struct Case {
        const char* missing;
        const char* message;
    } cases[] = {
        {"pal", "Error loading palette...\nImages will not display correctly"},
        {"std", "Error loading Standard Table...\nSome text will not display correctly"},
        {"dte", "Error loading DTE Table...\nSome text will not display correctly"},
    };
    for (const auto& c : cases) {
        HandMade h;
        // The files are written before a path is changed, and LoadSharedData is called directly
        // below. Going through Load would write the file at the changed path and nothing would be
        // missing.
        h.Write();
        const std::string kind = c.missing;
        if (kind == "pal")
            h.project.PalettePath += ".gone";
        if (kind == "std")
            h.project.StdTablePath += ".gone";
        if (kind == "dte")
            h.project.DteTablePath += ".gone";
        EXPECT_EQ(h.project.LoadSharedData(), c.message) << kind;
    }
}

TEST(SharedData, MapCountGivesFlagsAndEmptyImageListsAndAReloadRenewsThem)
{
    HandMade h;
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.MapTilesBuilt.size(), 61u);
    // Two image lists for each map: 61 maps give 122 lists, the last at index 121. Each is created
    // at once but holds no images yet.
    ASSERT_EQ(h.project.MapTileImageLists.size(), 122u);
    EXPECT_EQ(h.project.MapTileImageLists[121]->Count(), 0);

    // Flags set as if tiles had been drawn, so that the second load can be seen to clear them.
    h.project.MapTilesBuilt[4] = true;
    h.project.OverworldTilesBuilt = true;
    // Assigned rather than appended, so that the file holds a single MAP_COUNT section.
    h.values = Value("MAP_COUNT", "3", "uint8") + Value("FINGERGRAPHIC_OFFSET", "0x40", "hex16") +
               Value("CHARBATTLEPALETTE_OFFSET", "0x10", "hex16");
    ASSERT_EQ(h.Load(), "");
    EXPECT_EQ(h.project.MapTilesBuilt, std::vector<bool>(3, false));
    EXPECT_EQ(h.project.MapTileImageLists.size(), 6u);
    EXPECT_FALSE(h.project.OverworldTilesBuilt);
}

TEST(SharedData, AMissingOrNegativeMapCountEndsTheLoad)
{
    HandMade missing;
    // The colour offset is absent too, but a missing offset does not end a load, as the last
    // finger test shows, so the exception comes from the map count.
    missing.values = Value("FINGERGRAPHIC_OFFSET", "0x40", "hex16");
    EXPECT_THROW(missing.Load(), std::invalid_argument);

    HandMade negative;
    negative.values = Value("MAP_COUNT", "-5", "int8") + Value("FINGERGRAPHIC_OFFSET", "0x40", "hex16");
    EXPECT_THROW(negative.Load(), std::invalid_argument);
    // The count is refused before it is used to size the lists.
    EXPECT_TRUE(negative.project.MapTileImageLists.empty());
}

// Runs LoadTable on a file with exactly these bytes. The table starts filled with "old", so an
// entry that was never written can be told from one set to an empty text. The stream is opened in
// binary mode to keep CR LF and lone LF apart, and LoadTable is expected to close it.
std::array<std::string, 256> LoadTableText(const std::string& text, const std::string& path)
{
    TestFolder::write_text(path, text);
    std::array<std::string, 256> table;
    table.fill("old");
    std::ifstream file(path, std::ios::binary);
    CVarnholdProject::LoadTable(table, file);
    EXPECT_FALSE(file.is_open());
    return table;
}

TEST(TextTable, EntriesFollowTheLineRules)
{
    TestFolder::Scratch dir;
    struct Case {
        // A std::string rather than a char pointer, because one case holds a NUL inside its text.
        std::string text;
        std::map<int, std::string> expected; // entries other than these keep "old"
    } cases[] = {
        {"1A=ab\r\nFF=", {{0x1A, "ab"}, {0xFF, ""}}},
        {"100=x\r\n05=y\r\n", {{0x05, "y"}}},                           // a key above 255 is skipped
        {"=z\r\n1A =w\r\n", {{0x00, "z"}, {0x1A, "w"}}},                // no digits: 0; blanks are passed over
        {"20=a=b c\r\n", {{0x20, "a=b c"}}},                            // the text may hold '=' and blanks
        {"21=one\ntwo\r\n22=x\r\n", {{0x21, "one\ntwo"}, {0x22, "x"}}}, // a lone LF is text
        {"30=a\r\nno equals\r\n31=b\r\n", {{0x30, "a"}}},               // reading stops at a line without '='
        {std::string("40=a\r\n41=b") + '\0' + "c\r\n42=d\r\n", {{0x40, "a"}, {0x41, "b"}}}, // the text ends at NUL
        {"FFFFFFFF1=q\r\n0b=r\r\n", {{0x0B, "r"}}}, // a key that overflows is skipped
    };
    for (const auto& c : cases) {
        const auto table = LoadTableText(c.text, dir / "t.tbl");
        // Compares all 256 entries, so a skipped key that landed in some other entry would also be
        // noticed.
        for (int i = 0; i < 256; ++i) {
            const auto it = c.expected.find(i);
            EXPECT_EQ(table[static_cast<std::size_t>(i)], it == c.expected.end() ? "old" : it->second)
                << "entry " << i << " of " << c.text;
        }
    }
}

TEST(TextTable, OnlyTheFirst4096BytesAreRead)
{
    TestFolder::Scratch dir;
    // 4,090 bytes of one entry, then an entry cut at the boundary, then one beyond it.
    std::string text = "01=" + std::string(4085, 'a') + "\r\n";
    ASSERT_EQ(text.size(), 4090u);
    // Six bytes remain before the limit, 4096 - 4090, which is just "02=bcd". The cut entry is
    // kept with the text read so far.
    text += "02=bcdefgh\r\n03=x\r\n";
    const auto table = LoadTableText(text, dir / "t.tbl");
    EXPECT_EQ(table[1].size(), 4085u);
    EXPECT_EQ(table[2], "bcd");
    EXPECT_EQ(table[3], "old");
}

// The finger from hand-made tiles: one tile per quarter with a distinct pattern.
TEST(Finger, TwoImagesUprightAndTurnedWithTheMaskColour)
{
    HandMade h;
    // Top left: pixel value 1 on the first row's first pixel; top right: value 2 on row 0, x 7;
    // bottom left: value 3 on row 7, x 0; bottom right: all value 0.
    h.project.ROM[0x40 + 0] = 0x80;
    // A tile is 16 bytes: bytes 0 to 7 hold the low bit of each row's pixels and bytes 8 to 15 the
    // high bit, with the leftmost pixel in bit 7. Byte 8 with bit 0 set is therefore row 0, x 7,
    // value 2.
    h.project.ROM[0x50 + 8] = 0x01;
    // The same bit in both halves, bytes 7 and 15, gives value 3 on row 7.
    h.project.ROM[0x60 + 7] = 0x80;
    h.project.ROM[0x60 + 15] = 0x80;
    h.project.ROM[0x10 + 13] = 0x16;
    h.project.ROM[0x10 + 14] = 0xFF; // only the low six bits name a colour: 0x3F
    h.project.ROM[0x10 + 15] = 64;   // the transparent colour
    ASSERT_EQ(h.Load(), "");
    const Gfx::ImageList& icon = h.project.FingerIcon;
    ASSERT_EQ(icon.Count(), 2);
    EXPECT_EQ(icon.ImageWidth(), 16);
    EXPECT_TRUE(icon.IsMasked());
    const auto& pal = h.project.Palettes[0];
    const Gfx::Surface& upright = icon.Image(0);
    const Gfx::Surface& turned = icon.Image(1);
    EXPECT_EQ(upright.GetPixel(0, 0), pal[0x16]);
    EXPECT_EQ(upright.GetPixel(15, 0), pal[0x3F]);
    // Value 3 takes the colour byte 64, which selects the extra last entry and not colour 0.
    EXPECT_EQ(upright.GetPixel(0, 15), 0xFF00FFu);
    // Value 0 is not read from the ROM: it is drawn in colour 0x35, which also serves as the mask.
    EXPECT_EQ(upright.GetPixel(1, 0), pal[0x35]);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(turned.GetPixel(y, 15 - x), upright.GetPixel(x, y)) << x << "," << y;

    // Pixels of colour 0x35 are left out when the image is drawn.
    Gfx::Surface target(16, 16, 0x123456);
    Gfx::Painter painter(target);
    icon.Draw(painter, 0, 0, 0);
    EXPECT_EQ(target.GetPixel(1, 0), 0x123456u);
    EXPECT_EQ(target.GetPixel(0, 0), pal[0x16]);
}

TEST(Finger, OffsetsOutsideTheImageLeaveNoImagesAndTheLoadGoesOn)
{
    struct Case {
        const char* graphic;
        const char* colours;
    } cases[] = {{"0xF0", "0x10"}, {"0x40", "0xF5"}, {"0x40", "-0x20"}};
    // In turn: four tiles from 0xF0 would end at 0x130, past the 0x100-byte ROM; colour bytes from
    // 0xF5 + 13 start at 0x102; and -0x20 + 13 lies before the start. The load still succeeds and
    // builds the map flags.
    for (const auto& c : cases) {
        HandMade h;
        h.values = Value("MAP_COUNT", "1", "uint8") + Value("FINGERGRAPHIC_OFFSET", c.graphic, "hex16") +
                   Value("CHARBATTLEPALETTE_OFFSET", c.colours, "hex16");
        EXPECT_EQ(h.Load(), "");
        EXPECT_EQ(h.project.FingerIcon.Count(), 0) << c.graphic << " " << c.colours;
        EXPECT_EQ(h.project.MapTilesBuilt.size(), 1u);
    }
    HandMade noOffsets;
    noOffsets.values = Value("MAP_COUNT", "1", "uint8");
    EXPECT_EQ(noOffsets.Load(), "");
    EXPECT_EQ(noOffsets.project.FingerIcon.Count(), 0);
}

// 64 has to be recognised before the low six bits are taken, since 64 & 0x3F is 0 and would name
// an ordinary colour. Other bytes are masked: 0x41 gives 1.
TEST(PaletteIndex, ColourBytesNameOneOfThe65Entries)
{
    EXPECT_EQ(CVarnholdProject::PaletteIndex(0x00), 0u);
    EXPECT_EQ(CVarnholdProject::PaletteIndex(0x3F), 0x3Fu);
    EXPECT_EQ(CVarnholdProject::PaletteIndex(64), 64u);
    EXPECT_EQ(CVarnholdProject::PaletteIndex(0x41), 0x01u);
    EXPECT_EQ(CVarnholdProject::PaletteIndex(0xFF), 0x3Fu);
}

// A separate, simpler reader for the expected entries, so the check does not lean on LoadTable. It
// needs a hex key and '=' on each line, as the generator's files are expected to have; std::stoi
// throws on a key without digits.
std::map<int, std::string> ParseTable(const std::string& text)
{
    std::map<int, std::string> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        const std::size_t equals = line.find('=');
        entries[std::stoi(line.substr(0, equals), nullptr, 16)] = line.substr(equals + 1);
        // When the last line has no CR LF, end is the text's size, so this steps past it and ends
        // the loop.
        pos = end + 2;
    }
    return entries;
}

// The finger: the generator's tiles at 0x26F10, colours from lut_BattleSpritePalettes at 0x3EBB5,
// decoded here from the generated ROM.
void ExpectGeneratedFinger(const CVarnholdProject& project, const std::string& rom)
{
    ASSERT_EQ(project.FingerIcon.Count(), 2);
    // The cast keeps bytes above 0x7F from turning negative before the shifts and masks, and at()
    // throws if the ROM is too short.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(rom.at(at)); };
    const std::size_t f = 0x26F10, c = 0x3EBB5;
    // Indexed by pixel value. Value 0 is the fixed mask colour 0x35, so the first colour byte used
    // is at offset 13, not 12.
    const Gfx::Colorref colours[4] = {project.Palettes[0][0x35], project.Palettes[0][byte(c + 13) & 0x3F],
                                      project.Palettes[0][byte(c + 14) & 0x3F],
                                      project.Palettes[0][byte(c + 15) & 0x3F]};
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Tiles are stored left to right, then top to bottom: the bottom right quarter
                    // is tile 3, 48 bytes in.
                    const std::size_t tile = f + static_cast<std::size_t>(ty * 2 + tx) * 16;
                    const int value = ((byte(tile + y) >> (7 - x)) & 1) | (((byte(tile + y + 8) >> (7 - x)) & 1) << 1);
                    const int px = tx * 8 + x, py = ty * 8 + y;
                    ASSERT_EQ(project.FingerIcon.Image(0).GetPixel(px, py), colours[value]) << px << "," << py;
                    ASSERT_EQ(project.FingerIcon.Image(1).GetPixel(py, 15 - px), colours[value]) << px << "," << py;
                }
}

TEST(SharedData, TheGeneratedRomProjectMatchesTheGeneratorsPaletteTablesAndFinger)
{
    TestFolder::Scratch dir;
    Generated::Generate(dir / "gen");
    const std::string projectFile = Generated::MakeProject(dir / "gen", dir / "Quest", "Quest", false);
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(projectFile).first);
    ASSERT_TRUE(project.LoadRomSize().first);
    // The finger is read from the ROM image in memory, so this has to come after LoadProject,
    // which supplies the path, and before LoadSharedData.
    Io::load_binary(project.WorkRomPath, project.ROM);
    ASSERT_EQ(project.LoadSharedData(), "");

    const std::string rgb = Generated::ReadFile(dir / "gen/game.pal");
    ASSERT_EQ(rgb.size(), 192u);
    for (std::size_t i = 0; i < 64; ++i) {
        const auto c = Rgb(static_cast<unsigned char>(rgb[3 * i]), static_cast<unsigned char>(rgb[3 * i + 1]),
                           static_cast<unsigned char>(rgb[3 * i + 2]));
        // Applies the same magenta rule as the load, in case the generator's palette contains that
        // colour.
        EXPECT_EQ(project.Palettes[0][i], c == 0xFF00FF ? 0xE600E6 : c) << "colour " << i;
    }
    const auto standard = ParseTable(Generated::ReadFile(dir / "gen/game.std.tbl"));
    const auto dte = ParseTable(Generated::ReadFile(dir / "gen/game.dte.tbl"));
    // The tables differ in size, so loading one file into both would fail the comparison below.
    ASSERT_GT(dte.size(), standard.size());
    for (int i = 0; i < 256; ++i) {
        const auto s = standard.find(i);
        EXPECT_EQ(project.StdTable[static_cast<std::size_t>(i)], s == standard.end() ? "" : s->second) << i;
        const auto d = dte.find(i);
        EXPECT_EQ(project.DteTable[static_cast<std::size_t>(i)], d == dte.end() ? "" : d->second) << i;
    }
    EXPECT_EQ(project.MapTilesBuilt.size(), 61u);
    EXPECT_EQ(project.MapTileImageLists.size(), 122u);

    ExpectGeneratedFinger(project, Generated::ReadFile(dir / "gen/game.nes"));
}

// An assembly project keeps the finger in a binary include and its colours in bank_0F.asm; the
// bridge and the real library bring them into the image.
TEST(SharedData, TheGeneratedAssemblyProjectDrawsTheSameFinger)
{
    TestFolder::Scratch dir;
    Generated::Generate(dir / "gen");
    const std::string projectFile = Generated::MakeProject(dir / "gen", dir / "Quest", "Quest", true);
    CVarnholdProject project;
    ASSERT_TRUE(project.LoadProject(projectFile).first);
    ASSERT_TRUE(project.LoadRomSize().first);
    // Has to run before LoadSharedData: for an assembly project this step, not a ROM file, fills
    // the image that the finger is drawn from.
    ASSERT_TRUE(project.LoadVariablesAndConstants(nullptr));
    ASSERT_EQ(project.LoadSharedData(), "");
    // The expected pixels come from the ROM made by the same generator run, so both project types
    // are held to one reference.
    ExpectGeneratedFinger(project, Generated::ReadFile(dir / "gen/game.nes"));
}

} // namespace
