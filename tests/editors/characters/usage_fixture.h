#pragma once
// A small image and dialogue ini for the usage index: weights (slot 0 sixteen times), overworld
// and standard-map domains, two tilesets (tile 3 a battle tile, tile 4 a formation-2 one, which
// is none), map 0 with spiked squares, three sprites of which two run the known routine.
#include "editors/characters/EnemyBattleUsageData.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace UsageFixture {

using namespace Characters;

constexpr int kWeights = 0x100;
constexpr int kDomains = 0x200;
constexpr int kTilesets = 0x500;
constexpr int kTileData = 0x600;
constexpr int kMaps = 0x800;
constexpr int kTalkPointers = 0x900;
constexpr int kTalkData = 0xA00;
constexpr int kRoutineBytes = 0xB00;
constexpr int kRoutineAddress = 0x8100;

inline const char* const kDialogue = "[VALUETYPES]\n"
                                     "battle=8|Battle\n"
                                     "[talkFirst]\n"
                                     "bankaddr=0x8100\n"
                                     "desc=First\n"
                                     "elem0=battle|0x00|1|the fight\n"
                                     "elem1=hcbattle|0x03|0|fixed\n"
                                     "elem2=item|0x05|2|not a battle\n"
                                     "elem3=battle|0x00|4|past the talk data\n"
                                     "elem4=hcbattle|0x7F00|0|past the image\n"
                                     "[talkSame]\n"
                                     "bankaddr=0x8100\n"
                                     "elem0=battle|0x00|0|never read\n";

struct Fixture {
    TestSupport::ScratchFolder folder{"usage"};
    CVarnholdProject project;
    UsageValues values;
    std::string dialogue = folder / "dialogue.ini";

    Fixture()
    {
        project.ROM.assign(0x1000, 0x7F);
        auto& rom = project.ROM;
        for (int i = 0; i < 64; ++i)
            rom[kWeights + i] = static_cast<std::uint8_t>(i < 16 ? 0 : i % 7 + 1);
        rom[kDomains + 0] = 0x05;             // overworld domain 0, slot 1
        rom[kDomains + 8 * 9 + 3] = 0x85;     // domain 9 (column 1, row 1), slot 4, formation 2
        rom[kDomains + 0x200 + 8 + 7] = 0x05; // standard map 1, slot 8
        rom[kTilesets] = 0;                   // map 0 on tileset 0, map 1 on tileset 1
        rom[kTilesets + 1] = 1;
        for (int i = 0; i < 512; ++i)
            rom[kTileData + i] = 0;
        rom[kTileData + 2 * 3] = 0x0A; // tile 3 starts battle 5
        rom[kTileData + 2 * 3 + 1] = 0x05;
        rom[kTileData + 2 * 4] = 0x0A; // tile 4 names a formation 2: no battle tile
        rom[kTileData + 2 * 4 + 1] = 0x85;
        // map 0: tile 3 twice, tile 4, end; map 1 never decoded
        const std::vector<std::uint8_t> map0{0x83, 0x02, 0x04, 0xFF};
        rom[kMaps] = 0x10;
        rom[kMaps + 1] = 0x08;
        rom[kMaps + 2] = 0x20;
        rom[kMaps + 3] = 0x08;
        std::copy(map0.begin(), map0.end(), rom.begin() + 0x810);
        rom[0x820] = 0xFF;
        // sprites 0 and 2 run the routine, sprite 1 one the ini does not know
        const int pointers[] = {kRoutineAddress, 0x8200, kRoutineAddress};
        for (int b = 0; b < 3; ++b) {
            rom[kTalkPointers + 2 * b] = static_cast<std::uint8_t>(pointers[b] & 0xFF);
            rom[kTalkPointers + 2 * b + 1] = static_cast<std::uint8_t>(pointers[b] >> 8);
        }
        rom[kTalkData + 1] = 0x85;
        rom[kTalkData + 8 + 1] = 0x05;
        rom[kRoutineBytes + 3] = 0x05;

        values.mapCount = 2;
        values.mapOffset = kMaps;
        values.mapPtrAdd = 0;
        values.mapTilesetAssignment = kTilesets;
        values.battleDomainOffset = kDomains;
        values.battleProbabilityOffset = kWeights;
        values.spriteCount = 3;
        values.talkPointerOffset = kTalkPointers;
        values.talkPointerBytes = 2;
        values.talkPointerPtrAdd = kRoutineBytes - kRoutineAddress;
        values.talkDataOffset = kTalkData;
        values.talkDataBytes = 4;
        values.tilesetTileData = kTileData;
        values.tilesetCount = 2;
        TestSupport::WriteText(dialogue, kDialogue);
    }
};

} // namespace UsageFixture
