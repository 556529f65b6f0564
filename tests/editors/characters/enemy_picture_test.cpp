// Which picture "Edit Graphic" opens for an enemy: the first battle slot that holds it, the
// picture kind by the battle's type and the slot, and the palettes.
#include "editors/characters/EnemyPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Characters;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Battles of 20 bytes from 4: type and pattern table, pictures, four enemies, palettes 10 and 11,
// palette bits in byte 13.
Bytes Battles()
{
    Bytes image(4 + 20 * 6, 0);
    const auto battle = [&](int b, std::uint8_t byte0, std::uint8_t byte1, std::array<std::uint8_t, 4> enemies,
                            std::uint8_t byte13) {
        std::uint8_t* r = image.data() + 4 + 20 * b;
        r[0] = byte0;
        r[1] = byte1;
        std::copy(enemies.begin(), enemies.end(), r + 2);
        r[10] = 0x20 + static_cast<std::uint8_t>(b);
        r[11] = 0x30 + static_cast<std::uint8_t>(b);
        r[13] = byte13;
    };
    battle(0, 0x05, 0, {1, 2, 3, 4}, 0x40);      // a normal battle; slot 2's palette bit (6) set
    battle(1, 0x3A, 0x24, {9, 9, 7, 9}, 0);      // a fiend battle: enemy 7 in slot 3 (bits 4-5: 2)
    battle(2, 0x4F, 0, {8, 0, 0, 0}, 0xFF);      // Chaos
    battle(3, 0x61, 0xFF, {10, 11, 0, 0}, 0x80); // type 6: the normal picture, slot 1's bit set
    battle(4, 0x20, 0, {12, 0, 0, 0}, 0);        // a Mix battle
    battle(5, 0x00, 0, {13, 0, 0, 0}, 0);        // past the count given
    return image;
}

TEST(EnemyPicture, TheFirstSlotHoldingTheEnemyGivesKindAndPalettes)
{
    const Bytes image = Battles();
    struct Case {
        int enemy;
        std::optional<EnemyPicture> picture;
    };
    const Case cases[] = {
        {1, EnemyPicture{0, 0, 5, 0, 0x20, 0x20}},
        {2, EnemyPicture{0, 1, 5, 0, 0x30, 0x30}}, // bit 7 - 1 = 6 of byte 13
        {7, EnemyPicture{1, 2, 0x0A, 3, 0x21, 0x31}},
        {9, EnemyPicture{1, 0, 0x0A, 1, 0x21, 0x31}},
        {8, EnemyPicture{2, 0, 0x0F, 5, 0x22, 0x32}},
        {10, EnemyPicture{3, 0, 1, 0, 0x33, 0x33}},
        {11, EnemyPicture{3, 1, 1, 0, 0x23, 0x23}},
        {12, EnemyPicture{4, 0, 0, 0, 0x24, 0x24}},
        {13, std::nullopt},                           // only in battle 5, which is not scanned
        {0, EnemyPicture{2, 1, 0x0F, 5, 0x22, 0x32}}, // slot 2 of Chaos holds enemy 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        EXPECT_EQ(FindEnemyPicture(image, 4, 5, 20, c.enemy), c.picture);
    }
    // a table that runs past the image is refused before a byte outside is read
    EXPECT_THROW(FindEnemyPicture(image, 4, 7, 20, 99), std::out_of_range);
    EXPECT_THROW(FindEnemyPicture(image, -20, 1, 20, 13), std::out_of_range);
}

} // namespace
