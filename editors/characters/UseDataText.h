#pragma once
// The lines of the usage windows: one use of a battle (battle editor) or of an enemy (enemy
// editor) as a line of tab-separated columns, with the standard maps and sprites by their labels.
#include "editors/characters/EnemyBattleUsageData.h"

#include <string>
#include <vector>

class CVarnholdProject;

namespace Characters {

// The STDMAPLABELS and SPRITELABELS groups, read once when an editor starts: a query then reads
// no file, however many lines it makes.
struct UseLabels {
    std::vector<std::string> maps;
    std::vector<std::string> sprites;

    // Throws what the label loaders throw (a group without a count, a count mismatch).
    static UseLabels Load(CVarnholdProject& project);
};

// "Overworld 3,1 \tSlot 2 \tF1", "<map> \tSlot 1 \tF2", "<map> [Tile 1A,3] \t \tF1",
// "Sprite 05 <sprite> \tF1".
std::string FormatBattleUse(const UseLabels& labels, const sUseData& use);
// The same with the battle named: "Overworld 3,1 \tBattle 0C \tSlot 2 \tF1", ...
std::string FormatEnemyUse(const UseLabels& labels, const sUseData& use);

// The formatters the usage index takes, holding their labels. An unknown use type, or a map or
// sprite the labels lack, throws std::runtime_error ("Unknown UseData type 9").
UseDataFormatter BattleUseFormatter(UseLabels labels);
UseDataFormatter EnemyUseFormatter(UseLabels labels);

} // namespace Characters
