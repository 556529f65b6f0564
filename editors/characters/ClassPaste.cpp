/*
 * Overwrites chosen parts of one class with those of another inside the ROM image in memory;
 * nothing here touches a file. Each paste finds its source and target as a table offset plus the
 * record size times the class index, and goes through ImageByte checks, so a position outside the
 * image ends in std::out_of_range. PasteGraphicsRefusal has to be asked before PasteGraphics,
 * which does not repeat the size test.
 */
#include "editors/characters/ClassPaste.h"

#include "editors/characters/ClassData.h"

#include <algorithm>
#include <cstdint>

namespace Characters {

namespace {

constexpr long long kBattlePicBytes = 512;
constexpr long long kMapmanBytes = 256;

// Both ranges checked before the first byte moves.
void Copy(std::vector<unsigned char>& image, long long from, long long to, long long count)
{
    // A count of zero or less has no last byte: the checks below would look at the byte before the
    // range.
    if (count <= 0)
        return;
    // The ranges are contiguous, so their first and last bytes prove everything between them.
    ImageByte(image, from);
    ImageByte(image, from + count - 1);
    ImageByte(image, to);
    ImageByte(image, to + count - 1);
    std::copy_n(image.begin() + from, count, image.begin() + to);
}

} // namespace

void PasteStartupData(std::vector<unsigned char>& image, const ClassValues& v, int s, int t)
{
    const long long rs = v.CLASS_OFFSET + static_cast<long long>(v.CLASS_BYTES) * s;
    const long long rt = v.CLASS_OFFSET + static_cast<long long>(v.CLASS_BYTES) * t;
    // The gain tables are checked ahead of the record copy, so a bad offset throws while the
    // record is still whole. The larger index reaches furthest into the table.
    ImageByte(image, v.HITPCTINCREASE_OFFSET + static_cast<long long>(std::max(s, t)));
    ImageByte(image, v.MAGDEFINCREASE_OFFSET + static_cast<long long>(std::max(s, t)));
    // With CLASS_BYTES 16 this copies 11 bytes, 1 to 11; with the smallest accepted size, 11, it
    // copies 10 bytes, 1 to 10.
    Copy(image, rs + 1, rt + 1, std::min(11, v.CLASS_BYTES - 1));
    Copy(image, v.HITPCTINCREASE_OFFSET + s, v.HITPCTINCREASE_OFFSET + t, 1);
    Copy(image, v.MAGDEFINCREASE_OFFSET + s, v.MAGDEFINCREASE_OFFSET + t, 1);
}

void PasteLevelData(std::vector<unsigned char>& image, const ClassValues& v, int s, int t, int flags)
{
    if (!(flags & (PasteLevelFlagBytes | PasteSpellChargeBytes)))
        return;
    // The loop indexes the image without checks, so the second byte of the last entry of both
    // tables is tested first.
    ImageByte(image, LevelEntryOffset(v, s, kLevelEntries - 1) + 1);
    ImageByte(image, LevelEntryOffset(v, t, kLevelEntries - 1) + 1);
    for (int k = 0; k < kLevelEntries; ++k) {
        const long long from = LevelEntryOffset(v, s, k), to = LevelEntryOffset(v, t, k);
        if (flags & PasteLevelFlagBytes)
            image[static_cast<std::size_t>(to)] = image[static_cast<std::size_t>(from)];
        if (flags & PasteSpellChargeBytes)
            image[static_cast<std::size_t>(to) + 1] = image[static_cast<std::size_t>(from) + 1];
    }
}

std::string PasteGraphicsRefusal(const ClassValues& v, int flags)
{
    // Widened before the multiplication, so large values cannot overflow an int and pass as a
    // fitting size.
    const long long battle = static_cast<long long>(v.BATTLESPRITETILE_BYTES) * v.BATTLESPRITETILE_COUNT;
    const long long mapman = static_cast<long long>(v.MAPMANSPRITETILE_BYTES) * v.MAPMANSPRITETILE_COUNT;
    if ((flags & PasteBattleGraphics) && battle != kBattlePicBytes)
        return "The battle graphics can't be pasted: BATTLESPRITETILE_COUNT x BATTLESPRITETILE_BYTES is " +
               std::to_string(battle) + " bytes, while the battle sprite editor edits 512 bytes a class.";
    if ((flags & PasteMapmanGraphics) && mapman != kMapmanBytes)
        return "The mapman graphics can't be pasted: MAPMANSPRITETILE_COUNT x MAPMANSPRITETILE_BYTES is " +
               std::to_string(mapman) + " bytes, while the mapman editor edits 256 bytes a class.";
    return {};
}

void PasteGraphics(std::vector<unsigned char>& image, const ClassValues& v, int s, int t, int flags)
{
    if (flags & PasteBattleGraphics) {
        const long long n = static_cast<long long>(v.BATTLESPRITETILE_BYTES) * v.BATTLESPRITETILE_COUNT;
        // Both palette tables are checked before the sprite moves, for the same reason as in
        // PasteStartupData.
        ImageByte(image, v.CHARBATTLEPALETTE_ASSIGNMENT1 + static_cast<long long>(std::max(s, t)));
        ImageByte(image, v.CHARBATTLEPALETTE_ASSIGNMENT2 + static_cast<long long>(std::max(s, t)));
        Copy(image, v.CHARBATTLEPIC_OFFSET + n * s, v.CHARBATTLEPIC_OFFSET + n * t, n);
        Copy(image, v.CHARBATTLEPALETTE_ASSIGNMENT1 + s, v.CHARBATTLEPALETTE_ASSIGNMENT1 + t, 1);
        Copy(image, v.CHARBATTLEPALETTE_ASSIGNMENT2 + s, v.CHARBATTLEPALETTE_ASSIGNMENT2 + t, 1);
    }
    if (flags & PasteMapmanGraphics) {
        const long long n = static_cast<long long>(v.MAPMANSPRITETILE_BYTES) * v.MAPMANSPRITETILE_COUNT;
        Copy(image, v.MAPMANGRAPHIC_OFFSET + n * s, v.MAPMANGRAPHIC_OFFSET + n * t, n);
    }
    if (flags & PasteMapmanPalette)
        Copy(image, v.MAPMANPALETTE_OFFSET + 2LL * s, v.MAPMANPALETTE_OFFSET + 2LL * t, 2);
}

} // namespace Characters
