/*
 * Converts enemy and AI records between their ROM bytes and the text, rows and flags the editor
 * shows. Each Decode function has a Store counterpart that writes into a record in place. A store
 * needs the loaded bytes still present, because a row of -1 is resolved by reading the old byte
 * back. Sizes are checked before a byte is touched, and typed numbers too large for their field
 * are clamped.
 */
#include "editors/characters/EnemyCodec.h"

#include "editors/characters/FieldText.h"

#include <cstdio>
#include <stdexcept>

namespace Characters {

namespace {

void CheckSize(std::size_t size, std::size_t needed, const char* what)
{
    if (size < needed)
        throw std::out_of_range(std::string(what) + " needs " + std::to_string(needed) + " bytes, it has " +
                                std::to_string(size));
}

} // namespace

std::string Byte15Text(std::uint8_t byte)
{
    // Two digits and the terminator take three of the four chars, so no byte is truncated: 7 gives
    // "07".
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

int AiRow(std::uint8_t aiByte, int aiCount)
{
    // Tested before the range check, so that even a count of 256 could not turn 0xFF into a
    // record's row. With 10 records, byte 4 gives row 5 and byte 12 gives -1.
    if (aiByte == 0xFF)
        return 0;
    return aiByte < aiCount ? aiByte + 1 : -1;
}

EnemyFields DecodeEnemy(std::span<const std::uint8_t> record, int aiCount, bool byte15AsFlags)
{
    CheckSize(record.size(), kEnemyBytesUsed, "An enemy record");
    EnemyFields fields;
    // Low byte first: 0x2C and 0x01 give 0x012C, shown as 300.
    for (int w = 0; w < kEnemyWords; ++w)
        fields.words[w] = std::to_string(record[2 * w] | (record[2 * w + 1] << 8));
    for (std::size_t i = 0; i < kEnemyDecimalBytes.size(); ++i)
        fields.bytes[i] = std::to_string(record[kEnemyDecimalBytes[i]]);
    fields.aiRow = AiRow(record[kEnemyAiByte], aiCount);
    fields.byte15AsFlags = byte15AsFlags;
    // Both forms are filled from the one byte; byte15AsFlags decides which of them StoreEnemy
    // writes back.
    fields.byte15Flags = record[14];
    fields.byte15Hex = Byte15Text(record[14]);
    fields.ailments = record[15];
    fields.category = record[16];
    fields.weakness = record[18];
    fields.resistance = record[19];
    return fields;
}

void StoreEnemy(std::span<std::uint8_t> record, const EnemyFields& fields)
{
    CheckSize(record.size(), kEnemyBytesUsed, "An enemy record");
    for (int w = 0; w < kEnemyWords; ++w) {
        // 70000 clamps to 65535 and stores FF FF, so the split below cannot lose high bits.
        const unsigned value = DecimalFieldValue(fields.words[w], 0xFFFF);
        record[2 * w] = static_cast<std::uint8_t>(value & 0xFF);
        record[2 * w + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    for (std::size_t i = 0; i < kEnemyDecimalBytes.size(); ++i)
        record[kEnemyDecimalBytes[i]] = static_cast<std::uint8_t>(DecimalFieldValue(fields.bytes[i], 0xFF));
    record[kEnemyAiByte] = NoneFirstByte(fields.aiRow, record[kEnemyAiByte]);
    record[14] =
        fields.byte15AsFlags ? fields.byte15Flags : static_cast<std::uint8_t>(HexFieldValue(fields.byte15Hex, 0xFF));
    record[15] = fields.ailments;
    record[16] = fields.category;
    record[18] = fields.weakness;
    record[19] = fields.resistance;
}

AiFields DecodeAi(std::span<const std::uint8_t> record, int spellRows, int abilityRows)
{
    CheckSize(record.size(), kAiBytes, "An AI record");
    AiFields fields;
    fields.magicRate = std::to_string(record[0]);
    fields.abilityRate = std::to_string(record[1]);
    for (int k = 0; k < kAiSpells; ++k)
        fields.spellRows[k] = NoneFirstRow(record[2 + k], spellRows);
    for (int k = 0; k < kAiAbilities; ++k)
        fields.abilityRows[k] = NoneFirstRow(record[11 + k], abilityRows);
    return fields;
}

void StoreAi(std::span<std::uint8_t> record, const AiFields& fields)
{
    CheckSize(record.size(), kAiBytes, "An AI record");
    record[0] = static_cast<std::uint8_t>(DecimalFieldValue(fields.magicRate, 0xFF));
    record[1] = static_cast<std::uint8_t>(DecimalFieldValue(fields.abilityRate, 0xFF));
    for (int k = 0; k < kAiSpells; ++k)
        record[2 + k] = NoneFirstByte(fields.spellRows[k], record[2 + k]);
    for (int k = 0; k < kAiAbilities; ++k)
        record[11 + k] = NoneFirstByte(fields.abilityRows[k], record[11 + k]);
}

} // namespace Characters
