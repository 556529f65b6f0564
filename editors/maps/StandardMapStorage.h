#pragma once
// Where the standard maps editor's data comes from and goes to: the values it reads, a ROM
// project's working ROM whole, or an assembly project's twelve binary includes (in the order the
// editor loads and saves them) and the weight table inline in "bank_0F.asm".
#include "editors/maps/StandardMapCodec.h"

#include <string>
#include <vector>

class CVarnholdProject;
struct asm_sourcemapping;

namespace Maps {

// The sprite records of a map hold 16 slots (48 bytes); more would reach the next map's.
inline constexpr int kMaxMapSprites = 16;

struct StandardMapValues {
    int itemPrice = -1, spriteGraphicCount = -1, spriteGraphics = -1, spritePicAssignment = -1;
    int tilesetAssignment = -1, mapPalette = -1, tilesetPatterns = -1, tilesetPaletteAssignment = -1;
    int tilesetPatternAssignment = -1, tilesetTileData = -1, mapEnd = -1, mapStart = -1, mapCount = -1;
    int mapOffset = -1, mapPtrAdd = 0, nnTeleportCount = -1, onTeleportCount = -1, spriteCount = -1;
    int sprites = -1, battleDomain = -1, battleProbability = -1, treasure = -1, battleRate = -1;
    int bank0A = -1, bank00 = -1, bank02 = -1, bank03 = -1, bank04 = -1, bank05 = -1, bank06 = -1, bank07 = -1;
    int bank01Data = -1, priceData = -1;

    StandardMapLayout Layout() const { return {mapOffset, mapPtrAdd, mapStart, mapEnd, mapCount}; }
};

// Throws std::invalid_argument (from the values readers) for a missing or mistyped value, and
// std::runtime_error for a MAPSPRITE_COUNT above 16 or a negative count.
StandardMapValues ReadStandardMapValues(const std::string& valuesPath);

struct StandardMapInclude {
    const char* file;
    int offset;
};
std::vector<StandardMapInclude> StandardMapIncludes(const StandardMapValues& values);
std::vector<asm_sourcemapping> StandardMapInlineMappings(const StandardMapValues& values);
inline constexpr char kStandardMapInlineSource[] = "bank_0F.asm";

// Clears the image, then fills it by project type; another type throws bad_vrhtype_exception
// ("CMaps::LoadRom").
void LoadStandardMapData(CVarnholdProject& project, const StandardMapValues& values);
// Writes the image back by project type ("CMaps::SaveRom"). An assembly save first checks that
// every include is there and not empty, so that a refusal touches no file.
void SaveStandardMapData(CVarnholdProject& project, const StandardMapValues& values);

} // namespace Maps
