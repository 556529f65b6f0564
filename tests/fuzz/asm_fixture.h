#pragma once
// The mapping list and symbols the assembly fuzz targets use when the input does not bring its
// own: every kind of place of the small prototype bank in tests/asmio/data/proto.
#include <cstddef>

namespace AsmFixture {

inline constexpr char varmap[] = "map<3>{HP_START=35, ITEM_HERB=16, lut_A=36864}";
inline constexpr char payload[] =
    "vec<10>[1 HP_GAIN vec<1>[180241] vec<0>[], 1 HP_CMP vec<1>[180245] vec<1>[HP_START], "
    "2 FAST_FLAG vec<1>[16] vec<0>[], 1 BIN_VAL vec<1>[180249] vec<0>[], 3 CLASS_STATS vec<1>[180254] vec<0>[], "
    "4 lut_Words vec<1>[180262] vec<3>[, lut_A, ITEM_HERB], 4 lut_Far vec<1>[180268] vec<0>[], "
    "6 lut_Single vec<1>[180271] vec<0>[], 6 lut_Inline vec<1>[180273] vec<0>[], "
    "4 NextLabel vec<1>[180274] vec<0>[]]";
// The game's image size: 16 banks of 16 KB behind the 16-byte header.
inline constexpr std::size_t image_size = 262160;

} // namespace AsmFixture
