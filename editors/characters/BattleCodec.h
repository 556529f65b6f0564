#pragma once
// The battle record without windows. Byte 0: type (high nibble) and pattern table; 1: the four
// slots' pictures, 2 bits each, bit-reversed; 2-5: enemies of slots 1-4; 6-9: formation 1
// quantities of slots 1-4 (minimum high nibble, maximum low); 10, 11: palettes 1 and 2; 12:
// surprise rate; 13: palette choices of slots 1-4 in bits 7-4, "Can't Run" in bit 0; 14, 15:
// formation 2 quantities of slots 1 and 2.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Characters {

inline constexpr int kBattleBytesUsed = 16;
inline constexpr int kBattleSlots = 4;
// Formation 2 has no slots 3 and 4.
inline constexpr int kFormation2Slots = 2;
inline constexpr int kBattleTypes = 5;
inline constexpr int kMaxQuantity = 15;

enum class BattleType { Small9 = 0, Large4 = 1, Mix = 2, Fiend = 3, Chaos = 4 };

struct SlotQuantity {
    int min = 0;
    int max = 0;
};

// A battle as its controls show it. `type` keeps any loaded high nibble (above 4 no radio shows
// it); the pattern and enemy rows are combo rows, -1 for none.
struct BattleFields {
    int type = 0;
    int patternRow = -1;
    std::array<int, kBattleSlots> pictures{};
    std::array<int, kBattleSlots> enemyRows{-1, -1, -1, -1};
    // Quantities of the formation on show; slots 3 and 4 only in formation 1.
    std::array<SlotQuantity, kBattleSlots> quantities{};
    int palette1 = 0;
    int palette2 = 0;
    std::string surprise;
    std::array<int, kBattleSlots> paletteChoices{};
    bool cantRun = false;
};

// Byte 1 as the four slots' pictures 0..3, and back.
std::array<int, kBattleSlots> PicturesFromByte(std::uint8_t byte);
std::uint8_t PicturesByte(const std::array<int, kBattleSlots>& pictures);

// The record's fields with formation 0 or 1 on show; the combos hold `patternRows` and
// `enemyRows` rows (a byte with no row shows -1).
BattleFields DecodeBattle(std::span<const std::uint8_t> record, int formation, int patternRows, int enemyRows);

// Writes the fields into the record as loaded: a combo with no row keeps its byte, quantities
// above 15 store 15, bits 3-1 of byte 13 stay, and formation 2 writes only bytes 14 and 15 of the
// quantities.
void StoreBattle(std::span<std::uint8_t> record, const BattleFields& fields, int formation);

} // namespace Characters
