/*
 * Reads the sizes and ROM offsets of three teleport tables and turns an index into their joined
 * list into the matching table entry.
 */
#include "editors/maps/TeleportTables.h"

#include "core/ini_functions.h"

namespace Maps {

TeleportValues ReadTeleportValues(const std::string& valuesPath)
{
    TeleportValues v;
    v.mapCount = Ini::ReadDec(valuesPath, "MAP_COUNT");
    v.nnCount = Ini::ReadDec(valuesPath, "NNTELEPORT_COUNT");
    v.onCount = Ini::ReadDec(valuesPath, "ONTELEPORT_COUNT");
    v.noCount = Ini::ReadDec(valuesPath, "NOTELEPORT_COUNT");
    v.nnOffset = Ini::ReadHex(valuesPath, "NNTELEPORT_OFFSET");
    v.onOffset = Ini::ReadHex(valuesPath, "ONTELEPORT_OFFSET");
    v.noOffset = Ini::ReadHex(valuesPath, "NOTELEPORT_OFFSET");
    return v;
}

// The caller keeps i between 0 and ListSize() - 1. With onCount 10 and nnCount 5, i = 12 is NN
// entry 2 and i = 15 is NO entry 0.
TeleportEntry TeleportAt(const TeleportValues& values, int i)
{
    if (i < values.onCount)
        return {kTeleportON, i, values.onOffset + i, values.onCount};
    if (i < values.onCount + values.nnCount) {
        const int k = i - values.onCount;
        return {kTeleportNN, k, values.nnOffset + k, values.nnCount};
    }
    const int k = i - values.onCount - values.nnCount;
    return {kTeleportNO, k, values.noOffset + k, values.noCount};
}

} // namespace Maps
