// The magic editor's entry codec over the generated ROM: every spell and potion decodes as the
// generator wrote it, the record cases the editor must get right, the permission bits, the
// out-of-battle slots and heal amounts, the field copy, and the start-up checks of the values.
#include "core/ini_functions.h"
#include "editors/characters/MagicCodec.h"
#include "magic_fixture.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace Characters;

namespace {

// Runs the magic entry codec against a generated ROM and compares the results with the generator's
// own record of what it wrote. The fixture loads the ROM and the values file, and ReadMagicTables
// turns the values into table offsets that the tests use to index project.ROM directly. Decoding
// is checked first, then the single conversions between bytes, text and list items, then the calls
// that write to the ROM. The writing tests compare the bytes they expect to change, and often the
// whole image, so a stray write shows up too. The last test damages values and offsets one at a
// time and expects an error naming the culprit.
class MagicCodec : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so ROM edits made in one test never
    // reach the next. ValuesPath must be set before ReadMagicTables, which takes its offsets from
    // that file.
    void SetUp() override
    {
        project.ValuesPath = TextFixture::Generated() + "/game.values";
        project.ROM = MagicFixture::Rom();
        project.ROMSize = static_cast<int>(project.ROM.size());
        tables = ReadMagicTables(project);
    }
    CVarnholdProject project;
    MagicTables tables;
};

TEST_F(MagicCodec, EveryEntryDecodesAsTheGeneratorWroteIt)
{
    const auto& x = MagicFixture::Expect();
    ASSERT_EQ(x.entries.size(), 66u);
    EXPECT_EQ(tables.magicCount, 64);
    // Throws when a table doesn't fit, so a bad layout ends the test here, before any entry is
    // read through these offsets.
    CheckMagicTables(tables, 66, 28, true, static_cast<long long>(project.ROM.size()));
    for (const auto& e : x.entries) {
        SCOPED_TRACE("entry " + std::to_string(e.index));
        const MagicEntry m = ReadMagicEntry(project, tables, e.index);
        EXPECT_EQ(AccuracyText(m.bytes[0]), e.accuracy);
        // Byte 1 has two meanings, chosen by the effect in byte 4: a set of flags for flag
        // effects, otherwise a number shown in decimal.
        if (IsFlagEffect(m.bytes[4]))
            EXPECT_EQ(m.bytes[1], e.flags);
        else
            EXPECT_EQ(std::to_string(m.bytes[1]), e.damage);
        EXPECT_EQ(m.bytes[2], e.elements);
        EXPECT_EQ(TargetRadio(m.bytes[3]), e.target);
        EXPECT_EQ(EffectRadio(m.bytes[4]), e.effect);
        EXPECT_EQ(GraphicItem(m.bytes[5], 28), e.gfx);
        EXPECT_EQ(m.bytes[6] - 0x20, e.colour);
        EXPECT_EQ(std::to_string(m.bytes[7]), e.byte7);
        // Entries 64 and 65 are the potions. Prices, messages and out-of-battle slots exist for
        // the 64 spells only, so they are compared only below that index.
        if (e.index < 64) {
            EXPECT_EQ(std::to_string(m.price), e.price);
            EXPECT_EQ(MessageItem(m.message, 78), e.message);
            EXPECT_EQ(OutOfBattleItem(project, tables, e.index), e.oob);
        }
        // Gathers the twelve per-class answers into one mask, bit c for class c, to match the
        // generator's form.
        int learn = 0;
        for (int c = 0; c < 12; ++c)
            learn |= CanLearn(project, tables, e.index, c) ? 1 << c : 0;
        EXPECT_EQ(learn, e.learn);
    }
}

TEST_F(MagicCodec, TheRecordCasesShowAndStoreAsTheEditorMust)
{
    EXPECT_EQ(GraphicItem(0, 28), 0) << "--None--";
    EXPECT_EQ(GraphicItemByte(0, 0x84), 0);
    // Item n stands for byte 0x80 + 4 * (n - 1), with item 0 kept for byte 0. So 0x84 is item 2,
    // and item 32 gives 0x80 + 124 = 0xFC.
    EXPECT_EQ(GraphicItem(0x84, 28), 2);
    EXPECT_EQ(GraphicItemByte(2, 0), 0x84);
    // Three ways to be unlisted with 28 graphics: 0x81 is off the step of four, 0x7C lies below
    // 0x80, and 0xF0 would be item 29.
    for (std::uint8_t unlisted : {0x81, 0x7C, 0x80 + 4 * 28})
        EXPECT_EQ(GraphicItem(unlisted, 28), -1) << int(unlisted);
    EXPECT_EQ(GraphicItemByte(-1, 0x81), 0x81) << "a byte no item shows is kept";
    EXPECT_EQ(GraphicItemByte(32, 0), 0xFC) << "the last of 32 graphics fits the byte";
    EXPECT_EQ(AccuracyText(5), "05");
    EXPECT_EQ(AccuracyText(0xAB), "AB");
    EXPECT_EQ(AccuracyFromText("1FF"), 0xFF);
    // Parsing stops at the first character that isn't a hex digit, so only the 1 counts.
    EXPECT_EQ(AccuracyFromText("1g"), 0x01);
    struct Byte7 {
        const char* text;
        // The number is read up to the first non-digit, after optional spaces and a sign, and its
        // low byte is kept: 300 - 256 = 44 = 0x2C, and -1 wraps to 0xFF. Text without a leading
        // number gives 0.
        int byte;
    } const byte7[] = {{"-1", 0xFF}, {"300", 0x2C}, {"  +12x4", 12}, {"x5", 0}, {"", 0}, {"-256", 0}};
    for (const auto& b : byte7)
        EXPECT_EQ(Byte7FromText(b.text), b.byte) << b.text;
    // Unlike byte 7, this conversion clamps to the limit; wrapping would have given 70000 - 65536
    // = 4464.
    EXPECT_EQ(NumberFromText("70000", 0xFFFF), 0xFFFFu);
    EXPECT_EQ(NumberFromText("-5", 255), 5u) << "the sign is skipped as any other character";
    EXPECT_EQ(MessageItem(78, 78), 78);
    EXPECT_EQ(MessageItem(79, 78), -1) << "past the list";
    int mask = 0;
    for (int e = 0; e <= 18; ++e)
        mask |= IsFlagEffect(e) ? 1 << e : 0;
    // Bits 3, 8, 10 and 18: of the effects 0 to 18, exactly these read byte 1 as flags.
    EXPECT_EQ(mask, 0x40508);
    EXPECT_EQ(EffectRadio(6), -1);
    EXPECT_EQ(EffectRadio(11), -1);
    // Effects 6 and 11 have no radio, so effect 12 moves down two places to index 10.
    EXPECT_EQ(EffectRadio(12), 10) << "'# Hits up' is the eleventh radio";
    EXPECT_EQ(KindOfEffect(8), EffectKind::Cures);
    EXPECT_EQ(KindOfEffect(10), EffectKind::Elements);
    EXPECT_EQ(TargetRadio(0x20), -1);
}

TEST_F(MagicCodec, APermissionBitIsTheEntrysBitOfItsClassesByte)
{
    // Each class owns 8 bytes, one bit per spell with the highest bit first. Entry 10 of class 2
    // is in byte 16 + 10 / 8 = 17, at bit 7 - 2 = 5, which is 0x20. A set bit forbids the spell,
    // so removing permission sets it.
    const long long at = tables.permissions + 8 * 2 + 1;
    const auto before = project.ROM;
    SetCanLearn(project, tables, 10, 2, false);
    EXPECT_EQ(project.ROM[at], before[at] | 0x20);
    EXPECT_FALSE(CanLearn(project, tables, 10, 2));
    SetCanLearn(project, tables, 10, 2, true);
    EXPECT_EQ(project.ROM[at], before[at] & ~0x20);
    auto expected = before;
    expected[at] = project.ROM[at];
    EXPECT_EQ(project.ROM, expected) << "only that bit";
}

TEST_F(MagicCodec, OutOfBattleSlotsMoveAndHealAmountsPairByName)
{
    project.ROM = MagicFixture::TwoSlotRom();
    const auto& x = MagicFixture::Expect();
    const int spell = x.twoSlotEntry;
    // A slot stores the spell's index plus mgStart, not the bare index; 0xFF marks an empty slot.
    const auto id = static_cast<std::uint8_t>(tables.mgStart + spell);
    EXPECT_EQ(OutOfBattleItem(project, tables, spell), x.twoSlots[0] + 1) << "the first slot holding it";
    // the CURE slot chosen by another spell: it takes its id, the slots holding that spell clear
    const int other = (project.ROM[tables.oobSpellOffsets[8]] - tables.mgStart) & 0xFF;
    StoreOutOfBattleItem(project, tables, other, 1);
    EXPECT_EQ(project.ROM[tables.oobSpellOffsets[0]], tables.mgStart + other);
    EXPECT_EQ(project.ROM[tables.oobSpellOffsets[8]], 0xFF);
    EXPECT_EQ(project.ROM[tables.oobSpellOffsets[7]], id) << "the other slot of the first spell stays";
    StoreOutOfBattleItem(project, tables, spell, 0);
    for (int j = 0; j < 13; ++j)
        EXPECT_NE(project.ROM[tables.oobSpellOffsets[j]], id) << "--none-- clears every slot";
    // Items count slots from 1, and -1 means the slot has no heal range. Items 6 and 7 map to
    // pairs 6 and 5, crossed, because the range names are in a different order from the slots;
    // matching by position would swap the amounts of HEL2 and HEL3.
    struct Pair {
        int item, pair;
    } const pairs[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, -1}, {5, 4}, {6, 6}, {7, 5}, {8, -1}, {13, -1}};
    for (const auto& p : pairs)
        EXPECT_EQ(RangePairOfItem(p.item), p.pair) << "item " << p.item;
    EXPECT_STREQ(kRangePairNames[RangePairOfItem(6)], "HEL3");
    EXPECT_STREQ(kRangePairNames[RangePairOfItem(7)], "HEL2");
}

TEST_F(MagicCodec, PasteCopiesEachFieldsBytesAndNeverAPotionsOtherTables)
{
    struct Field {
        const char* name;
        unsigned flags;
        std::function<std::vector<long long>(int entry)> places;
    };
    const auto rec = [&](int b) {
        // Captures b by value because the returned lambda is called long after rec has returned.
        return [this, b](int i) { return std::vector<long long>{tables.records + 8LL * i + b}; };
    };
    std::vector<Field> fields;
    // The eight lowest paste flags select the record bytes, bit b for byte b.
    for (int b = 0; b < 8; ++b)
        fields.push_back({"record byte", 1u << b, rec(b)});
    fields.push_back({"message", kPasteMessage, [&](int i) { return std::vector<long long>{tables.messages + i}; }});
    // A price takes two bytes, so both must move together.
    fields.push_back({"price", kPastePrice, [&](int i) {
                          return std::vector<long long>{tables.prices + 2LL * i, tables.prices + 2LL * i + 1};
                      }});
    fields.push_back({"permissions", kPastePermissions, [&](int i) {
                          std::vector<long long> at;
                          for (int c = 0; c < 12; ++c)
                              at.push_back(tables.permissions + 8LL * c + (i >> 3));
                          return at;
                      }});
    const auto original = project.ROM;
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.flags));
        project.ROM = original;
        PasteFields(project, tables, 3, 20, f.flags);
        auto expected = original;
        // Permissions can't be copied as bytes, since each is shared by eight spells. Spell 3 is
        // bit 0x10 of a class's byte 0 and spell 20 is bit 0x08 of byte 2, so only that one bit
        // may follow the source.
        if (f.flags == kPastePermissions) {
            for (int c = 0; c < 12; ++c) {
                const long long at = tables.permissions + 8LL * c + 2;
                const int bit = 1 << (7 - (20 & 7)), from = 1 << (7 - 3);
                expected[at] = static_cast<std::uint8_t>(
                    (original[tables.permissions + 8LL * c] & from) ? expected[at] | bit : expected[at] & ~bit);
            }
        } else {
            const auto to = f.places(20), from = f.places(3);
            for (std::size_t k = 0; k < to.size(); ++k)
                expected[to[k]] = original[from[k]];
        }
        EXPECT_EQ(project.ROM, expected);
    }
    // a potion target keeps price, message and permissions: the places past the spells are others'
    project.ROM = original;
    // 0x7FF asks for everything at once. For entry 64 the permission byte would be 64 / 8 = 8,
    // already the first byte of the next class, so only the eight record bytes may change.
    PasteFields(project, tables, 3, 64, 0x7FF);
    auto expected = original;
    for (int b = 0; b < 8; ++b)
        expected[tables.records + 8 * 64 + b] = original[tables.records + 8 * 3 + b];
    EXPECT_EQ(project.ROM, expected);
}

TEST_F(MagicCodec, TheStartRefusesValuesBeyondTheEditorsTablesNamingThem)
{
    TestSupport::ScratchFolder folder("magicvalues");
    const std::string values = folder / "game.values";
    struct Bad {
        const char* name;
        std::function<void()> prepare;
        std::string named;
    } const cases[] = {
        {"14 out-of-battle spells", [&] { Ini::WriteString(values, "OOBMAGIC_COUNT", "value", "14"); },
         "OOBMAGIC_COUNT (14)"},
        {"13 classes", [&] { Ini::WriteString(values, "CLASS_COUNT", "value", "13"); }, "CLASS_COUNT (13)"},
        {"no MG_WARP", [&] { Ini::DeleteSection(values, "MG_WARP"); }, "MG_WARP"},
        {"no MGRANGEMAX_HEL2", [&] { Ini::DeleteSection(values, "MGRANGEMAX_HEL2"); }, "MGRANGEMAX_HEL2"},
        {"no OOBMAGICRANGE_COUNT", [&] { Ini::DeleteSection(values, "OOBMAGICRANGE_COUNT"); }, "OOBMAGICRANGE_COUNT"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for every case, so each error comes from one damaged value and not from an
        // earlier case.
        std::filesystem::copy_file(project.ValuesPath, values, std::filesystem::copy_options::overwrite_existing);
        c.prepare();
        CVarnholdProject p;
        p.ValuesPath = values;
        try {
            ReadMagicTables(p);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.named), std::string::npos) << ex.what();
        }
    }
    // MG_START from the symbols when they hold it
    CVarnholdProject p;
    p.ValuesPath = project.ValuesPath;
    // A symbol takes precedence over the values file, which gives 0xB0 for the fixture's project.
    p.VariablesAndConstants["MG_START"] = 0x40;
    EXPECT_EQ(ReadMagicTables(p).mgStart, 0x40);
    EXPECT_EQ(tables.mgStart, 0xB0);
    // each table against the image
    struct Range {
        const char* named;
        std::function<void(MagicTables&)> change;
    } const ranges[] = {
        {"MAGIC_BYTES", [](MagicTables& t) { t.recordBytes = 7; }},
        {"MAGIC_OFFSET", [](MagicTables& t) { t.records = 0x3FF00; }},
        {"MAGICPRICE_OFFSET", [](MagicTables& t) { t.prices = 0x3FFF0; }},
        {"BATTLEMESSAGE_OFFSET", [](MagicTables& t) { t.messages = 0x3FFF0; }},
        {"MAGICPERMISSIONS_OFFSET", [](MagicTables& t) { t.permissions = 0x3FFC0; }},
        {"WEAPONMAGICGRAPHIC_OFFSET", [](MagicTables& t) { t.graphics = 0x3F900; }},
        {"MG_EXIT", [](MagicTables& t) { t.oobSpellOffsets[12] = 0x40010; }},
        {"MGRANGEMIN_CUREP", [](MagicTables& t) { t.oobRanges[3].first = -1; }},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.named);
        // Works on a copy so that only one field is wrong at a time.
        MagicTables t = tables;
        r.change(t);
        try {
            CheckMagicTables(t, 66, 28, true, static_cast<long long>(project.ROM.size()));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& ex) {
            // Only runtime_error is caught, so an out_of_range from a stray access would fail the
            // test instead of passing as a refusal.
            EXPECT_NE(std::string(ex.what()).find(r.named), std::string::npos) << ex.what();
        }
    }
    // The same offset was refused above with the fourth argument true; with false it must be
    // accepted.
    MagicTables asmTables = tables;
    asmTables.oobSpellOffsets[12] = 0x40010;
    EXPECT_NO_THROW(CheckMagicTables(asmTables, 66, 28, false, static_cast<long long>(project.ROM.size())))
        << "an assembly project never touches the out-of-battle bytes";
}

} // namespace
