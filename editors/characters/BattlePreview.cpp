/*
 * Draws a battle formation into a grid of NES colour indexes, straight from the ROM image.
 * RenderFormation first asks LayoutFormation where pictures go, then builds either the four slot
 * pictures or one boss picture, and copies them onto an empty canvas at those places. Tile pixels
 * become colour numbers 0 to 3, which a four-byte palette turns into colour indexes. The functions
 * keep no state: the image, the table offsets and the battle's state come in as arguments each
 * time.
 */
#include "editors/characters/BattlePreview.h"

#include "core/ini_functions.h"

#include <algorithm>

namespace Characters {

namespace {

constexpr int kTileBytes = 16;
constexpr int kPatternTableBytes = 2048;
constexpr int kPatternTiles = 128;
constexpr int kAttributeBytes = 16;

struct PictureShape {
    int start;
    int tiles; // per side
};
// The pictures lie back to back in the pattern table: 4 x 4 tiles of 16 bytes take 0x100 bytes and
// 6 x 6 take 0x240, so the last ends at 0x7A0, inside the table's 0x800 bytes.
constexpr std::array<PictureShape, 4> kPictures{{{0x120, 4}, {0x220, 4}, {0x320, 6}, {0x560, 6}}};

constexpr std::array<std::uint8_t, 4> kBackdropPalette{0x0F, 0x0A, 0x1A, 0x2A};
constexpr std::array<std::uint8_t, 4> kBorderPalette{0x0F, 0x00, 0x0F, 0x30};

// The tile, palette and boss table reads go through here, so an offset built from a large palette
// or table number yields 0 instead of reading outside the span.
std::uint8_t ByteAt(std::span<const std::uint8_t> rom, std::int64_t offset)
{
    return offset >= 0 && offset < static_cast<std::int64_t>(rom.size()) ? rom[static_cast<std::size_t>(offset)] : 0;
}

// Colour number 0..3 of a tile's pixel: plane 0 from byte r, plane 1 from byte r + 8, bit 7 leftmost.
int TilePixel(std::span<const std::uint8_t> rom, std::int64_t tile, int x, int y)
{
    // Bit 7 is the leftmost pixel, so x = 0 needs a shift of 7. With the low plane's bit 0 and the
    // high plane's bit 1, the colour number is 2.
    const int bit = 7 - x;
    const int lo = (ByteAt(rom, tile + y) >> bit) & 1;
    const int hi = (ByteAt(rom, tile + y + 8) >> bit) & 1;
    return lo + 2 * hi;
}

std::int64_t PatternTable(const PreviewTables& tables, int table)
{
    return tables.patternTables + std::int64_t{kPatternTableBytes} * table;
}

// Copies a picture with its top-left corner at (left, top), clipped to the target. Negative
// colours are skipped, so what lies beneath shows through; otherwise later pictures cover earlier
// ones.
void Blit(NesPicture& target, const NesPicture& picture, int left, int top)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int tx = left + x, ty = top + y;
            const int colour = picture.At(x, y);
            if (colour >= 0 && tx >= 0 && ty >= 0 && tx < target.width && ty < target.height)
                target.At(tx, ty) = colour;
        }
}

// Fills columns of three with 32-pixel pictures, slot by slot, until `count` places are used;
// large slots are passed over. A column continues across slots, since `column` and `remaining` are
// not reset. With `count` 6 the columns start at x = 48, to the right of the one column that two
// large pictures take.
void PlaceSmall(const PreviewState& state, int count, std::vector<PreviewPlacement>& out)
{
    int remaining = count, column = 0;
    int x = count == 6 ? 48 : 0;
    // Indexed by remaining % 3, so a column fills middle, top, bottom: 9 left gives y = 32, 8
    // gives 0 and 7 gives 64. This works because `count` is a multiple of three, which makes each
    // column begin at remainder 0.
    static constexpr int kRows[3] = {32, 64, 0};
    for (int s = 0; s < kBattleSlots && remaining > 0; ++s) {
        if (IsLargePicture(state.pictures[s]))
            continue;
        const int q = std::min(ShownQuantity(state.quantities[s], state.view), remaining);
        for (int k = 0; k < q; ++k) {
            if (column == 3) {
                x += 32;
                column = 0;
            }
            out.push_back({s, x, kRows[remaining % 3]});
            --remaining;
            ++column;
        }
    }
}

// Fills columns of two with 48-pixel pictures, passing over small slots. Four of them land at (0,
// 0), (0, 48), (48, 0) and (48, 48).
void PlaceLarge(const PreviewState& state, int count, std::vector<PreviewPlacement>& out)
{
    int remaining = count, column = 0, x = 0, y = 0;
    for (int s = 0; s < kBattleSlots && remaining > 0; ++s) {
        if (!IsLargePicture(state.pictures[s]))
            continue;
        const int q = std::min(ShownQuantity(state.quantities[s], state.view), remaining);
        // The whole quantity is taken off before drawing. A negative one, possible if a caller
        // sets it, draws nothing and must not raise the remaining count.
        remaining -= std::max(q, 0);
        for (int k = 0; k < q; ++k) {
            if (column == 2) {
                x += 48;
                // After two pictures y stands at 96, so this returns it to the top row.
                y -= 96;
                column = 0;
            }
            out.push_back({s, x, y});
            y += 48;
            ++column;
        }
    }
}

} // namespace

PreviewTables ReadPreviewTables(const std::string& valuesPath)
{
    PreviewTables t;
    t.battlePalettes = Ini::ReadHex(valuesPath, "BATTLEPALETTE_OFFSET");
    t.patternTables = Ini::ReadHex(valuesPath, "BATTLEPATTERNTABLE_OFFSET");
    t.chaosDraw = Ini::ReadHex(valuesPath, "CHAOSDRAW_TABLE");
    t.chaosPalette = Ini::ReadHex(valuesPath, "CHAOSPALETTE_TABLE");
    t.fiendDraw = Ini::ReadHex(valuesPath, "FIENDDRAW_TABLE");
    t.fiendPalette = Ini::ReadHex(valuesPath, "FIENDPALETTE_TABLE");
    t.fiendShift = Ini::ReadHex(valuesPath, "FIENDDRAW_SHIFT");
    return t;
}

PreviewState PreviewStateOf(const BattleFields& fields, int patternTable, PreviewView view)
{
    PreviewState state;
    state.type = fields.type;
    state.patternTable = patternTable;
    state.pictures = fields.pictures;
    state.paletteChoices = fields.paletteChoices;
    state.quantities = fields.quantities;
    state.palette1 = fields.palette1;
    state.palette2 = fields.palette2;
    state.view = view;
    return state;
}

std::array<std::uint8_t, 4> BattlePaletteColours(std::span<const std::uint8_t> rom, const PreviewTables& tables,
                                                 int palette)
{
    std::array<std::uint8_t, 4> colours{};
    for (int c = 0; c < 4; ++c)
        colours[c] = ByteAt(rom, tables.battlePalettes + 4LL * palette + c);
    return colours;
}

int ShownQuantity(const SlotQuantity& quantity, PreviewView view)
{
    switch (view) {
    case PreviewView::Minimum: return quantity.min;
    // Rounds down: 2 to 5 gives (3 >> 1) + 2 = 3. A minimum above the maximum still lands between
    // them, as 5 to 2 gives -2 + 5 = 3.
    case PreviewView::Mean: return ((quantity.max - quantity.min) >> 1) + quantity.min;
    case PreviewView::Maximum: break;
    }
    return quantity.max;
}

bool IsLargePicture(int picture)
{
    return picture == 2 || picture == 3;
}

int FiendNumber(int slot1Picture)
{
    static constexpr int kFiends[4] = {0, 2, 1, 3};
    return kFiends[slot1Picture & 3];
}

std::array<NesPicture, kBattleSlots> BuildSlotPictures(std::span<const std::uint8_t> rom, const PreviewTables& tables,
                                                       const PreviewState& state)
{
    std::array<NesPicture, kBattleSlots> pictures;
    const auto palette1 = BattlePaletteColours(rom, tables, state.palette1);
    const auto palette2 = BattlePaletteColours(rom, tables, state.palette2);
    for (int s = 0; s < kBattleSlots; ++s) {
        // The mask keeps the table index within 0 to 3 whatever number the state holds.
        const PictureShape shape = kPictures[state.pictures[s] & 3];
        const auto& palette = state.paletteChoices[s] ? palette2 : palette1;
        const std::int64_t start = PatternTable(tables, state.patternTable) + shape.start;
        NesPicture picture(shape.tiles * 8, shape.tiles * 8);
        for (int ty = 0; ty < shape.tiles; ++ty)
            for (int tx = 0; tx < shape.tiles; ++tx) {
                // Tiles are stored row by row, so in a 6 x 6 picture the tile at column 2, row 1
                // is number 8, 128 bytes after the start. Colour number 0 is also looked up in the
                // palette, so slot pictures have no see-through pixels.
                const std::int64_t tile = start + std::int64_t{kTileBytes} * (ty * shape.tiles + tx);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        picture.At(tx * 8 + x, ty * 8 + y) = palette[TilePixel(rom, tile, x, y)];
            }
        pictures[s] = std::move(picture);
    }
    return pictures;
}

// Reads a tile number for each cell, finds the cell's palette through the attribute grid, and
// draws the tile from the battle's pattern table. The draw and attribute tables of successive
// fiends are `fiendShift` bytes apart; any type other than Chaos is treated as a fiend, so callers
// must check the type first.
NesPicture BuildBossPicture(std::span<const std::uint8_t> rom, const PreviewTables& tables, const PreviewState& state)
{
    const bool chaos = state.type == static_cast<int>(BattleType::Chaos);
    // `offset` is where the picture starts in the 8 x 8 attribute grid, in blocks of 2 x 2 tiles.
    // Chaos uses rows 1 to 6 and columns 1 to 7, a fiend rows and columns 2 to 5, so both stay
    // inside it.
    const int columns = chaos ? 14 : 8, rows = chaos ? 12 : 8, offset = chaos ? 1 : 2;
    std::int64_t draw = tables.chaosDraw, attributes = tables.chaosPalette;
    if (!chaos) {
        const std::int64_t fiend = FiendNumber(state.pictures[0]);
        draw = tables.fiendDraw + fiend * tables.fiendShift;
        attributes = tables.fiendPalette + fiend * tables.fiendShift;
    }
    // The order matters: the two-bit attribute value is the index, so 1 and 2 select the battle's
    // own palettes, and 0 and 3 the fixed ones.
    const std::array<std::array<std::uint8_t, 4>, 4> palettes{
        kBackdropPalette, BattlePaletteColours(rom, tables, state.palette1),
        BattlePaletteColours(rom, tables, state.palette2), kBorderPalette};
    // 16 bytes, 4 rows of 4; each byte 2 x 2 blocks: bits 1-0 top-left, 3-2 top-right, 5-4 bottom-left,
    // 7-6 bottom-right
    int grid[8][8];
    // The 16 bytes fill all 64 cells of the grid, which has no initial values.
    for (int b = 0; b < kAttributeBytes; ++b) {
        const std::uint8_t byte = ByteAt(rom, attributes + b);
        const int r = (b / 4) * 2, c = (b % 4) * 2;
        grid[r][c] = byte & 3;
        grid[r][c + 1] = (byte >> 2) & 3;
        grid[r + 1][c] = (byte >> 4) & 3;
        grid[r + 1][c + 1] = (byte >> 6) & 3;
    }
    const std::int64_t table = PatternTable(tables, state.patternTable);
    NesPicture picture(columns * 8, rows * 8);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int tile = ByteAt(rom, draw + y * columns + x);
            // the table holds 128 tiles: a higher number (0xFF marks an empty cell) draws nothing
            if (tile >= kPatternTiles)
                continue;
            // For a fiend's tile at x = 3, y = 0 this is grid[2][3], which came from bits 3-2 of
            // attribute byte 5.
            const auto& palette = palettes[grid[(y >> 1) + offset][(x >> 1) + offset]];
            const std::int64_t start = table + std::int64_t{kTileBytes} * tile;
            for (int py = 0; py < 8; ++py)
                for (int px = 0; px < 8; ++px)
                    picture.At(x * 8 + px, y * 8 + py) = palette[TilePixel(rom, start, px, py)];
        }
    return picture;
}

std::vector<PreviewPlacement> LayoutFormation(const PreviewState& state)
{
    std::vector<PreviewPlacement> out;
    switch (state.type) {
    case static_cast<int>(BattleType::Small9): PlaceSmall(state, 9, out); break;
    case static_cast<int>(BattleType::Large4): PlaceLarge(state, 4, out); break;
    case static_cast<int>(BattleType::Mix):
        // The large pictures get at most two places and stay in the first column, leaving x = 48
        // onwards to the small ones.
        PlaceLarge(state, 2, out);
        PlaceSmall(state, 6, out);
        break;
    // This centres the 64 x 64 fiend within the 112 x 96 area that Chaos covers from (0, 0).
    case static_cast<int>(BattleType::Fiend): out.push_back({0, 24, 16}); break;
    case static_cast<int>(BattleType::Chaos): out.push_back({0, 0, 0}); break;
    default: break;
    }
    return out;
}

NesPicture RenderFormation(std::span<const std::uint8_t> rom, const PreviewTables& tables, const PreviewState& state)
{
    NesPicture out(kPreviewWidth, kPreviewHeight);
    const auto placements = LayoutFormation(state);
    // An unknown type, or quantities that are all 0, leaves the canvas at -1 throughout.
    if (placements.empty())
        return out;
    // Boss types have to branch off here: their placement's slot 0 stands for the boss picture,
    // not for slot 1's enemy.
    if (state.type == static_cast<int>(BattleType::Fiend) || state.type == static_cast<int>(BattleType::Chaos)) {
        Blit(out, BuildBossPicture(rom, tables, state), placements[0].x, placements[0].y);
        return out;
    }
    const auto pictures = BuildSlotPictures(rom, tables, state);
    for (const PreviewPlacement& p : placements)
        Blit(out, pictures[p.slot], p.x, p.y);
    return out;
}

} // namespace Characters
