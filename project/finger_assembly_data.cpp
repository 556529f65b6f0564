// The finger graphics of an assembly project: its tiles lie in the binary include
// "bin/bank_09_gfxdata.bin" and its colours in the table lut_BattleSpritePalettes of bank_0F.asm.
#include "project/VarnholdProject.h"

#include "core/asm_sourcemapping.h"
#include "project/GameSerializer.h"

#include <stdexcept>

void CVarnholdProject::LoadFingerAssemblyData(std::int64_t graphicsIncludeOffset, std::int64_t paletteOffset)
{
    // The bridge takes offsets as int and the library as 32-bit offsets; anything else is no
    // place in the image.
    CheckRomRange(graphicsIncludeOffset, 0);
    CheckRomRange(paletteOffset, 0);
    GameSerializer serializer(*this);
    serializer.LoadAsmBin("bin/bank_09_gfxdata.bin", static_cast<int>(graphicsIncludeOffset));
    asm_sourcemapping palettes;
    palettes.type = asm_sourcetype::label;
    palettes.name = "lut_BattleSpritePalettes";
    palettes.offsets = {static_cast<std::uint32_t>(paletteOffset)};
    serializer.LoadInline("bank_0F.asm", {palettes});
}
