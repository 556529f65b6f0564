#pragma once
// Where the overworld editor's data comes from and goes to: the values it reads (in the order the
// editor reads them), a ROM project's working ROM whole, or an assembly project's six binary
// includes and the three places of "bank_0F.asm" (the two battle rates and the weight table).
#include "editors/maps/OverworldCodec.h"

#include <array>
#include <string>
#include <vector>

class CVarnholdProject;
struct asm_sourcemapping;

namespace Maps {

struct OverworldValues {
    int transparentColour = -1;
    int paletteAssignment = -1, palette = -1, tileData = -1, mapOffset = -1, mapPtrAdd = 0;
    int patternAssignment = -1, patternTable = -1, backdropCount = -1, backdropAssignment = -1;
    int mapmanPalette = -1, mapmanGraphic = -1, battlePatternTable = -1, backdropPalette = -1;
    int battleDomain = -1, battleProbability = -1, mapEnd = -1, mapStart = -1;
    int rateLand = -1, rateSea = -1;
    std::array<int, 5> coords{-1, -1, -1, -1, -1}; // start, ship, airship, bridge, canal
    int bank00 = -1, bank02 = -1, bank07 = -1, bank08 = -1, bank01Data = -1;

    OverworldLayout Layout() const { return {mapOffset, mapPtrAdd, mapStart, mapEnd, palette}; }
};

// Throws std::invalid_argument (from the values readers) for a missing or mistyped value.
OverworldValues ReadOverworldValues(const std::string& valuesPath);

struct OverworldInclude {
    const char* file;
    int offset;
};
std::vector<OverworldInclude> OverworldIncludes(const OverworldValues& values);
std::vector<asm_sourcemapping> OverworldInlineMappings(const OverworldValues& values);
inline constexpr char kOverworldInlineSource[] = "bank_0F.asm";

// Clears the image, then fills it by project type; another type throws bad_vrhtype_exception.
void LoadOverworldData(CVarnholdProject& project, const OverworldValues& values);
// Writes the image back by project type. An assembly save first checks that every include is
// there and not empty, so that a refusal touches no file.
void SaveOverworldData(CVarnholdProject& project, const OverworldValues& values);

} // namespace Maps
