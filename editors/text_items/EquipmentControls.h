#pragma once
// The controls the weapon and armor editors share: the spell combo ("--None--", the magic names,
// then the attack names), the twelve "Equipped by:" boxes and the price field.
#include "ui/StrikeCheck.h"

#include <array>
#include <cstdint>
#include <string>

class CVarnholdProject;
namespace Gui {
class Dialog;
}

namespace TextItems {

class EquipmentControls {
public:
    // Attaches the boxes, fills the spell combo and captions the first `named` class boxes with the
    // class names (the rest keep their captions; at most twelve).
    void Init(Gui::Dialog& dialog, CVarnholdProject& project, int named);

    // Record i's spell byte, price word and permission word into the controls.
    void Load(std::uint8_t spell, std::uint16_t price, std::uint16_t permission);
    // Back into the three: a spell the combo could not show stays, as do bits 12 to 15.
    void Store(std::uint8_t& spell, std::uint16_t& price, std::uint16_t& permission);

    // Set by the dialog when the user picks a spell: until then the loaded byte stays.
    bool spellPicked = false;

private:
    Gui::Dialog* m_dialog = nullptr;
    int m_spellRows = 0;
    std::array<CStrikeCheck, 12> m_use;
};

} // namespace TextItems
