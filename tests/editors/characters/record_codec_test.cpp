// The battle, enemy and AI codecs as tables: the typed numbers, the store rules, and the bytes a
// save leaves alone (combos with no row, bits the editor does not show).
#include "editors/characters/BattleCodec.h"
#include "editors/characters/EnemyCodec.h"
#include "editors/characters/FieldText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Characters;

namespace {

using Bytes = std::vector<std::uint8_t>;

// With 16 rows every value of the pattern nibble has a row, while 128 enemy rows leave enemy bytes
// from 0x80 up without one. The spell and ability counts include the leading none row, so their
// last rows stand for bytes 63 and 25.
constexpr int kPatternRows = 16;
constexpr int kEnemyRows = 128;
constexpr int kAiCount = 64;
constexpr int kSpellRows = 1 + 64;
constexpr int kAbilityRows = 1 + 26;

// The generator is passed by reference so that each call moves it on and gives a new record. The
// tests seed it with constants, so a failing record number can be reproduced.
Bytes RandomRecord(std::mt19937& rng, int size)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng() & 0xFF);
    return bytes;
}

// Characters that are not digits of the base are skipped rather than ending the number: "1x2"
// reads as 12 and "-5" as 5. Text without a digit gives 0, and a result above the limit becomes
// the limit, so hex "1FF" (511) stores as 0xFF.
TEST(FieldText, TypedNumbers)
{
    struct Case {
        std::string text;
        bool hex;
        unsigned limit;
        unsigned value;
    };
    const Case cases[] = {
        {"300", false, 255, 255},
        {"1x2", false, 255, 12},
        {"70000", false, 0xFFFF, 0xFFFF},
        {"-5", false, 255, 5},
        {"", false, 255, 0},
        {"65535", false, 0xFFFF, 0xFFFF},
        {"4294967295", false, 255, 255},
        {"99999999999", false, 255, 255}, // wraps past 32 bits, stays large
        {"1FF", true, 0xFF, 0xFF},
        {"ZZ", true, 0xFF, 0},
        {"0a", true, 0xFF, 0x0A},
        {"16", false, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.hex ? HexFieldValue(c.text, c.limit) : DecimalFieldValue(c.text, c.limit), c.value);
    }
}

// Row 0 stands for byte 0xFF and row n for byte n - 1. With 65 rows byte 63 shows the last row,
// 64, and byte 64 would need row 65, so it gives -1.
TEST(FieldText, NoneFirstRows)
{
    struct Case {
        int byte;
        int rows;
        int row;
    };
    const Case cases[] = {{0xFF, 65, 0}, {0, 65, 1}, {63, 65, 64}, {64, 65, -1}, {0xFE, 65, -1}, {0xFE, 256, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(NoneFirstRow(static_cast<std::uint8_t>(c.byte), c.rows), c.row);
    }
    EXPECT_EQ(NoneFirstByte(0, 0x12), 0xFF);
    EXPECT_EQ(NoneFirstByte(5, 0x12), 4);
    // Row -1 means that the combo shows nothing. The second argument, the byte already stored,
    // then comes back, so a value the list can't show survives a save.
    EXPECT_EQ(NoneFirstByte(-1, 0x12), 0x12);
}

// Slot 1 uses the lowest two bits and slot 4 the highest, with the bits of each pair swapped. 0x24
// is 00 10 01 00 from slot 4 down to slot 1, which gives pictures 0, 1, 2, 0 in that order. Both
// directions are checked against the same table.
TEST(BattleCodec, PicturesAreBitReversed)
{
    struct Case {
        std::uint8_t byte;
        std::array<int, 4> pictures;
    };
    const Case cases[] = {
        {0x00, {0, 0, 0, 0}}, {0x02, {1, 0, 0, 0}}, {0x01, {2, 0, 0, 0}},
        {0x24, {0, 2, 1, 0}}, {0xFF, {3, 3, 3, 3}}, {0x80, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(PicturesFromByte(c.byte), c.pictures);
        EXPECT_EQ(PicturesByte(c.pictures), c.byte);
    }
}

// Every record, decoded and stored back in either formation, keeps every byte: an unchanged save
// changes nothing, whatever the type, pattern, enemies or byte 13 hold.
TEST(BattleCodec, UnchangedStoreKeepsEveryByte)
{
    std::mt19937 rng(46);
    for (int n = 0; n < 2000; ++n) {
        const Bytes loaded = RandomRecord(rng, kBattleBytesUsed);
        for (int formation = 0; formation < 2; ++formation) {
            // Fewer rows than bytes, so that some combos show no row.
            const BattleFields fields = DecodeBattle(loaded, formation, 12, 100);
            // The store works on a copy of the loaded record, not on an empty one, because fields
            // at -1 and bits without a field leave the old byte in place. From zeroed bytes those
            // values would be lost.
            Bytes stored = loaded;
            StoreBattle(stored, fields, formation);
            ASSERT_EQ(stored, loaded) << "record " << n << " formation " << formation + 1;
        }
    }
}

TEST(BattleCodec, Fields)
{
    // Byte 0 holds the type in its high nibble and the pattern in its low one: 0x3A is type 3,
    // pattern 10. Bytes 2 to 5 are the enemies, 6 to 9 the quantities of formation 1 and 14 to 15
    // those of formation 2, each with the minimum in the high nibble.
    const Bytes loaded{0x3A, 0x02, 0x01, 0x02, 0x7F, 0x90, 0x12, 0x34, 0x56, 0x78, 0x05, 0x41, 0x28, 0x8F, 0x9A, 0xBC};
    const BattleFields f1 = DecodeBattle(loaded, 0, kPatternRows, kEnemyRows);
    EXPECT_EQ(f1.type, int(BattleType::Fiend));
    EXPECT_EQ(f1.patternRow, 10);
    EXPECT_EQ(f1.pictures, (std::array<int, 4>{1, 0, 0, 0}));
    // Enemy rows have no none entry, so the row equals the byte. 0x90 is 144, past the 128 rows,
    // and gives -1.
    EXPECT_EQ(f1.enemyRows, (std::array<int, 4>{1, 2, 0x7F, -1}));
    EXPECT_EQ(f1.quantities[0].min, 1);
    EXPECT_EQ(f1.quantities[0].max, 2);
    EXPECT_EQ(f1.quantities[3].min, 7);
    EXPECT_EQ(f1.quantities[3].max, 8);
    EXPECT_EQ(f1.palette1, 5);
    EXPECT_EQ(f1.palette2, 0x41);
    EXPECT_EQ(f1.surprise, "40");
    // Byte 13 is 0x8F: bits 7 down to 4 are the palette choices of slots 1 to 4, and bit 0 is the
    // can't-run flag. Bits 1 to 3 have no field and must outlive a store.
    EXPECT_EQ(f1.paletteChoices, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_TRUE(f1.cantRun);

    // Only the quantities depend on the formation. For formation 2 they come from 0x9A and 0xBC,
    // so slot 1 has 9 to 10 and slot 2 has 11 to 12.
    const BattleFields f2 = DecodeBattle(loaded, 1, kPatternRows, kEnemyRows);
    EXPECT_EQ(f2.quantities[0].min, 9);
    EXPECT_EQ(f2.quantities[1].max, 0xC);
    EXPECT_EQ(f2.quantities[2].min, 0); // formation 2 has no slot 3
}

// What a user's edits store, each from the record above.
TEST(BattleCodec, Edits)
{
    const Bytes loaded{0x3A, 0x02, 0x01, 0x02, 0x7F, 0x90, 0x12, 0x34, 0x56, 0x78, 0x05, 0x41, 0x28, 0x8F, 0x9A, 0xBC};
    struct Case {
        const char* what;
        int formation;
        void (*edit)(BattleFields&);
        std::vector<std::pair<int, std::uint8_t>> changed; // byte, value; every other byte kept
    };
    // A quantity is cut to 15 before it is packed, so {16, 300} becomes 0xFF and neither number
    // spills into the other nibble. Edits of shared bytes keep the rest: type 4 turns 0x3A into
    // 0x4A, picture 3 in slot 2 sets bits 2 and 3 of 0x02 for 0x0E, and slot 4's palette adds 0x10
    // to 0x8F.
    const Case cases[] = {
        {"surprise 300", 0, [](BattleFields& f) { f.surprise = "300"; }, {{12, 255}}},
        {"surprise 1x2", 0, [](BattleFields& f) { f.surprise = "1x2"; }, {{12, 12}}},
        {"surprise empty", 0, [](BattleFields& f) { f.surprise = ""; }, {{12, 0}}},
        {"quantity above 15",
         0,
         [](BattleFields& f) {
             f.quantities[2] = {16, 300};
         },
         {{8, 0xFF}}},
        {"formation 2 quantity",
         1,
         [](BattleFields& f) {
             f.quantities[1] = {3, 4};
         },
         {{15, 0x34}}},
        // Emptied slots 3 and 4 in formation 2 never reach bytes 8 and 9.
        {"formation 2 slots 3, 4",
         1,
         [](BattleFields& f) {
             f.quantities[2] = f.quantities[3] = {0, 0};
         },
         {}},
        {"type chaos", 0, [](BattleFields& f) { f.type = 4; }, {{0, 0x4A}}},
        {"pattern 2", 0, [](BattleFields& f) { f.patternRow = 2; }, {{0, 0x32}}},
        {"no pattern row", 0, [](BattleFields& f) { f.patternRow = -1; }, {}},
        {"enemy of slot 4", 0, [](BattleFields& f) { f.enemyRows[3] = 3; }, {{5, 3}}},
        {"slot 2 picture 4", 0, [](BattleFields& f) { f.pictures[1] = 3; }, {{1, 0x0E}}},
        {"slot 4 on palette 2", 0, [](BattleFields& f) { f.paletteChoices[3] = 1; }, {{13, 0x9F}}},
        {"can run", 0, [](BattleFields& f) { f.cantRun = false; }, {{13, 0x8E}}},
        {"palettes",
         0,
         [](BattleFields& f) {
             f.palette1 = 0x3F;
             f.palette2 = 0;
         },
         {{10, 0x3F}, {11, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleFields fields = DecodeBattle(loaded, c.formation, kPatternRows, kEnemyRows);
        c.edit(fields);
        // The expected record starts as the loaded one and takes only the listed changes, so
        // comparing whole records also catches a store that touches a byte it should leave alone.
        Bytes expected = loaded;
        for (auto [at, value] : c.changed)
            expected[static_cast<std::size_t>(at)] = value;
        Bytes stored = loaded;
        StoreBattle(stored, fields, c.formation);
        EXPECT_EQ(stored, expected);
    }
}

TEST(EnemyCodec, UnchangedStoreKeepsEveryByte)
{
    std::mt19937 rng(4609);
    for (int n = 0; n < 2000; ++n) {
        const Bytes loaded = RandomRecord(rng, kEnemyBytesUsed);
        // Byte 14 can be edited as hex text or as flags. Both forms have to bring back any of its
        // 256 values, so each record goes through both.
        for (bool flags : {false, true}) {
            const EnemyFields fields = DecodeEnemy(loaded, kAiCount, flags);
            Bytes stored = loaded;
            StoreEnemy(stored, fields);
            ASSERT_EQ(stored, loaded) << "record " << n << (flags ? " flags" : " hex");
        }
        const Bytes loadedAi = RandomRecord(rng, kAiBytes);
        // Random bytes often lie past the spell and ability rows. They decode to -1 and must come
        // back unchanged, as must the bytes that no field shows.
        const AiFields ai = DecodeAi(loadedAi, kSpellRows, kAbilityRows);
        Bytes storedAi = loadedAi;
        StoreAi(storedAi, ai);
        ASSERT_EQ(storedAi, loadedAi) << "AI record " << n;
    }
}

TEST(EnemyCodec, AiRows)
{
    struct Case {
        int byte;
        int row;
    };
    // 0xFF is "--none--"; an index past the AI records shows no row and is kept.
    const Case cases[] = {{0xFF, 0}, {0, 1}, {kAiCount - 1, kAiCount}, {kAiCount, -1}, {0xFE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(AiRow(static_cast<std::uint8_t>(c.byte), kAiCount), c.row);
    }
}

TEST(EnemyCodec, Edits)
{
    // The bytes run from 0x10 upwards and differ from each other, so a field read from or stored
    // to the wrong place shows up.
    Bytes loaded(kEnemyBytesUsed);
    for (int i = 0; i < kEnemyBytesUsed; ++i)
        loaded[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x10 + i);
    // 0xFF makes the AI combo start on its none row, which the loop checks. Left at 0x17 it would
    // show row 24.
    loaded[7] = 0xFF;
    struct Case {
        const char* what;
        bool flags;
        void (*edit)(EnemyFields&);
        std::vector<std::pair<int, std::uint8_t>> changed;
    };
    // Words are stored low byte first: 258 is 0x0102 and gives 0x02, then 0x01. The name byte 15
    // counts from one and means index 14. The AI byte at index 7 sits between bytes[0] at 6 and
    // bytes[1] at 8, so the text fields are not one unbroken run.
    const Case cases[] = {
        {"morale 300", false, [](EnemyFields& f) { f.bytes[0] = "300"; }, {{6, 255}}},
        {"HP 70000", false, [](EnemyFields& f) { f.words[2] = "70000"; }, {{4, 0xFF}, {5, 0xFF}}},
        {"exp 258", false, [](EnemyFields& f) { f.words[0] = "258"; }, {{0, 0x02}, {1, 0x01}}},
        {"agility -5", false, [](EnemyFields& f) { f.bytes[1] = "-5"; }, {{8, 5}}},
        {"magic defence empty", false, [](EnemyFields& f) { f.bytes[7] = ""; }, {{17, 0}}},
        {"byte 15 1FF", false, [](EnemyFields& f) { f.byte15Hex = "1FF"; }, {{14, 0xFF}}},
        {"byte 15 ZZ", false, [](EnemyFields& f) { f.byte15Hex = "ZZ"; }, {{14, 0}}},
        {"byte 15 flags", true, [](EnemyFields& f) { f.byte15Flags = 0x81; }, {{14, 0x81}}},
        // The hex text is not read in the flag form.
        {"hex ignored in flag form", true, [](EnemyFields& f) { f.byte15Hex = "00"; }, {}},
        {"AI record 4", false, [](EnemyFields& f) { f.aiRow = 5; }, {{7, 4}}},
        {"ailments", false, [](EnemyFields& f) { f.ailments = 0x80; }, {{15, 0x80}}},
        {"category, weakness, resistance",
         false,
         [](EnemyFields& f) {
             f.category = 1;
             f.weakness = 2;
             f.resistance = 3;
         },
         {{16, 1}, {18, 2}, {19, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form of byte 14 is chosen at decoding. StoreEnemy gets no such argument, so the
        // fields themselves carry the choice.
        EnemyFields fields = DecodeEnemy(loaded, kAiCount, c.flags);
        EXPECT_EQ(fields.aiRow, 0);
        c.edit(fields);
        Bytes expected = loaded;
        for (auto [at, value] : c.changed)
            expected[static_cast<std::size_t>(at)] = value;
        Bytes stored = loaded;
        StoreEnemy(stored, fields);
        EXPECT_EQ(stored, expected);
    }
}

TEST(EnemyCodec, AiEdits)
{
    // Spell 2 out of range (0x50), ability 3 none.
    const Bytes loaded{0x20, 0x30, 0x00, 0x50, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF, 0xFF, 0x01, 0x02, 0xFF, 0x03, 0xFF};
    const AiFields decoded = DecodeAi(loaded, kSpellRows, kAbilityRows);
    EXPECT_EQ(decoded.spellRows[0], 1);
    EXPECT_EQ(decoded.spellRows[1], -1);
    EXPECT_EQ(decoded.spellRows[7], 0);
    EXPECT_EQ(decoded.abilityRows[2], 0);
    struct Case {
        const char* what;
        void (*edit)(AiFields&);
        std::vector<std::pair<int, std::uint8_t>> changed;
    };
    const Case cases[] = {
        {"magic rate 300", [](AiFields& f) { f.magicRate = "300"; }, {{0, 255}}},
        {"ability rate empty", [](AiFields& f) { f.abilityRate = ""; }, {{1, 0}}},
        {"spell 2 chosen", [](AiFields& f) { f.spellRows[1] = 3; }, {{3, 2}}},
        {"spell 1 none", [](AiFields& f) { f.spellRows[0] = 0; }, {{2, 0xFF}}},
        {"ability 4", [](AiFields& f) { f.abilityRows[3] = 26; }, {{14, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits its own copy of the decoded fields, so that no edit carries over into
        // the next case.
        AiFields fields = decoded;
        c.edit(fields);
        Bytes expected = loaded;
        for (auto [at, value] : c.changed)
            expected[static_cast<std::size_t>(at)] = value;
        Bytes stored = loaded;
        StoreAi(stored, fields);
        EXPECT_EQ(stored, expected); // bytes 10 and 15 never change
    }
}

// Battle and AI records need 16 bytes and enemy records 20; most calls pass one byte too few.
// Formation 1 ends at byte 13, yet storing it into 15 bytes throws as well: the length needed is
// that of the whole record, whatever the formation.
TEST(RecordCodecs, ShortRecordsThrow)
{
    Bytes shortRecord(15);
    EXPECT_THROW(DecodeBattle(shortRecord, 0, kPatternRows, kEnemyRows), std::out_of_range);
    EXPECT_THROW(StoreBattle(shortRecord, BattleFields{}, 0), std::out_of_range);
    EXPECT_THROW(DecodeEnemy(Bytes(19), kAiCount, false), std::out_of_range);
    EXPECT_THROW(StoreEnemy(shortRecord, EnemyFields{}), std::out_of_range);
    EXPECT_THROW(DecodeAi(shortRecord, kSpellRows, kAbilityRows), std::out_of_range);
    EXPECT_THROW(StoreAi(shortRecord, AiFields{}), std::out_of_range);
}

} // namespace
