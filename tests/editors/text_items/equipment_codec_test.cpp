// The weapon, armor and special attack codecs as tables: spell rows, graphic bytes, colours, the
// permission and price words, the attack's store rules, and the start-up checks of the tables.
#include "editors/text_items/AttackCodec.h"
#include "editors/text_items/EquipmentCodec.h"
#include "editors/text_items/EquipmentTables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace TextItems;

namespace {

// "--None--", 64 spells, 26 attacks
constexpr int kSpellRows = 1 + 64 + 26;

// Rows 0 to 64 equal their bytes. The attacks in rows 65 to 90 are stored as row + 2, that is 67
// to 92. Bytes 65 and 66 are still shown as the first two attacks, so storing such a row changes
// the byte: 65 is shown in row 65 and comes back as 67.
TEST(EquipmentCodec, SpellBytesAndRows)
{
    struct Case {
        int byte;
        int row;        // shown
        int storedByte; // the row stored back (-1: no row, the byte stays)
    };
    const Case cases[] = {
        {0, 0, 0},    {1, 1, 1},     {64, 64, 64}, // 65 and 66 show the first two attacks, stored as 67, 68
        {65, 65, 67}, {66, 66, 68},  {67, 65, 67}, {68, 66, 68}, {92, 90, 92}, // the last attack
        {93, -1, -1}, {200, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(SpellRow(c.byte, kSpellRows), c.row);
        const auto stored = SpellByte(c.row);
        if (c.storedByte < 0)
            EXPECT_FALSE(stored.has_value());
        else
            EXPECT_EQ(stored.value_or(0xEE), c.storedByte);
    }
    // bytes 65 and 66 are never written
    for (int row = 0; row < kSpellRows; ++row) {
        // The dereference relies on every listed row having a byte; only a negative row has none
        // in the cases above.
        EXPECT_NE(*SpellByte(row), 65);
        EXPECT_NE(*SpellByte(row), 66);
    }
}

// Row 0 is byte 0, and row n from 1 on is 0x80 + 4 * (n - 1): 0xEC is 0x80 + 4 * 27, hence row 28.
// Bytes between the steps, such as 0x81, have no row, nor do those beyond the label count: 0xF0
// would be row 29 of 28.
TEST(EquipmentCodec, GraphicBytesAndRows)
{
    struct Case {
        int byte;
        int row;
    };
    const Case cases[] = {{0, 0},     {0x80, 1},  {0x84, 2},  {0x81, -1}, {0x7F, -1},
                          {0x01, -1}, {0xEC, 28}, {0xF0, -1}, {0xFC, -1}, {0xFF, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(GraphicRow(c.byte, 28), c.row);
        if (c.row >= 0) {
            EXPECT_EQ(GraphicByte(c.row), c.byte);
        }
    }
    // more labels than a byte holds: 32 listed, row 32 is byte 0xFC
    EXPECT_EQ(GraphicRow(0xFC, 40), 32);
    // 0x80 + 4 * 31 is 0xFC; one row more would need 0x100.
    EXPECT_EQ(GraphicByte(32), 0xFC);
}

TEST(EquipmentCodec, ColourColumnAndPreviewPalette)
{
    EXPECT_EQ(ColourColumn(0x2A), 10);
    EXPECT_EQ(ColourByte(10), 0x2A);
    // Colour 10 gives the fixed 0x0F followed by three shades of the same column, 0x2A, 0x1A and
    // 0x0A.
    const PreviewPalette p = WeaponPreviewPalette(10);
    EXPECT_EQ((std::array<int, 4>{p.bytes[0], p.bytes[1], p.bytes[2], p.bytes[3]}),
              (std::array<int, 4>{0x0F, 0x2A, 0x1A, 0x0A}));
    // a byte outside 0x20..0x2F round-trips, and its palette stays inside the NES colours
    for (int byte : {0x00, 0x05, 0x1F, 0x30, 0x3F, 0x40, 0xFF}) {
        SCOPED_TRACE(byte);
        // The column must keep enough to restore the exact byte, or storing an unedited record
        // would alter its colour.
        const int column = ColourColumn(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(ColourByte(column), byte);
        for (std::uint8_t b : WeaponPreviewPalette(column).bytes)
            EXPECT_LT(b, 64);
    }
}

// A set bit in the word forbids a class, and the order is reversed: class 0 is bit 11 and class 11
// is bit 0. Class 0 alone therefore clears bit 11 of 0x0FFF and gives 0x07FF, while class 11 alone
// gives 0x0FFE. Bits 12 to 15 come from the loaded word, whose low 12 bits are replaced entirely,
// as 0xF123 becoming 0xF000 shows.
TEST(EquipmentCodec, PermissionWords)
{
    struct Case {
        const char* name;
        std::uint16_t loaded;
        std::uint16_t classes; // bit c: class c may equip (box IDC_USE1 + c checked)
        std::uint16_t word;
    };
    const Case cases[] = {
        {"first class alone", 0x0000, 0x0001, 0x07FF},
        {"all", 0x0FFF, 0x0FFF, 0x0000},
        {"none", 0x0000, 0x0000, 0x0FFF},
        {"last class alone", 0x0000, 0x0800, 0x0FFE},
        {"bits 12 to 15 kept", 0xA000, 0x0001, 0xA7FF},
        {"bits 12 to 15 kept, all", 0xF123, 0x0FFF, 0xF000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PermissionWord(c.loaded, c.classes), c.word);
        EXPECT_EQ(EquipClasses(c.word), c.classes);
    }
    // The upper four bits are no classes: with them set, the result still depends on the low 12
    // alone.
    EXPECT_EQ(EquipClasses(0xFFFF), 0);
    EXPECT_EQ(EquipClasses(0xF000), 0x0FFF);
}

// Characters that are no digits of the base are skipped and the rest is clamped to the field.
// "1G0" is 10 in decimal and 0x10 in hex; "1FF" is 1 in decimal, but 0x1FF in hex, which is cut to
// 0xFF. The minus of "-5" is dropped, and empty text counts as 0.
TEST(EquipmentCodec, TypedNumbers)
{
    struct Case {
        const char* text;
        int price, decimal, hex;
    };
    const Case cases[] = {
        {"70000", 0xFFFF, 255, 255},
        {"-5", 5, 5, 5},
        {"300", 300, 255, 255},
        {"", 0, 0, 0},
        {"1G0", 10, 10, 0x10},
        {"1FF", 1, 1, 0xFF},
        {"05", 5, 5, 5},
        {"65535", 0xFFFF, 255, 255},
        {"99999999999", 0xFFFF, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PriceFromText(c.text), c.price);
        EXPECT_EQ(DecimalByteFromText(c.text), c.decimal);
        EXPECT_EQ(HexByteFromText(c.text), c.hex);
    }
}

TEST(AttackCodec, AccuracyText)
{
    EXPECT_EQ(AccuracyText(0x05), "05");
    EXPECT_EQ(AccuracyText(0x00), "00");
    EXPECT_EQ(AccuracyText(0xAB), "AB");
}

// As the cases show, byte 0 is accuracy, 1 the damage or the ailments, 2 the elements, 3 the
// target and 4 the type, with 1 for damage and 3 for ailments. With neither radio set, bytes 1 and
// 4 stay. An unchecked target turns into 2 only if the user touched the box, so a loaded 0
// survives an untouched dialog.
TEST(AttackCodec, StoreRules)
{
    using Rec = std::array<std::uint8_t, 8>;
    struct Case {
        const char* name;
        Rec loaded;
        AttackControls controls;
        Rec stored;
    };
    const Case cases[] = {
        {"damage 30 kept",
         {0x05, 30, 0x11, 2, 1, 9, 9, 9},
         {"05", "30", 0, 0x11, true, false, false, false},
         {0x05, 30, 0x11, 2, 1, 9, 9, 9}},
        {"damage to ailments",
         {0x05, 30, 0, 2, 1},
         {"05", "30", 0x81, 0, false, true, false, false},
         {0x05, 0x81, 0, 2, 3}},
        {"ailments to damage 300",
         {0, 0x81, 0, 1, 3},
         {"0", "300", 0x81, 0, true, false, true, false},
         {0, 255, 0, 1, 1}},
        {"type 2 kept while neither radio",
         {0x10, 0x44, 0, 2, 2},
         {"1G0", "", 0, 0, false, false, false, false},
         {0x10, 0x44, 0, 2, 2}},
        {"accuracy 1FF", {0, 0, 0, 1, 1}, {"1FF", "0", 0, 0, true, false, true, false}, {0xFF, 0, 0, 1, 1}},
        {"target 0 kept", {0, 0, 0, 0, 1}, {"00", "0", 0, 0, true, false, false, false}, {0, 0, 0, 0, 1}},
        {"target 0 unchecked by the user",
         {0, 0, 0, 0, 1},
         {"00", "0", 0, 0, true, false, false, true},
         {0, 0, 0, 2, 1}},
        {"target checked", {0, 0, 0, 2, 1}, {"00", "0", 0, 0, true, false, true, true}, {0, 0, 0, 1, 1}},
        {"elements", {0, 0, 0xFF, 1, 1}, {"00", "0", 0, 0x5A, true, false, true, false}, {0, 0, 0x5A, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StoreAttack writes in place, so it gets a copy. Comparing all eight bytes also proves
        // that the three after the type are left alone.
        Rec rec = c.loaded;
        StoreAttack(rec.data(), c.controls);
        EXPECT_EQ(rec, c.stored);
    }
}

// First a layout that fits, then the same layout with one offset moved, then record sizes around
// each table's minimum.
TEST(EquipmentTables, StartChecks)
{
    EquipmentTables weapons;
    weapons.records = 0x100;
    weapons.recordBytes = 8;
    weapons.prices = 0x400;
    weapons.permissions = 0x500;
    weapons.graphics = 0x600;
    // The 28 graphics of 64 bytes end exactly at the ROM size given, so a table may touch the end
    // of the ROM.
    EXPECT_NO_THROW(CheckWeaponTables(weapons, 40, 28, 0x600 + 28 * 64));

    struct Case {
        const char* name;
        long long EquipmentTables::*field;
        long long value;
        const char* named;
    };
    // Each row breaks one table. The 40 permission words need 80 bytes and get 79, and the
    // graphics moved by one byte run one byte over. At the records and prices offsets only a
    // single entry would fit.
    const Case cases[] = {
        {"records past the end", &EquipmentTables::records, 0x600 + 28 * 64 - 8, "WEAPON_OFFSET"},
        {"negative record offset", &EquipmentTables::records, -1, "WEAPON_OFFSET"},
        {"prices", &EquipmentTables::prices, 0x600 + 28 * 64 - 2, "WEAPONPRICE_OFFSET"},
        {"permissions", &EquipmentTables::permissions, 0x600 + 28 * 64 - 79, "WEAPONPERMISSIONS_OFFSET"},
        {"graphics", &EquipmentTables::graphics, 0x601, "WEAPONMAGICGRAPHIC_OFFSET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentTables t = weapons;
        // The member pointer lets each row name the one field it replaces in the copy.
        t.*c.field = c.value;
        try {
            CheckWeaponTables(t, 40, 28, 0x600 + 28 * 64);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The message has to name the setting at fault, so a refusal for another reason
            // doesn't pass.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }

    struct Size {
        const char* value;
        int bytes;
        bool refused;
    };
    // The smallest accepted records are 8 bytes for weapons, 4 for armor and 5 for attacks.
    for (const Size& s : {Size{"WEAPON_BYTES", 2, true}, Size{"WEAPON_BYTES", 7, true}, Size{"WEAPON_BYTES", 8, false},
                          Size{"ARMOR_BYTES", 3, true}, Size{"ARMOR_BYTES", 4, false}, Size{"ATTACK_BYTES", 4, true},
                          Size{"ATTACK_BYTES", 5, false}}) {
        SCOPED_TRACE(std::string(s.value) + " " + std::to_string(s.bytes));
        EquipmentTables t = weapons;
        t.recordBytes = s.bytes;
        const std::string name = s.value;
        // One entry and a 0x10000-byte ROM keep the offsets well in range, which leaves the record
        // size as the only possible cause of a refusal.
        auto check = [&] {
            if (name == "WEAPON_BYTES")
                CheckWeaponTables(t, 1, 1, 0x10000);
            else if (name == "ARMOR_BYTES")
                CheckArmorTables(t, 1, 0x10000);
            else
                CheckAttackTables(t, 1, 0x10000);
        };
        if (s.refused) {
            try {
                check();
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(s.value), std::string::npos) << e.what();
            }
        } else {
            EXPECT_NO_THROW(check());
        }
    }
}

} // namespace
