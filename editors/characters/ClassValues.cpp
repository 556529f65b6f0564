/*
 * Reads the class editor's offsets, counts and record sizes from the values file and proves that
 * the tables fit the ROM image before an editor works on them. ReadClassValues comes first and
 * CheckClassTables second, once the size of the image is known. After that, ImageByte is the
 * checked way to a single byte for positions computed from these values. Failures leave as
 * exceptions whose text names the value or the offset.
 */
#include "editors/characters/ClassValues.h"

#include "core/ini_functions.h"

#include <cstdio>
#include <stdexcept>

namespace Characters {

// Counts and sizes are read as decimal, offsets as hexadecimal. As a bad value throws, the first
// one in this order is the one reported, and no partly filled result is returned.
ClassValues ReadClassValues(const std::string& f)
{
    ClassValues v;
    v.CLASS_COUNT = Ini::ReadDec(f, "CLASS_COUNT");
    v.CLASS_OFFSET = Ini::ReadHex(f, "CLASS_OFFSET");
    v.CLASS_BYTES = Ini::ReadDec(f, "CLASS_BYTES");
    v.HITPCTINCREASE_OFFSET = Ini::ReadHex(f, "HITPCTINCREASE_OFFSET");
    v.MAGDEFINCREASE_OFFSET = Ini::ReadHex(f, "MAGDEFINCREASE_OFFSET");
    v.STARTINGMP_OFFSET = Ini::ReadHex(f, "STARTINGMP_OFFSET");
    v.MPCAP_OFFSET = Ini::ReadHex(f, "MPCAP_OFFSET");
    v.MAGICMIN_OFFSET = Ini::ReadHex(f, "MAGICMIN_OFFSET");
    v.MAGICMAX_OFFSET = Ini::ReadHex(f, "MAGICMAX_OFFSET");
    v.HPMAX_OFFSET = Ini::ReadHex(f, "HPMAX_OFFSET");
    v.HPRANGEMIN_OFFSET = Ini::ReadHex(f, "HPRANGEMIN_OFFSET");
    v.HPRANGEMAX_OFFSET = Ini::ReadHex(f, "HPRANGEMAX_OFFSET");
    v.LEVELUP_OFFSET = Ini::ReadHex(f, "LEVELUP_OFFSET");
    v.EXP_OFFSET = Ini::ReadHex(f, "EXP_OFFSET");
    v.MAPMANGRAPHIC_OFFSET = Ini::ReadHex(f, "MAPMANGRAPHIC_OFFSET");
    v.HOLDMPCODE_OFFSET = Ini::ReadHex(f, "HOLDMPCODE_OFFSET");
    v.HOLDMPCLASS1_OFFSET = Ini::ReadHex(f, "HOLDMPCLASS1_OFFSET");
    v.HOLDMPCLASS2_OFFSET = Ini::ReadHex(f, "HOLDMPCLASS2_OFFSET");
    v.HOLDMPCLASSID2_OFFSET = Ini::ReadHex(f, "HOLDMPCLASSID2_OFFSET");
    v.CAPMPCODE_OFFSET = Ini::ReadHex(f, "CAPMPCODE_OFFSET");
    v.CAPMPCLASS1_OFFSET = Ini::ReadHex(f, "CAPMPCLASS1_OFFSET");
    v.CAPMPCLASSID1_OFFSET = Ini::ReadHex(f, "CAPMPCLASSID1_OFFSET");
    v.CAPMPCLASS2_OFFSET = Ini::ReadHex(f, "CAPMPCLASS2_OFFSET");
    v.CAPMPCLASSID2_OFFSET = Ini::ReadHex(f, "CAPMPCLASSID2_OFFSET");
    v.CAPMPLIMIT_OFFSET = Ini::ReadHex(f, "CAPMPLIMIT_OFFSET");
    v.BANK0A_OFFSET = Ini::ReadHex(f, "BANK0A_OFFSET");
    v.BANK00_OFFSET = Ini::ReadHex(f, "BANK00_OFFSET");
    v.BANK02_OFFSET = Ini::ReadHex(f, "BANK02_OFFSET");
    v.BBMACLASS1STATS_OFFSET = Ini::ReadHex(f, "BBMACLASS1STATS_OFFSET");
    v.BBMACLASS1UNADJ_OFFSET = Ini::ReadHex(f, "BBMACLASS1UNADJ_OFFSET");
    v.BBMACLASS1READJ_OFFSET = Ini::ReadHex(f, "BBMACLASS1READJ_OFFSET");
    v.BBMACLASS1HITS_OFFSET = Ini::ReadHex(f, "BBMACLASS1HITS_OFFSET");
    v.BBMACLASS2STATS_OFFSET = Ini::ReadHex(f, "BBMACLASS2STATS_OFFSET");
    v.BBMACLASS2UNADJ_OFFSET = Ini::ReadHex(f, "BBMACLASS2UNADJ_OFFSET");
    v.BBMACLASS2READJ_OFFSET = Ini::ReadHex(f, "BBMACLASS2READJ_OFFSET");
    v.BBMACLASS2HITS_OFFSET = Ini::ReadHex(f, "BBMACLASS2HITS_OFFSET");
    v.CHARBATTLEPALETTE_ASSIGNMENT1 = Ini::ReadHex(f, "CHARBATTLEPALETTE_ASSIGNMENT1");
    v.CHARBATTLEPALETTE_ASSIGNMENT2 = Ini::ReadHex(f, "CHARBATTLEPALETTE_ASSIGNMENT2");
    v.CHARBATTLEPIC_OFFSET = Ini::ReadHex(f, "CHARBATTLEPIC_OFFSET");
    v.CHARBATTLEPALETTE_OFFSET = Ini::ReadHex(f, "CHARBATTLEPALETTE_OFFSET");
    v.BINBANK09DATA_OFFSET = Ini::ReadHex(f, "BINBANK09DATA_OFFSET");
    v.BINBANK09GFXDATA_OFFSET = Ini::ReadHex(f, "BINBANK09GFXDATA_OFFSET");
    v.OVERWORLDPALETTE_OFFSET = Ini::ReadHex(f, "OVERWORLDPALETTE_OFFSET");
    v.MAPMANPALETTE_OFFSET = Ini::ReadHex(f, "MAPMANPALETTE_OFFSET");
    v.BATTLESPRITETILE_COUNT = Ini::ReadDec(f, "BATTLESPRITETILE_COUNT");
    v.BATTLESPRITETILE_BYTES = Ini::ReadDec(f, "BATTLESPRITETILE_BYTES");
    v.MAPMANSPRITETILE_COUNT = Ini::ReadDec(f, "MAPMANSPRITETILE_COUNT");
    v.MAPMANSPRITETILE_BYTES = Ini::ReadDec(f, "MAPMANSPRITETILE_BYTES");
    return v;
}

namespace {

// The casts are needed because %lld and %llX take long long, while std::int64_t may be another
// type. A text beyond 199 characters would be cut, not overrun the buffer.
[[noreturn]] void Outside(const char* name, std::int64_t offset, std::int64_t count, std::int64_t size)
{
    char text[200];
    std::snprintf(text, sizeof text, "%s: %lld bytes at 0x%llX leave the ROM image of %lld bytes.", name,
                  static_cast<long long>(count), static_cast<long long>(offset), static_cast<long long>(size));
    throw std::runtime_error(text);
}

// A table may end exactly at the end of the image: offset 16 with 16 bytes fits a size of 32, and
// 17 bytes do not. The sum is made in 64 bits, so a high offset cannot wrap round and pass.
void Inside(const char* name, std::int64_t offset, std::int64_t count, std::int64_t size)
{
    if (offset < 0 || count < 0 || offset + count > size)
        Outside(name, offset, count, size);
}

} // namespace

void CheckClassTables(const ClassValues& v, std::int64_t size)
{
    // The limit keeps each class index within a byte, and also the count itself, which the combos
    // use as item data for "<ignore>".
    if (v.CLASS_COUNT <= 0 || v.CLASS_COUNT > 255)
        throw std::runtime_error("CLASS_COUNT must be from 1 to 255.");
    if (v.CLASS_BYTES < 11)
        throw std::runtime_error("CLASS_BYTES must hold the 11 bytes of a class record.");
    // Held in 64 bits so that the products with record and block sizes below cannot overflow.
    const std::int64_t n = v.CLASS_COUNT;
    Inside("CLASS_OFFSET", v.CLASS_OFFSET, n * v.CLASS_BYTES, size);
    Inside("HITPCTINCREASE_OFFSET", v.HITPCTINCREASE_OFFSET, n, size);
    Inside("MAGDEFINCREASE_OFFSET", v.MAGDEFINCREASE_OFFSET, n, size);
    Inside("STARTINGMP_OFFSET", v.STARTINGMP_OFFSET, 1, size);
    Inside("MPCAP_OFFSET", v.MPCAP_OFFSET, 1, size);
    Inside("MAGICMIN_OFFSET", v.MAGICMIN_OFFSET, 1, size);
    Inside("MAGICMAX_OFFSET", v.MAGICMAX_OFFSET, 1, size);
    // The maximum HP is the one setting in this group that takes two bytes.
    Inside("HPMAX_OFFSET", v.HPMAX_OFFSET, 2, size);
    Inside("HPRANGEMIN_OFFSET", v.HPRANGEMIN_OFFSET, 1, size);
    Inside("HPRANGEMAX_OFFSET", v.HPRANGEMAX_OFFSET, 1, size);
    // Six tables of 98 bytes, which is 49 entries of two bytes each: 588 bytes in all, however
    // many classes there are.
    Inside("LEVELUP_OFFSET", v.LEVELUP_OFFSET, 6 * 98, size);
    // 49 entries of three bytes, 147 in all.
    Inside("EXP_OFFSET", v.EXP_OFFSET, 49 * 3, size);
    Inside("CAPMPLIMIT_OFFSET", v.CAPMPLIMIT_OFFSET, 1, size);
    Inside("MAPMANGRAPHIC_OFFSET", v.MAPMANGRAPHIC_OFFSET, n * 256, size);
    Inside("MAPMANPALETTE_OFFSET", v.MAPMANPALETTE_OFFSET, n * 2, size);
    Inside("CHARBATTLEPIC_OFFSET", v.CHARBATTLEPIC_OFFSET, n * 512, size);
    Inside("CHARBATTLEPALETTE_ASSIGNMENT1", v.CHARBATTLEPALETTE_ASSIGNMENT1, n, size);
    Inside("CHARBATTLEPALETTE_ASSIGNMENT2", v.CHARBATTLEPALETTE_ASSIGNMENT2, n, size);
    // The first element is spelled std::pair to fix the list's type; the others can then be plain
    // braces. Each of these places is a single byte.
    for (const auto& [name, at] : {std::pair{"BBMACLASS1STATS_OFFSET", v.BBMACLASS1STATS_OFFSET},
                                   {"BBMACLASS1UNADJ_OFFSET", v.BBMACLASS1UNADJ_OFFSET},
                                   {"BBMACLASS1READJ_OFFSET", v.BBMACLASS1READJ_OFFSET},
                                   {"BBMACLASS1HITS_OFFSET", v.BBMACLASS1HITS_OFFSET},
                                   {"BBMACLASS2STATS_OFFSET", v.BBMACLASS2STATS_OFFSET},
                                   {"BBMACLASS2UNADJ_OFFSET", v.BBMACLASS2UNADJ_OFFSET},
                                   {"BBMACLASS2READJ_OFFSET", v.BBMACLASS2READJ_OFFSET},
                                   {"BBMACLASS2HITS_OFFSET", v.BBMACLASS2HITS_OFFSET}})
        Inside(name, at, 1, size);
}

// The result refers into the vector, so callers can write through it, but it must not be kept
// across anything that resizes the image.
std::uint8_t& ImageByte(std::vector<unsigned char>& image, std::int64_t offset)
{
    if (offset < 0 || offset >= static_cast<std::int64_t>(image.size()))
        throw std::out_of_range("ROM offset 0x" + [&] {
            char t[24];
            // A negative offset prints as its unsigned 64-bit form: -1 becomes FFFFFFFFFFFFFFFF.
            std::snprintf(t, sizeof t, "%llX", static_cast<long long>(offset));
            return std::string(t);
        }() + " is outside the image.");
    return image[static_cast<std::size_t>(offset)];
}

std::uint8_t ImageByte(const std::vector<unsigned char>& image, std::int64_t offset)
{
    // The cast selects the overload above; without it this function would call itself without end.
    // Nothing is written, and the byte is returned by value.
    return ImageByte(const_cast<std::vector<unsigned char>&>(image), offset);
}

} // namespace Characters
