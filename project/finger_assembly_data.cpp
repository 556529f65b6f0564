// The finger graphics of an assembly project: its tiles lie in the binary include
// "bin/bank_09_gfxdata.bin" and its colours in the table lut_BattleSpritePalettes of bank_0F.asm.
#include "project/VarnholdProject.h"

#include <stdexcept>

void CVarnholdProject::LoadFingerAssemblyData(std::int64_t /*graphicsIncludeOffset*/, std::int64_t /*paletteOffset*/)
{
  // The storage bridge that moves binary includes and inline tables into ROM is not part of the
  // program yet; until it is, an assembly project shows no finger cursor.
  throw std::runtime_error("The finger graphics of an assembly project need the game-data storage bridge.");
}
