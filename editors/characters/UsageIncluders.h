#pragma once
// Which battle values count as a use, for the battle editor (of a battle) and the enemy editor
// (of an enemy).
#include "editors/characters/EnemyBattleUsageData.h"

class CVarnholdProject;

namespace Characters {

// A value names battle b in either formation when its bits 6-0 are b.
UseDataIncluder BattleIncluder();

// A value uses enemy e when its battle's formation holds e in a slot of non-zero maximum:
// formation 1 pairs the enemy bytes 2-5 with the quantity bytes 6-9, formation 2 (bit 7) the
// enemy bytes 2, 3 with 14, 15. The battle records are read through the project, checked.
UseDataIncluder EnemyIncluder(const CVarnholdProject& project, int battleOffset, int battleBytes);

} // namespace Characters
