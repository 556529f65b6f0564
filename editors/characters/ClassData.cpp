/*
 * Turns the class bytes of a ROM image into the texts an editor shows, and edited texts back into
 * bytes. The caller keeps the result of a Show function and hands it to the matching Store
 * function beside the edited copy; a field is written when the two differ. The places come from
 * ClassValues, and the text-to-number functions limit each value to its field before it is
 * narrowed. The record and the two gain bytes belong to one class, while starting MP, the maxima,
 * the HP range and the experience table are shared, so storing them through one class changes them
 * for the others.
 */
#include "editors/characters/ClassData.h"

#include "core/io_number_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace Characters {

namespace {

std::string Dec(long long n)
{
    return std::to_string(n);
}

// DecTextToInt wraps at 32 bits; a wrapped (negative) value was a number too large for any field.
long long Digits(const std::string& text)
{
    const int n = DecTextToInt(text);
    // The largest long long makes the callers' std::min pick the field's own limit, so a negative
    // result ends as 255 in ByteField, not as a low byte cut from it.
    return n < 0 ? std::numeric_limits<long long>::max() : n;
}

} // namespace

std::uint8_t ByteField(const std::string& text)
{
    return static_cast<std::uint8_t>(std::min<long long>(Digits(text), 255));
}

std::uint8_t ClassIdField(const std::string& text)
{
    const int n = HexTextToInt(text);
    return static_cast<std::uint8_t>(n < 0 ? 255 : std::min(n, 255));
}

std::uint16_t HpMaxWord(const std::string& text)
{
    const long long v = std::min<long long>(Digits(text), 65535);
    // The word is stored one above the number shown: "999" gives 1000. 65535 gets no increment, as
    // it would wrap to 0.
    return static_cast<std::uint16_t>(v < 65535 ? v + 1 : v);
}

std::uint8_t MpMaxByte(const std::string& text)
{
    // Limiting to 254 before adding keeps the sum in a byte: "300" gives 254 + 1 = 255.
    return static_cast<std::uint8_t>(std::min<long long>(Digits(text), 254) + 1);
}

std::uint8_t HoldMpMaxByte(const std::string& text)
{
    // A negative number counts as 0, so "-5" stores 1.
    return static_cast<std::uint8_t>(std::clamp<long long>(LenientSigned(text), 0, 254) + 1);
}

std::uint32_t ExpField(const std::string& text)
{
    return static_cast<std::uint32_t>(std::min<long long>(Digits(text), 16777215));
}

long long LenientSigned(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long n = 0;
    // The cap of 2^40 on each pass keeps n * 10 from overflowing, however many digits follow.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min<long long>(n * 10 + (text[i] - '0'), 1LL << 40);
    return negative ? -n : n;
}

std::int64_t LevelEntryOffset(const ClassValues& v, int c, int e)
{
    // Entries take two bytes, and classes six apart share a table. Class 7, entry 3 lies 2 * (1 *
    // 49 + 3) = 104 bytes past LEVELUP_OFFSET.
    return static_cast<std::int64_t>(v.LEVELUP_OFFSET) + 2LL * ((c % 6) * kLevelEntries + e);
}

ClassFields ShowClass(const Image& image, const ClassValues& v, int c)
{
    ClassFields f;
    const std::int64_t r = static_cast<std::int64_t>(v.CLASS_OFFSET) + static_cast<std::int64_t>(v.CLASS_BYTES) * c;
    char id[8];
    std::snprintf(id, sizeof id, "%02X", ImageByte(image, r));
    f.record[0] = id;
    for (int b = 1; b < 11; ++b)
        f.record[b] = Dec(ImageByte(image, r + b));
    f.hitUp = Dec(ImageByte(image, v.HITPCTINCREASE_OFFSET + c));
    f.magDefUp = Dec(ImageByte(image, v.MAGDEFINCREASE_OFFSET + c));
    f.startMp = Dec(ImageByte(image, v.STARTINGMP_OFFSET));
    // Undoes the stored + 1. Stored 0 and 1 both show "0", which is why StoreClass compares texts
    // and leaves an unedited 0 alone.
    const auto lessOne = [](long long n) { return Dec(n == 0 ? 0 : n - 1); };
    f.hpMax = lessOne(ImageByte(image, v.HPMAX_OFFSET) | ImageByte(image, v.HPMAX_OFFSET + 1LL) << 8);
    f.rangeMin = Dec(ImageByte(image, v.HPRANGEMIN_OFFSET));
    f.rangeMax = Dec(ImageByte(image, v.HPRANGEMAX_OFFSET));
    f.mpMax = lessOne(ImageByte(image, v.MPCAP_OFFSET));
    f.holdMpMax = lessOne(ImageByte(image, v.CAPMPLIMIT_OFFSET));
    return f;
}

void StoreClass(Image& image, const ClassValues& v, int c, const ClassFields& shown, const ClassFields& now)
{
    const std::int64_t r = static_cast<std::int64_t>(v.CLASS_OFFSET) + static_cast<std::int64_t>(v.CLASS_BYTES) * c;
    // every place is checked before the first write
    ImageByte(image, r + 10);
    ImageByte(image, v.HPMAX_OFFSET + 1LL);
    if (now.record[0] != shown.record[0])
        ImageByte(image, r) = ClassIdField(now.record[0]);
    for (int b = 1; b < 11; ++b)
        if (now.record[b] != shown.record[b])
            ImageByte(image, r + b) = ByteField(now.record[b]);
    const auto byte = [&](const std::string& a, const std::string& b, std::int64_t at) {
        if (a != b)
            ImageByte(image, at) = ByteField(b);
    };
    byte(shown.hitUp, now.hitUp, v.HITPCTINCREASE_OFFSET + c);
    byte(shown.magDefUp, now.magDefUp, v.MAGDEFINCREASE_OFFSET + c);
    byte(shown.startMp, now.startMp, v.STARTINGMP_OFFSET);
    byte(shown.rangeMin, now.rangeMin, v.HPRANGEMIN_OFFSET);
    byte(shown.rangeMax, now.rangeMax, v.HPRANGEMAX_OFFSET);
    if (now.hpMax != shown.hpMax) {
        const std::uint16_t w = HpMaxWord(now.hpMax);
        ImageByte(image, v.HPMAX_OFFSET) = static_cast<std::uint8_t>(w & 0xFF);
        ImageByte(image, v.HPMAX_OFFSET + 1LL) = static_cast<std::uint8_t>(w >> 8);
    }
    if (now.mpMax != shown.mpMax)
        ImageByte(image, v.MPCAP_OFFSET) = MpMaxByte(now.mpMax);
    if (now.holdMpMax != shown.holdMpMax)
        ImageByte(image, v.CAPMPLIMIT_OFFSET) = HoldMpMaxByte(now.holdMpMax);
}

LevelRow ShowLevelRow(const Image& image, const ClassValues& v, int c, int e)
{
    const std::int64_t p = LevelEntryOffset(v, c, e);
    // Three bytes per entry with no class in the sum: the experience table serves every class.
    const std::int64_t x = static_cast<std::int64_t>(v.EXP_OFFSET) + 3LL * e;
    LevelRow row;
    row.flags = ImageByte(image, p) & 0x3F;
    row.spells = ImageByte(image, p + 1);
    row.exp = Dec(ImageByte(image, x) | ImageByte(image, x + 1) << 8 | ImageByte(image, x + 2) << 16);
    return row;
}

void StoreLevelRow(Image& image, const ClassValues& v, int c, int e, const LevelRow& shown, const LevelRow& now)
{
    const std::int64_t p = LevelEntryOffset(v, c, e);
    const std::int64_t x = static_cast<std::int64_t>(v.EXP_OFFSET) + 3LL * e;
    ImageByte(image, p + 1);
    ImageByte(image, x + 2);
    // Takes the top two bits from the image: 0xC5 with new flags 0x03 becomes 0xC3.
    if (now.flags != shown.flags)
        ImageByte(image, p) = static_cast<std::uint8_t>((ImageByte(image, p) & 0xC0) | (now.flags & 0x3F));
    if (now.spells != shown.spells)
        ImageByte(image, p + 1) = now.spells;
    if (now.exp != shown.exp) {
        const std::uint32_t n = ExpField(now.exp);
        // Low byte first, as ShowLevelRow reads it: 70000 (0x011170) is stored as 70 11 01.
        for (int b = 0; b < 3; ++b)
            ImageByte(image, x + b) = static_cast<std::uint8_t>(n >> (8 * b));
    }
}

} // namespace Characters
