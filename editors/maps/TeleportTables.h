#pragma once
// The game's three teleport tables as the coordinates window lists them: first the overworld's
// entrances (ON), then the teleports between standard maps (NN), then the exits to the overworld
// (NO). Each table is parallel byte arrays of its count n: x at offset + i, y at + n, and for ON
// and NN the destination map at + 2n; an exit always leads to the overworld.
#include <string>

namespace Maps {

struct TeleportValues {
    int mapCount = -1, nnCount = -1, onCount = -1, noCount = -1;
    int nnOffset = -1, onOffset = -1, noOffset = -1;

    int ListSize() const { return onCount + nnCount + noCount; }
};

// MAP_COUNT, NNTELEPORT_COUNT, ONTELEPORT_COUNT, NOTELEPORT_COUNT (decimal), NNTELEPORT_OFFSET,
// ONTELEPORT_OFFSET, NOTELEPORT_OFFSET (hexadecimal), in this order; a missing or mistyped value
// throws std::invalid_argument.
TeleportValues ReadTeleportValues(const std::string& valuesPath);

enum TeleportKind { kTeleportON = 0, kTeleportNN = 1, kTeleportNO = 2 };

struct TeleportEntry {
    int kind = kTeleportON;
    int indexInGroup = 0; // the index in its own table and label group
    int xOffset = 0;      // ROM offset of its x byte
    int stride = 0;       // its table's count: y lies one stride on, the map two
    bool HasMap() const { return kind != kTeleportNO; }
    int YOffset() const { return xOffset + stride; }
    int MapOffset() const { return xOffset + 2 * stride; }
};

// Entry i of the joined list.
TeleportEntry TeleportAt(const TeleportValues& values, int listIndex);

} // namespace Maps
