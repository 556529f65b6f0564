/*
 * Converts between the bytes of a map's records and the values an editor shows, keeping no state
 * of its own. A palette record is read into editor order with the shared colour spread over the
 * background groups, edited through a click target, and stored by changed byte. A tile's two bytes
 * become flags and list selections, from which the usable controls are derived and the bytes
 * packed again. Sprite records and typed numbers have small converters of their own.
 */
#include "editors/maps/StandardMapRecords.h"

#include "core/io_number_text.h"

#include <algorithm>

namespace Maps {

namespace {

constexpr int kSharedEditorByte = 40; // "Control" colour 0, ROM byte 16

// ReadMapPalette shows these two as transparent whatever the record holds; storing them would put
// 64 into record bytes 24 and 28.
bool IsSpriteColourZero(int editorByte)
{
    return editorByte == 32 || editorByte == 36;
}

// Falls back to entry 0, also for an empty list, so a result of 0 does not prove that the list has
// an entry.
int InList(int selection, int size)
{
    return selection >= 0 && selection < size ? selection : 0;
}

PaletteTarget Shared()
{
    PaletteTarget t;
    t.editorBytes[0] = kSharedEditorByte;
    // Adds the first byte of each background group, 0, 4, 8 up to 28, to byte 40, which makes the
    // nine.
    for (int g = 0; g < 8; ++g)
        t.editorBytes[static_cast<std::size_t>(g + 1)] = 4 * g;
    t.count = 9;
    t.recordByte = PaletteRecordByte(kSharedEditorByte);
    return t;
}

PaletteTarget One(int editorByte)
{
    PaletteTarget t;
    t.editorBytes[0] = editorByte;
    t.count = 1;
    t.recordByte = PaletteRecordByte(editorByte);
    return t;
}

} // namespace

// One-to-one over 0..47, so two changed editor bytes never compete for one record byte: 20 gives
// 36, 35 gives 27 and 47 gives 23. The range of j is not checked; callers keep it.
int PaletteRecordByte(int j)
{
    if (j < 16)
        return j;
    if (j < 32)
        return j + 16;
    if (j < 40)
        return j - 8;
    return j - 24;
}

MapPalette ReadMapPalette(std::span<const std::uint8_t, kMapPaletteBytes> record)
{
    MapPalette p{};
    // The upper bytes come first because the loop over 0..31 below copies byte 40, which has to be
    // filled by then.
    for (int j = 32; j < kMapPaletteBytes; ++j)
        p[static_cast<std::size_t>(j)] = record[static_cast<std::size_t>(PaletteRecordByte(j))];
    p[32] = kTransparentColour;
    p[36] = kTransparentColour;
    // Byte 4 shows record byte 16 and not its own, while byte 5 shows record byte 5.
    for (int j = 0; j < 32; ++j)
        p[static_cast<std::size_t>(j)] =
            j % 4 == 0 ? p[kSharedEditorByte] : record[static_cast<std::size_t>(PaletteRecordByte(j))];
    return p;
}

void StoreMapPalette(const MapPalette& palette, const PaletteChanges& changed,
                     std::span<std::uint8_t, kMapPaletteBytes> record)
{
    // An edit of the shared colour marks nine bytes, so record bytes 0, 4, 8, 12, 16, 32, 36, 40
    // and 44 all receive it. Unmarked bytes keep what the record held, even where another colour
    // was shown.
    for (int j = 0; j < kMapPaletteBytes; ++j)
        if (changed.test(static_cast<std::size_t>(j)) && !IsSpriteColourZero(j))
            record[static_cast<std::size_t>(PaletteRecordByte(j))] = palette[static_cast<std::size_t>(j)];
}

// A click outside the areas gives an empty target, whose count of 0 makes SetPaletteColour do
// nothing. Area 1, row 1, column 5 gives editor byte 21 and record byte 37.
PaletteTarget PaletteClick(int area, int row, int column)
{
    if (row < 0 || row > 1 || column < 0)
        return {};
    if (area == 1) {
        if (column > 15)
            return {};
        return column % 4 == 0 ? Shared() : One(16 * row + column);
    }
    if (area != 2 || column > 7)
        return {};
    if (row == 0)
        return column % 4 == 0 ? PaletteTarget{} : One(32 + column);
    // Only column 0 is shared in this row; column 4 is an ordinary colour, editor byte 44.
    return column == 0 ? Shared() : One(40 + column);
}

void SetPaletteColour(MapPalette& palette, PaletteChanges& changed, const PaletteTarget& target, std::uint8_t colour)
{
    for (int k = 0; k < target.count; ++k) {
        const auto j = static_cast<std::size_t>(target.editorBytes[static_cast<std::size_t>(k)]);
        palette[j] = colour;
        changed.set(j);
    }
}

StandardTileData ReadStandardTile(std::uint8_t p, std::uint8_t q, int nn, const TileLists& sizes)
{
    StandardTileData t;
    // The parameter is read for each of these lists at once, as the flags that tell which one
    // applies come later. The fight selection is turned by one within 129: q 0 gives 1, 127 gives
    // 128 and 128 gives 0, which StandardTileBytes undoes.
    t.sel.teleport = q;
    t.sel.text = q;
    t.sel.fight = (q + 1) % 129;
    t.sel.shop = q - 1;
    t.sel.treasure = q;
    t.move = !(p & 0x01);
    if (p >= 0x40 && p <= 0x7F)
        t.warp = true;
    else if (p >= 0x80 && p <= 0xBF)
        t.teleport = true;
    else if (p >= 0xC0) {
        t.teleport = true;
        // Both teleport kinds share one list, the second kind after the first nn entries: with nn
        // 64, q 5 becomes entry 69, and StandardTileBytes turns 69 back into 0xC0 and 5.
        t.sel.teleport = q + nn;
    }
    // Fight needs the exact byte, while shop and treasure ignore bit 0 and the top two bits. A
    // shop with parameter 0 is no shop and falls through to the special codes.
    t.fight = p == 0x0A;
    t.shop = (p & 0x3E) == 2 && q != 0;
    t.treasure = (p & 0x3E) == 8;
    t.sel.special = -1;
    if (!t.shop) {
        const int code = p & 0x3F;
        // Code 2 gets here only with parameter 0 and counts as entry 0, whose listed code is 3.
        // Code 14 gives entry 3; a code not in the list gives 13, the list's size, and sets no
        // flag.
        const int special =
            code == 2
                ? 0
                : static_cast<int>(std::find(kSpecialCodes.begin(), kSpecialCodes.end(), code) - kSpecialCodes.begin());
        if (special < static_cast<int>(kSpecialCodes.size())) {
            t.special = true;
            t.sel.special = special;
        }
    }
    // Bounded last, so the -1 of an unset shop or special also ends as 0; the flag, not the
    // selection, tells whether it applies.
    t.sel.fight = InList(t.sel.fight, sizes.fight);
    t.sel.shop = InList(t.sel.shop, sizes.shop);
    t.sel.treasure = InList(t.sel.treasure, sizes.treasure);
    t.sel.special = InList(t.sel.special, sizes.special);
    t.sel.teleport = InList(t.sel.teleport, sizes.teleport);
    t.sel.text = InList(t.sel.text, sizes.text);
    ForceMove(t);
    return t;
}

void ForceMove(StandardTileData& t)
{
    if (t.fight || t.shop || t.special || t.warp || t.teleport)
        t.move = true;
}

std::pair<std::uint8_t, std::uint8_t> StandardTileBytes(const StandardTileData& t, int nn)
{
    int p = t.move ? 0 : 1;
    // The text is the default parameter; each later flag that has a list of its own, except
    // special, replaces it.
    int q = t.sel.text;
    if (t.fight) {
        p |= 0x0A;
        q = (t.sel.fight + 128) % 129;
    }
    if (t.shop) {
        p |= 0x02;
        q = t.sel.shop + 1;
    }
    if (t.treasure) {
        p |= 0x08;
        q = t.sel.treasure;
    }
    // Assigned and not combined, so the code replaces the Move bit too. Warp and teleport must
    // follow it: entry 3 with warp gives 14 + 64 = 78, which reads back as both.
    if (t.special && t.sel.special >= 0 && t.sel.special < static_cast<int>(kSpecialCodes.size()))
        p = kSpecialCodes[static_cast<std::size_t>(t.sel.special)];
    if (t.warp)
        p |= 0x40;
    if (t.teleport) {
        const int g = t.sel.teleport;
        if (g >= nn) {
            p |= 0xC0;
            q = g - nn;
        } else {
            p |= 0x80;
            q = g;
        }
    }
    return {static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>(q & 0xFF)};
}

// A flag never stands in its own test, so a set flag can be cleared again unless another one
// excludes it. Special goes together with warp or teleport, and treasure leaves Move free.
TileControlState TileControls(const StandardTileData& t)
{
    TileControlState s;
    s.enabled[kMove] = !(t.fight || t.shop || t.special || t.warp || t.teleport);
    s.enabled[kFight] = !(t.shop || t.treasure || t.special || t.warp || t.teleport);
    s.enabled[kShop] = !(t.fight || t.treasure || t.special || t.warp || t.teleport);
    s.enabled[kTreasure] = !(t.fight || t.shop || t.special || t.warp || t.teleport);
    s.enabled[kSpecial] = !(t.fight || t.shop || t.treasure);
    s.enabled[kWarp] = !(t.fight || t.shop || t.treasure || t.teleport);
    s.enabled[kTeleport] = !(t.fight || t.shop || t.treasure || t.warp);
    s.fightList = t.fight;
    s.shopList = t.shop;
    s.treasureList = t.treasure;
    s.specialList = t.special;
    s.teleportList = t.teleport;
    // Special is missing here because its tile keeps the text selection as its parameter.
    s.textList = !(t.fight || t.shop || t.treasure || t.warp || t.teleport);
    return s;
}

MapSprite ReadMapSprite(std::span<const std::uint8_t, 3> r)
{
    // The middle byte holds x in its low six bits under the two flags: 0xC5 is x 5, in a room and
    // still.
    return {r[0], r[1] & 0x3F, r[2], (r[1] & 0x80) != 0, (r[1] & 0x40) != 0};
}

std::array<std::uint8_t, 3> MapSpriteRecord(const MapSprite& s)
{
    return {static_cast<std::uint8_t>(s.id & 0xFF),
            static_cast<std::uint8_t>((s.x & 0x3F) | (s.inRoom ? 0x80 : 0) | (s.still ? 0x40 : 0)),
            static_cast<std::uint8_t>(s.y & 0xFF)};
}

std::uint8_t RateByte(const std::string& text)
{
    // the digits wrap at 32 bits, a multiple of 256: the low 8 bits are the number's own
    return static_cast<std::uint8_t>(static_cast<unsigned>(DecTextToInt(text)) & 0xFF);
}

int PriceValue(const std::string& text)
{
    // saturating, so that a long row of digits is the limit and not what its wrap leaves
    int v = 0;
    // Other characters are skipped, so "1,200" gives 1200 and an empty text 0. The limit is
    // applied at each digit, which keeps v * 10 far inside an int.
    for (const char c : text)
        if (c >= '0' && c <= '9')
            v = std::min(v * 10 + (c - '0'), 65535);
    return v;
}

} // namespace Maps
