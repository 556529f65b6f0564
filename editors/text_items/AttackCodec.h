#pragma once
// The special attack record without windows: byte 0 accuracy (shown in hexadecimal), 1 damage or
// ailment bits by the effect type in byte 4 (1 damage, 3 ailments), 2 element bits, 3 target (1
// the whole party, 2 one character).
#include <cstdint>
#include <string>

namespace TextItems {

inline constexpr int kAttackBytesUsed = 5;
inline constexpr std::uint8_t kEffectDamage = 1;
inline constexpr std::uint8_t kEffectAilment = 3;
inline constexpr std::uint8_t kTargetParty = 1;
inline constexpr std::uint8_t kTargetOne = 2;

// "%X", at least two digits.
std::string AccuracyText(std::uint8_t accuracy);

// The controls of one attack as the user left them. A radio or the target check the user did not
// touch leaves its bytes as loaded (a type 2 or a target 0 round-trips).
struct AttackControls {
    std::string accuracy;
    std::string damage;
    std::uint8_t ailments = 0;
    std::uint8_t elements = 0;
    bool damageChecked = false;
    bool ailmentChecked = false;
    bool partyChecked = false;
    bool targetClicked = false;
};

// Writes the controls into the first five bytes of a record, as loaded before.
void StoreAttack(std::uint8_t* record, const AttackControls& controls);

} // namespace TextItems
