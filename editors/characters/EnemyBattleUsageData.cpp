/*
 * Builds an index of the places a battle can start from, then answers queries by walking those
 * places and testing each battle value with the caller's includer. Load must run first: it checks
 * the table ranges and caches slot weights, talk routines, battle tiles and spiked squares.
 * Queries still read the domain tables, the sprites' talk pointers and their talk data from the
 * ROM image, so edits there show up in the next query, while edits to cached data need another
 * Load. Accepted uses go through Append, which keeps records and formatted lines in step.
 */
#include "editors/characters/EnemyBattleUsageData.h"

#include "core/dialogue_helpers.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "editors/maps/StandardMapCodec.h"
#include "editors/text_items/HandlerChecks.h"
#include "project/VarnholdProject.h"

#include <array>
#include <stdexcept>

namespace Characters {

namespace {

constexpr std::uint8_t kBattleTileFlag = 0x0A;

// Splits a battle value into battle and formation: 0x85 gives battle 5, formation 2, while 0x05
// gives battle 5, formation 1.
sUseData Use(UseDataType type, int id, int value, int slot, std::int64_t chance, int x, int y)
{
    return {type, id, value & 0x7F, slot, (value & 0x80) ? 2 : 1, chance, x, y};
}

} // namespace

// BANK_SIZE, BATTLE_OFFSET and BATTLE_BYTES are read and their results dropped; the reads still
// make a missing or mistyped entry end the load here. Counts and byte sizes are read as decimal,
// offsets and pointer adjustments as hexadecimal.
UsageValues UsageValues::Read(const std::string& valuesPath)
{
    UsageValues v;
    Ini::ReadHex(valuesPath, "BANK_SIZE");
    v.mapCount = Ini::ReadDec(valuesPath, "MAP_COUNT");
    v.mapOffset = Ini::ReadHex(valuesPath, "MAP_OFFSET");
    v.mapPtrAdd = Ini::ReadHex(valuesPath, "MAP_PTRADD");
    v.mapTilesetAssignment = Ini::ReadHex(valuesPath, "MAPTILESET_ASSIGNMENT");
    v.battleDomainOffset = Ini::ReadHex(valuesPath, "BATTLEDOMAIN_OFFSET");
    v.battleProbabilityOffset = Ini::ReadHex(valuesPath, "BATTLEPROBABILITY_OFFSET");
    Ini::ReadHex(valuesPath, "BATTLE_OFFSET");
    Ini::ReadHex(valuesPath, "BATTLE_BYTES");
    v.spriteCount = Ini::ReadDec(valuesPath, "SPRITE_COUNT");
    v.talkPointerOffset = Ini::ReadHex(valuesPath, "TALKROUTINEPTRTABLE_OFFSET");
    v.talkPointerBytes = Ini::ReadDec(valuesPath, "TALKROUTINEPTRTABLE_BYTES");
    v.talkPointerPtrAdd = Ini::ReadHex(valuesPath, "TALKROUTINEPTRTABLE_PTRADD");
    v.talkDataOffset = Ini::ReadHex(valuesPath, "TALKROUTINEDATA_OFFSET");
    v.talkDataBytes = Ini::ReadDec(valuesPath, "TALKROUTINEDATA_BYTES");
    v.tilesetTileData = Ini::ReadHex(valuesPath, "TILESET_TILEDATA");
    v.tilesetCount = Ini::ReadDec(valuesPath, "TILESET_COUNT");
    return v;
}

void EnemyBattleUsageData::Load(CVarnholdProject* project)
{
    // Tested here as well as in the other overload, because the call below dereferences the
    // project to find its paths.
    if (project == nullptr)
        throw std::runtime_error("Can't load use data without a project.");
    Load(project, UsageValues::Read(project->ValuesPath), project->GetIniFilePath("dialogue"));
}

// The project is kept as a plain pointer and used again by each query, so it must outlive them.
// The range check comes before any table is read, and tilesets come before maps because a map's
// spiked squares are found through its tileset's battle tiles.
void EnemyBattleUsageData::Load(CVarnholdProject* project, const UsageValues& values, const std::string& dialoguePath)
{
    if (project == nullptr)
        throw std::runtime_error("Can't load use data without a project.");
    Clear();
    m_project = project;
    m_values = values;
    CheckTables();
    LoadWeights();
    LoadTalkRoutines(dialoguePath);
    for (int t = 0; t < m_values.tilesetCount; ++t)
        LoadTilesetBattleTiles(t);
    for (int m = 0; m < m_values.mapCount; ++m)
        LoadMapSpikedSquares(m);
}

// Drops the index and the last results but leaves the project pointer and the values as they are.
void EnemyBattleUsageData::Clear()
{
    m_weights.clear();
    ClearResults();
    m_talkRoutines.clear();
    m_tilesetBattleTiles.clear();
    m_spikedSquares.clear();
    m_decodedMaps.clear();
}

void EnemyBattleUsageData::ClearResults()
{
    m_records.clear();
    m_lines.clear();
}

// Every table the index and its queries read, against the image as loaded, so that a short
// working ROM or a wrong value ends the load naming the range.
void EnemyBattleUsageData::CheckTables() const
{
    const UsageValues& v = m_values;
    // Widens before multiplying, so that large counts from the values file can't overflow an int.
    const auto stride = [](int count, int bytes) { return static_cast<std::int64_t>(count) * bytes; };
    m_project->CheckRomRange(v.battleProbabilityOffset, kWeightEntries);
    // The 64 overworld domains of 8 slots fill 0x200 bytes, and the standard maps' domains follow
    // directly, one per map.
    m_project->CheckRomRange(v.battleDomainOffset, kStdMapDomainsAt + stride(v.mapCount, kDomainSlots));
    m_project->CheckRomRange(v.mapTilesetAssignment, v.mapCount);
    m_project->CheckRomRange(v.tilesetTileData, stride(v.tilesetCount, kTilesetBytes));
    if (v.spriteCount > 0) {
        // The last pointer needs only its own 2 bytes, not a full stride. Without the test for a
        // positive count, zero sprites would give a negative stride here.
        m_project->CheckRomRange(v.talkPointerOffset, stride(v.spriteCount - 1, v.talkPointerBytes) + 2);
        m_project->CheckRomRange(v.talkDataOffset, stride(v.spriteCount, v.talkDataBytes));
    }
}

// A slot's weight is the number of the 64 table entries that name it: a slot named by 12 entries
// has a chance of 12 out of 64.
void EnemyBattleUsageData::LoadWeights()
{
    m_weights.assign(kDomainSlots, 0);
    for (int i = 0; i < kWeightEntries; ++i) {
        const int slot = m_project->GetRomByte(m_values.battleProbabilityOffset + i);
        if (slot < kDomainSlots)
            ++m_weights[static_cast<std::size_t>(slot)];
        else
            ErrorLines::Warning(__FILE__, __LINE__, "EnemyBattleUsageData::LoadWeights",
                                "Formation weight " + std::to_string(i) + " names slot " + std::to_string(slot) +
                                    ", which does not exist; it counts for no slot.");
    }
}

void EnemyBattleUsageData::LoadTalkRoutines(const std::string& dialoguePath)
{
    const auto imageSize = static_cast<std::int64_t>(m_project->ROM.size());
    for (const std::string& section : SpriteHandlerChecks::GetIniTalkRoutines(dialoguePath)) {
        // Routines are keyed by bank address because a query knows a sprite's routine only by the
        // pointer word in the ROM.
        const int address = SpriteHandlerChecks::IniBankAddress(dialoguePath, section);
        if (m_talkRoutines.contains(address))
            continue; // the first section of an address wins
        sTalkRoutine routine;
        routine.name = section;
        routine.description = Ini::ReadString(dialoguePath, section, "desc", "");
        routine.bankAddress = address;
        // Elements are numbered from 0 and the first empty key ends the list, so elements after a
        // gap in the numbering are not read.
        for (int e = 0;; ++e) {
            const std::string key = dialogue_helpers::ElementKey(e);
            if (Ini::ReadString(dialoguePath, section, key, "").empty())
                break;
            const dialogue_element element = dialogue_helpers::ReadElement(dialoguePath, section, key);
            if (element.name == "battle") {
                // The value is a position in a sprite's row of talk data. One at or past the row
                // length would read the next sprite's row or, for the last sprite, beyond the
                // range already checked.
                if (element.value < 0 || element.value >= m_values.talkDataBytes) {
                    ErrorLines::Warning(__FILE__, __LINE__, "EnemyBattleUsageData::LoadTalkRoutines",
                                        section + " " + key + ": talk data byte " + std::to_string(element.value) +
                                            " is not below " + std::to_string(m_values.talkDataBytes) +
                                            "; the element is skipped.");
                    continue;
                }
                routine.battleElements.push_back({element.name, element.value, element.comment, 0});
            } else if (element.name == "hcbattle") {
                // Turns the routine's bank address into an image position: address 0x9000, offset
                // 5 and adjustment 0x10 give 0x9015. CheckTables doesn't cover this position,
                // hence the test below.
                const std::int64_t at =
                    static_cast<std::int64_t>(address) + element.offset + m_values.talkPointerPtrAdd;
                if (at < 0 || at >= imageSize) {
                    ErrorLines::Warning(__FILE__, __LINE__, "EnemyBattleUsageData::LoadTalkRoutines",
                                        section + " " + key + ": the battle lies outside the ROM image" +
                                            "; the element is skipped.");
                    continue;
                }
                // The battle value sits in the routine itself, so it is read once here and is the
                // same for each sprite that uses the routine.
                routine.battleElements.push_back(
                    {element.name, static_cast<int>(element.offset), element.comment, m_project->GetRomByte(at)});
            }
        }
        m_talkRoutines.emplace(address, std::move(routine));
    }
}

void EnemyBattleUsageData::LoadTilesetBattleTiles(int tileset)
{
    // Creates the tileset's entry even if no tile qualifies, so an empty map means a tileset
    // without battle tiles.
    std::map<int, int>& tiles = m_tilesetBattleTiles[tileset];
    const std::int64_t base = m_values.tilesetTileData + static_cast<std::int64_t>(kTilesetBytes) * tileset;
    for (int tile = 0; tile < kTilesetTiles; ++tile) {
        // Each tile has two bytes, a flag and a value: tile 5 is at base + 10 and base + 11.
        const std::uint8_t flag = m_project->GetRomByte(base + 2 * tile);
        const std::uint8_t value = m_project->GetRomByte(base + 2 * tile + 1);
        // Values with bit 7 set are left out, so spiked squares are always reported with formation
        // 1.
        if (flag == kBattleTileFlag && value < 0x80)
            tiles[tile] = value;
    }
}

void EnemyBattleUsageData::LoadMapSpikedSquares(int map)
{
    const int tileset = m_project->GetRomByte(m_values.mapTilesetAssignment + map);
    const auto found = m_tilesetBattleTiles.find(tileset);
    // Skips the decoding when no square could match, including when the map names a tileset at or
    // above the tileset count.
    if (found == m_tilesetBattleTiles.end() || found->second.empty())
        return;
    const std::map<int, int>& tiles = found->second;
    Maps::StandardCells cells{};
    Maps::DecodeStandardMap(m_project->ROM, map, m_values.mapOffset, m_values.mapPtrAdd, cells);
    m_decodedMaps.push_back(map);
    std::vector<sSpikedSquare> squares;
    for (int y = 0; y < Maps::kStandardSide; ++y)
        for (int x = 0; x < Maps::kStandardSide; ++x) {
            // Cells are stored row by row, so y selects the row and x the place in it.
            const auto tile = tiles.find(cells[static_cast<std::size_t>(y * Maps::kStandardSide + x)]);
            if (tile != tiles.end())
                squares.push_back({map, x, y, tile->second});
        }
    m_spikedSquares[map] = std::move(squares);
}

// Each line carries the index of its record, so a line can be traced back to its record even after
// the lines are reordered. The formatter receives a reference into the vector, which a later
// append may invalidate, so it must not keep it.
void EnemyBattleUsageData::Append(const sUseData& use, const UseDataFormatter& formatter)
{
    m_records.push_back(use);
    m_lines.emplace_back(formatter(*m_project, m_records.back()), static_cast<unsigned>(m_records.size() - 1));
}

// Results add to those already held; call ClearResults first for a fresh list. Bad arguments
// throw, and the return value is true even when nothing matched.
bool EnemyBattleUsageData::UpdateUseData(int id, const UseDataIncluder& includer, const UseDataFormatter& formatter)
{
    constexpr const char* kFunction = "EnemyBattleUsageData::UpdateUseData";
    if (m_project == nullptr)
        ErrorLines::Throw<std::runtime_error>(kFunction, "Can't generate use data without a project.");
    if (!includer)
        ErrorLines::Throw<std::runtime_error>(kFunction, "Can't generate use data without an includer.");
    if (!formatter)
        ErrorLines::Throw<std::runtime_error>(kFunction, "Can't generate use data without an formatter.");
    const UsageValues& v = m_values;
    for (int i = 0; i < kOverworldDomains; ++i)
        for (int k = 0; k < kDomainSlots; ++k) {
            const int value = m_project->GetRomByte(v.battleDomainOffset + kDomainSlots * i + k);
            // Domains form a grid 8 wide: domain 19 is at x 3, y 2. A battle in several slots of a
            // domain gives one record per slot, each with its own weight.
            if (includer(id, value))
                Append(Use(UseDataType::Overworld, i, value, k, m_weights[static_cast<std::size_t>(k)], i % 8, i / 8),
                       formatter);
        }
    for (int m = 0; m < v.mapCount; ++m)
        for (int k = 0; k < kDomainSlots; ++k) {
            const int value = m_project->GetRomByte(v.battleDomainOffset + kStdMapDomainsAt + kDomainSlots * m + k);
            if (includer(id, value))
                Append(Use(UseDataType::StdMap, m, value, k, m_weights[static_cast<std::size_t>(k)], 0, 0), formatter);
        }
    // Gives one record per square, so a map with three squares for the same battle appears three
    // times.
    for (const auto& [map, squares] : m_spikedSquares)
        for (const sSpikedSquare& square : squares)
            if (includer(id, square.battleValue))
                Append(Use(UseDataType::SpikedSquare, map, square.battleValue, -1, 0, square.x, square.y), formatter);
    for (int b = 0; b < v.spriteCount; ++b) {
        const int address =
            m_project->GetRomWord(v.talkPointerOffset + static_cast<std::int64_t>(b) * v.talkPointerBytes);
        // A sprite whose pointer matches no routine in the dialogue ini is passed over without a
        // warning.
        const auto routine = m_talkRoutines.find(address);
        if (routine == m_talkRoutines.end())
            continue;
        for (const sTalkBattleElement& element : routine->second.battleElements) {
            // For "battle" the value comes from the sprite's own row: with 4 bytes per sprite,
            // sprite 3 and position 1 read byte 13 of the talk data. Sprites sharing a routine can
            // therefore start different battles.
            const int value =
                element.type == "battle"
                    ? m_project->GetRomByte(v.talkDataOffset + static_cast<std::int64_t>(b) * v.talkDataBytes +
                                            element.position)
                    : element.value;
            if (includer(id, value))
                Append(Use(UseDataType::SpriteDialogue, b, value, -1, 0, 0, 0), formatter);
        }
    }
    return true;
}

} // namespace Characters
