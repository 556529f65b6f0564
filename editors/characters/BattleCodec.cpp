/*
 * Translates a battle record between its 16 bytes and the values the editor's controls show.
 * DecodeBattle only reads, for one formation at a time; StoreBattle writes over the record as it
 * was loaded, so bits the fields can't express survive. Both check the length before touching a
 * byte and find the quantities through the same index and slot-count helpers.
 */
#include "editors/characters/BattleCodec.h"

#include "editors/characters/FieldText.h"

#include <algorithm>
#include <stdexcept>

namespace Characters {

namespace {

// Moves bit k to bit 7 - k, so 0x1B becomes 0xD8. Applying it twice gives the byte back, which is
// why decoding and encoding can share it.
std::uint8_t ReverseBits(std::uint8_t byte)
{
    std::uint8_t reversed = 0;
    for (int k = 0; k < 8; ++k)
        if (byte & (1u << k))
            reversed |= static_cast<std::uint8_t>(0x80u >> k);
    return reversed;
}

void CheckSize(std::size_t size)
{
    if (size < kBattleBytesUsed)
        throw std::out_of_range("A battle record needs 16 bytes, it has " + std::to_string(size));
}

// `slot` counts from 0 and must stay below SlotsOf(formation): slot 2 with formation 1 would give
// index 16, past the length CheckSize guarantees.
int QuantityByteIndex(int slot, int formation)
{
    return (formation == 0 ? 6 : 14) + slot;
}

int SlotsOf(int formation)
{
    return formation == 0 ? kBattleSlots : kFormation2Slots;
}

std::uint8_t QuantityNibble(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, kMaxQuantity));
}

} // namespace

std::array<int, kBattleSlots> PicturesFromByte(std::uint8_t byte)
{
    // Once reversed, slot 1 sits in the top two bits: 0x1B becomes 0xD8, which gives pictures 3,
    // 1, 2 and 0.
    const std::uint8_t e = ReverseBits(byte);
    return {(e >> 6) & 3, (e >> 4) & 3, (e >> 2) & 3, e & 3};
}

std::uint8_t PicturesByte(const std::array<int, kBattleSlots>& pictures)
{
    int e = 0;
    for (int pic : pictures)
        e = e * 4 + (pic & 3);
    return ReverseBits(static_cast<std::uint8_t>(e));
}

BattleFields DecodeBattle(std::span<const std::uint8_t> record, int formation, int patternRows, int enemyRows)
{
    CheckSize(record.size());
    BattleFields fields;
    fields.type = record[0] >> 4;
    const int pattern = record[0] & 0x0F;
    fields.patternRow = pattern < patternRows ? pattern : -1;
    fields.pictures = PicturesFromByte(record[1]);
    for (int s = 0; s < kBattleSlots; ++s)
        fields.enemyRows[s] = record[2 + s] < enemyRows ? record[2 + s] : -1;
    // With formation 1 on show, the last two slots keep their default quantities of 0.
    for (int s = 0; s < SlotsOf(formation); ++s) {
        const std::uint8_t q = record[QuantityByteIndex(s, formation)];
        fields.quantities[s] = {q >> 4, q & 0x0F};
    }
    fields.palette1 = record[10];
    fields.palette2 = record[11];
    fields.surprise = std::to_string(record[12]);
    for (int s = 0; s < kBattleSlots; ++s)
        fields.paletteChoices[s] = (record[13] >> (7 - s)) & 1;
    fields.cantRun = (record[13] & 1) != 0;
    return fields;
}

// `formation` must be the one the quantities were decoded for, or they overwrite the other
// formation's bytes.
void StoreBattle(std::span<std::uint8_t> record, const BattleFields& fields, int formation)
{
    CheckSize(record.size());
    // Taken before byte 0 is overwritten, because a row of -1 reuses its old low nibble.
    const int pattern = fields.patternRow < 0 ? record[0] & 0x0F : fields.patternRow & 0x0F;
    record[0] = static_cast<std::uint8_t>(((fields.type & 0x0F) << 4) | pattern);
    record[1] = PicturesByte(fields.pictures);
    for (int s = 0; s < kBattleSlots; ++s)
        if (fields.enemyRows[s] >= 0)
            record[2 + s] = static_cast<std::uint8_t>(fields.enemyRows[s]);
    for (int s = 0; s < SlotsOf(formation); ++s) {
        const SlotQuantity& q = fields.quantities[s];
        record[QuantityByteIndex(s, formation)] =
            static_cast<std::uint8_t>((QuantityNibble(q.min) << 4) | QuantityNibble(q.max));
    }
    record[10] = static_cast<std::uint8_t>(fields.palette1);
    record[11] = static_cast<std::uint8_t>(fields.palette2);
    record[12] = static_cast<std::uint8_t>(DecimalFieldValue(fields.surprise, 255));
    // Slot 1 ends up highest: choices 1, 0, 0, 1 fold to 9 and become 0x90 in the byte.
    int choices = 0;
    for (int c : fields.paletteChoices)
        choices = choices * 2 + (c & 1);
    record[13] = static_cast<std::uint8_t>((choices << 4) | (record[13] & 0x0E) | (fields.cantRun ? 1 : 0));
}

} // namespace Characters
