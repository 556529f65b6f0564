#pragma once
// The enemy and AI records without windows.
// Enemy: bytes 0-1 experience, 2-3 gold, 4-5 hit points (little-endian words), 6 morale, 7 AI
// record (0xFF none), 8 agility, 9 defence, 10 hits, 11 hit rate, 12 strength, 13 critical rate,
// 14 "Byte 15" (an attack element or a byte the user names), 15 ailments, 16 category, 17 magic
// defence, 18 weakness, 19 resistance.
// AI: byte 0 chance of magic, 1 chance of an ability (out of 128), 2-9 spells, 11-14 abilities
// (0xFF none); bytes 10 and 15 end the lists and are never written.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Characters {

inline constexpr int kEnemyBytesUsed = 20;
inline constexpr int kAiBytes = 16;
inline constexpr int kAiSpells = 8;
inline constexpr int kAiAbilities = 4;
inline constexpr int kEnemyAiByte = 7;

// The decimal edits of an enemy, in record order: three words, then morale and bytes 8-13, then
// magic defence.
inline constexpr int kEnemyWords = 3;
inline constexpr std::array<int, 8> kEnemyDecimalBytes{6, 8, 9, 10, 11, 12, 13, 17};

struct EnemyFields {
    std::array<std::string, kEnemyWords> words;               // bytes 0-1, 2-3, 4-5
    std::array<std::string, kEnemyDecimalBytes.size()> bytes; // in kEnemyDecimalBytes order
    // The AI combo row: 0 "--none--", n for AI record n - 1, -1 for an index the combo lacks.
    int aiRow = -1;
    // Byte 14 in the form on show: eight checks, or hexadecimal text.
    bool byte15AsFlags = false;
    std::uint8_t byte15Flags = 0;
    std::string byte15Hex;
    std::uint8_t ailments = 0;
    std::uint8_t category = 0;
    std::uint8_t weakness = 0;
    std::uint8_t resistance = 0;
};

struct AiFields {
    std::string magicRate;
    std::string abilityRate;
    // Combo rows: 0 "--none--", n for id n - 1, -1 for an id the combo lacks.
    std::array<int, kAiSpells> spellRows{};
    std::array<int, kAiAbilities> abilityRows{};
};

// "%02X".
std::string Byte15Text(std::uint8_t byte);

// The AI row of byte 7 with `aiCount` AI records; -1 when the byte is neither 0xFF nor a record
// (the editor then reads and writes no AI record).
int AiRow(std::uint8_t aiByte, int aiCount);

EnemyFields DecodeEnemy(std::span<const std::uint8_t> record, int aiCount, bool byte15AsFlags);
// Writes the fields into the record as loaded; an AI row of -1 keeps byte 7.
void StoreEnemy(std::span<std::uint8_t> record, const EnemyFields& fields);

// The combos list `spellRows` and `abilityRows` rows each, "--none--" first.
AiFields DecodeAi(std::span<const std::uint8_t> record, int spellRows, int abilityRows);
// Writes the fields into the record as loaded; a row of -1 keeps its byte.
void StoreAi(std::span<std::uint8_t> record, const AiFields& fields);

} // namespace Characters
