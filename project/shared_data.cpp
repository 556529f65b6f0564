// The data a loaded project shares with every editor: the palettes, the text tables, the finger
// cursor and the empty image lists of the map editors.
#include "project/VarnholdProject.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "platform/gfx/nes_tile.h"
#include "platform/gfx/painter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int DefaultTransparent = 0xFF00FF;
constexpr int DefaultReplacement = 0xE600E6;
// 64 colours of three bytes each: red, green, blue.
constexpr std::size_t PaletteFileBytes = 192;
// The most that is read of a table file; anything after it is ignored.
constexpr std::size_t TableBytes = 4096;
// The game has 61 standard maps; a count beyond this is a broken values file, not a game.
constexpr int MaxMapCount = 4096;

// A colour of the values file; the default stands in when the value is not there at all, so a
// values file without these editor colours still loads.
Gfx::Colorref ReadColour(const std::string& values, const char* name, int defaultValue)
{
    if (!Ini::SectionExists(values, name))
        return static_cast<Gfx::Colorref>(defaultValue);
    return static_cast<Gfx::Colorref>(Ini::ReadRgb(values, name, defaultValue));
}

// Works in signed numbers so that a darkened component can't wrap around: 5 lowered by 10 gives -5
// and is held at 0, 250 raised by 10 is held at 255.
unsigned Tinted(unsigned component, int sign, int amount)
{
    const int value = static_cast<int>(component) + sign * amount;
    return static_cast<unsigned>(std::clamp(value, 0, 255));
}

} // namespace

// Index 64 is the transparent entry and is kept. Other bytes wrap into the 64 colours by their low
// six bits, so 0x4F gives 0x0F.
std::size_t CVarnholdProject::PaletteIndex(std::uint8_t colourByte)
{
    return colourByte == 64 ? 64 : static_cast<std::size_t>(colourByte & 0x3F);
}

// Returns an empty text on success, otherwise a message for the first file that can't be opened,
// and loads nothing after that point. Palette 0 has to be filled first, since both LoadFinger and
// BuildTintPalettes take their colours from it.
std::string CVarnholdProject::LoadSharedData()
{
    std::ifstream palette(PalettePath, std::ios::binary);
    if (!palette.is_open())
        return "Error loading palette...\nImages will not display correctly";
    // A short file leaves the colours it lacks black.
    std::array<unsigned char, PaletteFileBytes> rgb{};
    palette.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    palette.close();

    const Gfx::Colorref transparent = ReadColour(ValuesPath, "TRANSPARENTCOLOR", DefaultTransparent);
    const Gfx::Colorref replacement = ReadColour(ValuesPath, "TRANSPARENTCOLORREPLACEMENT", DefaultReplacement);
    for (std::size_t i = 0; i < 64; ++i) {
        const Gfx::Colorref colour = Gfx::Rgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        // A real colour that happens to equal the transparent one would vanish from the images, so
        // it is swapped for the replacement.
        Palettes[0][i] = colour == transparent ? replacement : colour;
    }
    // Entry 64 is the transparent colour in every palette; BuildTintPalettes changes only entries
    // 0 to 63 and relies on this.
    for (auto& p : Palettes)
        p[64] = transparent;

    FingerIcon = Gfx::ImageList(16, 16, true);
    LoadFinger();

    const int mapCount = Ini::ReadDec(ValuesPath, "MAP_COUNT");
    // Checked before the casts below, where a negative count would turn into a huge size.
    if (mapCount < 0 || mapCount > MaxMapCount) {
        const std::string message = "MAP_COUNT " + std::to_string(mapCount) + " is not a usable number of maps.";
        ErrorLines::Throw<std::invalid_argument>("CVarnholdProject::LoadSharedData", message);
    }
    OverworldTilesBuilt = false;
    MapTilesBuilt.assign(static_cast<std::size_t>(mapCount), false);
    // The loop below appends, so lists of a project loaded earlier have to go first. It adds two
    // lists for each map, 122 for 61 maps.
    DeleteMapImageLists();
    for (int i = 0; i < 2 * mapCount; ++i)
        MapTileImageLists.push_back(std::make_unique<Gfx::ImageList>());

    std::ifstream standard(StdTablePath, std::ios::binary);
    if (!standard.is_open())
        return "Error loading Standard Table...\nSome text will not display correctly";
    LoadTable(StdTable, standard);
    std::ifstream dte(DteTablePath, std::ios::binary);
    if (!dte.is_open())
        return "Error loading DTE Table...\nSome text will not display correctly";
    LoadTable(DteTable, dte);

    BuildTintPalettes();
    return {};
}

// Reads entries of the form key=text. In "8A=th" followed by CR LF the '=' is at 2 and the line
// ends at 5, so the text is the two characters from 3 on, and the next entry starts at 7. Keys the
// file doesn't name keep what the table held before, and a repeated key takes the last text.
void CVarnholdProject::LoadTable(std::array<std::string, 256>& table, std::ifstream& file)
{
    std::string text(TableBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    file.close();
    // Text ends at the first zero byte; without one, find gives npos and the minimum keeps the
    // full length.
    text.resize(std::min(text.find('\0'), text.size()));

    std::size_t pos = 0;
    while (pos < text.size()) {
        // An entry ends at CR LF only; a lone LF belongs to its text.
        const std::size_t end = text.find("\r\n", pos);
        const std::size_t lineEnd = end == std::string::npos ? text.size() : end;
        // The first '=' separates, so a text may itself contain one: "3D==" yields "=".
        const std::size_t equals = text.find('=', pos);
        // A line without '=' ends the table, a blank line included; the entries after it are not
        // read.
        if (equals == std::string::npos || equals >= lineEnd)
            break;
        const int key = HexTextToInt(text.substr(pos, equals - pos));
        // A key outside the table is skipped and reading goes on with the next line.
        if (key >= 0 && key <= 255)
            table[static_cast<std::size_t>(key)] = text.substr(equals + 1, lineEnd - equals - 1);
        if (end == std::string::npos)
            break;
        pos = end + 2;
    }
}

// Derives the palettes after 0 by moving each component of palette 0 up or down by TintVariant.
// Palette 4 uses signs[3], so its red rises while green and blue fall.
void CVarnholdProject::BuildTintPalettes()
{
    // Sign of red, green and blue for palettes 1 to 8.
    static constexpr int signs[8][3] = {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, -1}, {+1, -1, -1},
                                        {-1, +1, +1}, {+1, -1, +1}, {+1, +1, -1}, {+1, +1, +1}};
    const Gfx::Colorref transparent = ReadColour(ValuesPath, "TRANSPARENTCOLOR", DefaultTransparent);
    const Gfx::Colorref replacement = ReadColour(ValuesPath, "TRANSPARENTCOLORREPLACEMENT", DefaultReplacement);
    for (std::size_t k = 1; k < PALETTE_COUNT; ++k) {
        const int* sign = signs[k - 1];
        for (std::size_t i = 0; i < 64; ++i) {
            const Gfx::Colorref c = Palettes[0][i];
            const Gfx::Colorref tinted =
                Gfx::Rgb(Tinted(Gfx::RedOf(c), sign[0], TintVariant), Tinted(Gfx::GreenOf(c), sign[1], TintVariant),
                         Tinted(Gfx::BlueOf(c), sign[2], TintVariant));
            // Tinting can land on the transparent colour by chance, so the swap made for palette 0
            // is needed again here.
            Palettes[k][i] = tinted == transparent ? replacement : tinted;
        }
    }
}

void CVarnholdProject::LoadFinger()
{
    FingerIcon.Remove(-1);
    try {
        const std::int64_t graphics = Ini::ReadHex(ValuesPath, "FINGERGRAPHIC_OFFSET");
        const std::int64_t colours = Ini::ReadHex(ValuesPath, "CHARBATTLEPALETTE_OFFSET");
        // An assembly project gets its finger data loaded first, because the GetRomByte and
        // GetRomBytes calls below read it for both project types.
        if (ProjectTypeId == ProjectType::Asm)
            LoadFingerAssemblyData(Ini::ReadHex(ValuesPath, "BINBANK09GFXDATA_OFFSET"), colours);
        else if (ProjectTypeId != ProjectType::Rom)
            TV_ERROR("CVarnholdProject::LoadFinger", "Unsupported project type can't load the finger icon");

        // The first colour is fixed at entry 0x35 and not read from the game's palette; the same
        // entry is given to FingerIcon.Add below as the background. The other three come from
        // bytes 13 to 15 of the battle palette data.
        const Gfx::NesTileColours finger{
            Palettes[0][0x35],
            Palettes[0][PaletteIndex(GetRomByte(colours + 13))],
            Palettes[0][PaletteIndex(GetRomByte(colours + 14))],
            Palettes[0][PaletteIndex(GetRomByte(colours + 15))],
        };
        // Four tiles of 16 bytes, two across and two down, make one picture of 16 by 16 pixels.
        const Gfx::Surface upright = Gfx::RenderNesTiles(GetRomBytes(graphics, 4 * 16), 2, 2, finger);
        // Two icons side by side: the upright finger at x 0 and the one turned counter-clockwise
        // at x 16.
        Gfx::Surface strip(32, 16);
        Gfx::Painter painter(strip);
        painter.Blit(upright, 0, 0);
        painter.Blit(Gfx::RotateCounterClockwise(upright), 16, 0);
        FingerIcon.Add(strip, Palettes[0][0x35]);
    } catch (const std::exception&) {
        // A failure part way leaves the list empty and not with a partial icon.
        FingerIcon.Remove(-1);
        TV_ERROR("CVarnholdProject::LoadFinger", "Unknown exception caught while trying to load the finger icon");
    }
}
