#pragma once
// Where a battle or an enemy is used: the battle values in the overworld's and the standard maps'
// battle domains, on spiked squares (standard-map tiles that start a fixed battle) and in the
// sprites' talk routines. Built once from the ROM image and the dialogue ini; each query passes an
// includer that decides which battle values count and a formatter for the lines. A battle value
// is the battle index in bits 6-0 and formation 2 in bit 7.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CVarnholdProject;

namespace Characters {

enum class UseDataType : std::int32_t { Overworld = 0, StdMap = 1, SpikedSquare = 2, SpriteDialogue = 3 };

struct sUseData {
    UseDataType type = UseDataType::Overworld;
    std::int64_t id = 0;        // overworld domain, standard map or sprite
    std::int64_t battle = 0;    // value & 0x7F
    std::int32_t slot = -1;     // domain slot 0..7; -1 for spiked squares and sprites
    std::int64_t formation = 1; // 2 when bit 7 of the value is set
    std::int64_t chance = 0;    // the slot's weight out of 64 for domain slots
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const sUseData&, const sUseData&) = default;
};

struct sTalkBattleElement {
    std::string type; // "battle" or "hcbattle"
    int position = 0; // "battle": index into the sprite's talk data; "hcbattle": offset in the routine
    std::string comment;
    int value = 0; // "hcbattle": the battle value in the routine
};

struct sTalkRoutine {
    std::string name;
    std::string description;
    int bankAddress = 0;
    std::vector<sTalkBattleElement> battleElements;
};

struct sSpikedSquare {
    int map = 0;
    int x = 0;
    int y = 0;
    int battleValue = 0;
};

using UseDataIncluder = std::function<bool(int id, int battleValue)>;
using UseDataFormatter = std::function<std::string(CVarnholdProject& project, const sUseData& use)>;
using UseDataLine = std::pair<std::string, unsigned>;

// The values the index reads.
struct UsageValues {
    int mapCount = -1;
    int mapOffset = -1;
    int mapPtrAdd = -1;
    int mapTilesetAssignment = -1;
    int battleDomainOffset = -1;
    int battleProbabilityOffset = -1;
    int spriteCount = -1;
    int talkPointerOffset = -1;
    int talkPointerBytes = -1;
    int talkPointerPtrAdd = -1;
    int talkDataOffset = -1;
    int talkDataBytes = -1;
    int tilesetTileData = -1;
    int tilesetCount = -1;

    // From the project's values file; throws on a missing or mistyped value.
    static UsageValues Read(const std::string& valuesPath);
};

class EnemyBattleUsageData {
public:
    static constexpr int kDomainSlots = 8;
    static constexpr int kOverworldDomains = 64;
    static constexpr int kWeightEntries = 64;
    static constexpr int kStdMapDomainsAt = 0x200;
    static constexpr int kTilesetTiles = 128;
    static constexpr int kTilesetBytes = 256;

    // Reads the values and the project's dialogue ini, then builds the index. Throws when a value
    // is missing, a table lies outside the ROM image or a dialogue element is malformed.
    void Load(CVarnholdProject* project);
    void Load(CVarnholdProject* project, const UsageValues& values, const std::string& dialoguePath);
    void Clear();
    // Empties the records and lines of the last query.
    void ClearResults();

    // Appends the records and lines of every use the includer accepts for the id, in the order
    // overworld domains, standard-map domains, spiked squares, sprites.
    bool UpdateUseData(int id, const UseDataIncluder& includer, const UseDataFormatter& formatter);

    const std::vector<int>& Weights() const { return m_weights; }
    const std::vector<sUseData>& Records() const { return m_records; }
    const std::vector<UseDataLine>& Lines() const { return m_lines; }
    const std::map<int, sTalkRoutine>& TalkRoutines() const { return m_talkRoutines; }
    const std::map<int, std::vector<sSpikedSquare>>& SpikedSquares() const { return m_spikedSquares; }
    // The standard maps decoded by the last Load (maps whose tileset has no battle tile are not).
    const std::vector<int>& DecodedMaps() const { return m_decodedMaps; }

private:
    void CheckTables() const;
    void LoadWeights();
    void LoadTalkRoutines(const std::string& dialoguePath);
    void LoadTilesetBattleTiles(int tileset);
    void LoadMapSpikedSquares(int map);
    void Append(const sUseData& use, const UseDataFormatter& formatter);

    std::vector<int> m_weights;
    std::vector<sUseData> m_records;
    std::vector<UseDataLine> m_lines;
    CVarnholdProject* m_project = nullptr;
    UsageValues m_values;
    std::map<int, sTalkRoutine> m_talkRoutines;
    std::map<int, std::map<int, int>> m_tilesetBattleTiles;
    std::map<int, std::vector<sSpikedSquare>> m_spikedSquares;
    std::vector<int> m_decodedMaps;
};

} // namespace Characters
