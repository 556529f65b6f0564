/*
 * Converts between an attack record and its controls. AccuracyText and StoreAttack use hexadecimal
 * for byte 0, so 31 shows as 1F and stores back as 31.
 */
#include "editors/text_items/AttackCodec.h"

#include "editors/text_items/EquipmentCodec.h"

#include <cstdio>

namespace TextItems {

std::string AccuracyText(std::uint8_t accuracy)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", accuracy);
    return text;
}

void StoreAttack(std::uint8_t* record, const AttackControls& controls)
{
    record[0] = HexByteFromText(controls.accuracy);
    // With neither flag set, value and type both keep their loaded bytes; they change only as a
    // pair, since byte 4 gives byte 1 its meaning.
    if (controls.ailmentChecked) {
        record[1] = controls.ailments;
        record[4] = kEffectAilment;
    } else if (controls.damageChecked) {
        record[1] = DecimalByteFromText(controls.damage);
        record[4] = kEffectDamage;
    }
    record[2] = controls.elements;
    if (controls.targetClicked)
        record[3] = controls.partyChecked ? kTargetParty : kTargetOne;
}

} // namespace TextItems
