#pragma once
// Where the battle editor takes its bytes from and puts them back: a ROM project's working ROM; an
// assembly project's binary includes (banks 07, 08, 0A and 00, the formations, palettes, boss
// arrangements and enemy names), and, only while the usage view is on, the regions the usage index
// reads (never saved). After loading, every table the editor reads is checked against the image.
#include "editors/characters/BattlePreview.h"

#include <cstdint>
#include <string>

class CVarnholdProject;

namespace Characters {

struct BattleEditorValues {
    int battleCount = 0;
    std::int64_t battleOffset = 0;
    int battleBytes = 0;
    int patternTableCount = 0;
    PreviewTables tables;
    int transparentColour = 0;

    // Every value the editor needs, in the order the editor reads them; throws on a missing or
    // mistyped one.
    static BattleEditorValues Read(const std::string& valuesPath);
    std::int64_t Record(int battle) const { return battleOffset + std::int64_t{battle} * battleBytes; }
};

// Clears the image and fills it by project type (another type throws bad_vrhtype_exception), then
// checks the tables: a table outside the image or a record smaller than 16 bytes fails, naming its
// value.
void LoadBattleEditorData(CVarnholdProject& project, const BattleEditorValues& values, bool viewUsage);
void CheckBattleEditorTables(const BattleEditorValues& values, long long romSize);
// Writes the working ROM, or the nine includes; the usage regions never.
void SaveBattleEditorData(CVarnholdProject& project);

} // namespace Characters
