#pragma once
// Which picture "Edit Graphic" of the enemy editor opens: the first battle slot that holds the
// enemy gives the pattern table, the picture kind and the two palettes of the battle pattern
// tables editor.
#include <cstdint>
#include <optional>
#include <span>

namespace Characters {

struct EnemyPicture {
    int battle = 0;
    int slot = 0; // 0..3
    std::uint8_t patternTable = 0;
    std::uint8_t pictureKind = 0; // 0 normal, 1..4 a fiend, 5 Chaos
    std::uint8_t palette1 = 0;
    std::uint8_t palette2 = 0;

    friend bool operator==(const EnemyPicture&, const EnemyPicture&) = default;
};

// Battles 0..count-1 of `bytes` each from `offset`, slots 1-4 (bytes 2-5) in order; nullopt when
// no slot holds the enemy. Types 0-2 and types above 4 show the normal picture, whose palettes are
// both byte 11 when the slot's palette bit (bit 7 - slot of byte 13) is set, else both byte 10;
// type 3 a fiend by the slot's two bits of byte 1, type 4 Chaos, with palettes bytes 10 and 11.
// Throws std::out_of_range when a record it reads lies outside the image.
std::optional<EnemyPicture> FindEnemyPicture(std::span<const std::uint8_t> image, std::int64_t offset, int count,
                                             int bytes, int enemy);

} // namespace Characters
