#pragma once
// The stats a character of a class reaches at each of the 49 level-ups, simulated from the editor's
// fields and the class's level-up table, and the totals the level rows show (capped by the maximum
// HP and by the class's spell-charge cap). Views: 0 Min, 1 Mean, 2 Max; a stat whose flag is clear
// gains nothing in Min, half a point in Mean, and Max gains a point on every level.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Characters {

enum LevelView : int { ViewMin = 0, ViewMean = 1, ViewMax = 2 };

struct LevelUpInputs {
    int startHp = 0, str = 0, agi = 0, intel = 0, vit = 0, luck = 0; // the record's fields
    int startMp = 0;                                                 // the starting charges field
    int rangeMin = 0, rangeMax = 0;                                  // the strong bonus range
    int view = ViewMean;
    // the starting-MP class range, by its combos' selected indexes (-1: none); only when active
    bool mpRangeActive = false;
    int mpRangeStart = -1, mpRangeEnd = -1;
    int classIndex = 0;
};

struct LevelTotals {
    std::int16_t hp = 0, str = 0, intel = 0, vit = 0, luck = 0, agi = 0;
    std::array<std::uint8_t, 8> charges{};
};

using Progression = std::array<LevelTotals, 49>;

// `table`: the 98 bytes of the class's level-up table (the table of its index mod 6).
Progression SimulateLevels(const LevelUpInputs& in, std::span<const std::uint8_t> table);

// The spell-charge cap of class s (the list's selection, -1 for none): 0 when a Hold MP combo holds
// it; the post-hold maximum when a Post-Hold Cap MP combo does; the charge maximum otherwise.
// Combo data -1 for no selection; the maximum fields are read leniently.
int ChargeCap(int s, int holdMp1, int holdMp2, int postMp1, int postMp2, const std::string& holdMpMaxText,
              const std::string& mpMaxText);

// The eight labels of one row: "Level: %d", "HP: %d", "Str: %d", "Int: %d", "Vit: %d", "Agi: %d",
// "Luc: %d", and the charges as "a/b/c/d\ne/f/g/h".
std::array<std::string, 8> RowTotals(const Progression& p, int entry, int hpCap, int chargeCap);

} // namespace Characters
