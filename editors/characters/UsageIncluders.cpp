/*
 * Builds the two tests that decide whether a battle value counts as a use of a battle or of an
 * enemy.
 */
#include "editors/characters/UsageIncluders.h"

#include "project/VarnholdProject.h"

#include <array>
#include <utility>

namespace Characters {

namespace {

// Each pair holds the offsets of an enemy byte and its quantity byte within one battle record.
constexpr std::array<std::pair<int, int>, 4> kFormation1Slots{{{2, 6}, {3, 7}, {4, 8}, {5, 9}}};
constexpr std::array<std::pair<int, int>, 2> kFormation2Slots{{{2, 14}, {3, 15}}};

template <std::size_t N>
bool HoldsEnemy(const CVarnholdProject& project, std::int64_t record, int enemy,
                const std::array<std::pair<int, int>, N>& slots)
{
    // Only the low nibble of the quantity decides: 0x30 leaves the slot unused, 0x03 fills it.
    for (const auto& [enemyByte, quantityByte] : slots)
        if (project.GetRomByte(record + enemyByte) == enemy && (project.GetRomByte(record + quantityByte) & 0x0F) != 0)
            return true;
    return false;
}

} // namespace

UseDataIncluder BattleIncluder()
{
    return [](int battle, int value) { return (value & 0x7F) == battle; };
}

UseDataIncluder EnemyIncluder(const CVarnholdProject& project, int battleOffset, int battleBytes)
{
    // The project is captured by reference, so it must outlive the returned function. Value 0x85
    // tests record 5 with the formation 2 slots.
    return [&project, battleOffset, battleBytes](int enemy, int value) {
        const std::int64_t record = battleOffset + static_cast<std::int64_t>(value & 0x7F) * battleBytes;
        return (value & 0x80) ? HoldsEnemy(project, record, enemy, kFormation2Slots)
                              : HoldsEnemy(project, record, enemy, kFormation1Slots);
    };
}

} // namespace Characters
