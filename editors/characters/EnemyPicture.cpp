/*
 * Searches the battle records in order and turns the first slot holding the enemy into the values
 * that pick its picture.
 */
#include "editors/characters/EnemyPicture.h"

#include "editors/characters/BattleCodec.h"

#include <stdexcept>
#include <string>

namespace Characters {

std::optional<EnemyPicture> FindEnemyPicture(std::span<const std::uint8_t> image, std::int64_t offset, int count,
                                             int bytes, int enemy)
{
    for (int b = 0; b < count; ++b) {
        const std::int64_t at = offset + static_cast<std::int64_t>(b) * bytes;
        // Checked battle by battle as the search reaches them, so a match in an early battle
        // returns before a later record outside the image could throw.
        if (at < 0 || at + kBattleBytesUsed > static_cast<std::int64_t>(image.size()))
            throw std::out_of_range("battle " + std::to_string(b) + " at " + std::to_string(at) +
                                    " lies outside the ROM image");
        const auto record = image.subspan(static_cast<std::size_t>(at), kBattleBytesUsed);
        for (int s = 0; s < kBattleSlots; ++s) {
            if (record[2 + s] != enemy)
                continue;
            EnemyPicture picture;
            picture.battle = b;
            picture.slot = s;
            picture.patternTable = record[0] & 0x0F;
            const int type = record[0] >> 4;
            picture.palette1 = record[10];
            picture.palette2 = record[11];
            if (type == static_cast<int>(BattleType::Fiend)) {
                // Slot s owns bits 2s and 2s + 1: with byte 1 at 0x30, slot 2 reads 3 and becomes
                // kind 4. The added 1 keeps 0 free for the normal picture.
                picture.pictureKind = static_cast<std::uint8_t>(((record[1] >> (2 * s)) & 3) + 1);
            } else if (type == static_cast<int>(BattleType::Chaos)) {
                picture.pictureKind = 5;
            } else {
                picture.pictureKind = 0;
                picture.palette1 = picture.palette2 = (record[13] >> (7 - s)) & 1 ? record[11] : record[10];
            }
            return picture;
        }
    }
    return std::nullopt;
}

} // namespace Characters
