#pragma once
// Where the magic editor finds its tables: the values it reads, the includes and inline places of
// an assembly project, and the start-up check that every table lies inside the image.
#include "core/asm_sourcemapping.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CVarnholdProject;

namespace Characters {

inline constexpr int kMagicBytesUsed = 8;
inline constexpr int kMagicClasses = 12;
inline constexpr int kOutOfBattleSlots = 13;
inline constexpr int kRangePairs = 7;
// Graphic n is byte 0x80 + 4n; 32 graphics keep that inside a byte.
inline constexpr int kMaxMagicGraphics = 32;
inline constexpr long long kGraphicBytes = 64;
// The range pairs, in the order of oobRanges.
inline constexpr const char* kRangePairNames[kRangePairs] = {"CURE", "CUR2", "CUR3", "CUREP", "HEAL", "HEL2", "HEL3"};
inline constexpr int kPotionPair = 3;

struct MagicTables {
    int classCount = 0;
    long long records = 0;
    int recordBytes = 0;
    int magicCount = 0; // spells; the potions follow
    long long prices = 0, messages = 0, permissions = 0, graphics = 0;
    int oobCount = 0;
    int mgStart = 0;
    std::array<long long, kOutOfBattleSlots> oobSpellOffsets{};
    std::array<std::pair<long long, long long>, kRangePairs> oobRanges{}; // {min, max}
    // an assembly project's includes, each at its offset; the first (bank_0A.dat) is never saved
    std::vector<std::pair<std::string, long long>> includes;
};

// Reads the values (an assembly project's include offsets too); MG_START from the project's
// symbols when they hold it. A missing value, OOBMAGIC_COUNT above 13 or CLASS_COUNT above 12
// throws naming the value.
MagicTables ReadMagicTables(const CVarnholdProject& project);
// After the image is filled: `entries` entries (spells and potions) and `graphics` graphics listed.
// A record below 8 bytes or a table leaving the image throws std::runtime_error naming its value.
void CheckMagicTables(const MagicTables& tables, int entries, int graphics, bool outOfBattle, long long romSize);

// Clears the image and fills it by project type (the whole working ROM, or the includes and the
// two inline places); writes it back. Another project type throws bad_vrhtype_exception.
void LoadMagicData(CVarnholdProject& project, const MagicTables& tables);
void SaveMagicData(CVarnholdProject& project, const MagicTables& tables);

} // namespace Characters
