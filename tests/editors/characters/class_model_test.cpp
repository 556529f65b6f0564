// The classes editor's model over the generated ROM, against the generator's own reading: every
// class's fields and level rows, the stats reached per level in the three views, the engine
// settings and each engine edit's bytes, and every paste. Then the store rules, the refusals and
// checks of the engine code, and the edges of the pastes on small images.
#include "class_oracle.h"

#include "core/ini_functions.h"
#include "editors/characters/ClassData.h"
#include "editors/characters/ClassEnginePatches.h"
#include "editors/characters/ClassPaste.h"
#include "editors/characters/LevelUpSimulation.h"
#include "tests/support/RowName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Characters;
using ClassOracle::Expect;

namespace {

// Each test builds its own copy of the image and of the values file, so it may damage both without
// touching another test. The values file is real because saving an engine setting can rewrite the
// reference bytes in it, and several tests read it again from disk.
struct Rom {
    Rom()
    {
        std::filesystem::copy_file(Expect().folder + "/game.values", values,
                                   std::filesystem::copy_options::overwrite_existing);
        image = TestSupport::ReadBytes(Expect().folder + "/game.nes");
        v = ReadClassValues(values);
        reference = ReadEngineReference(values);
    }
    TestSupport::ScratchFolder scratch{"classrom"};
    // Has to stay below scratch: members are initialised in the order they are declared, and this
    // path is made from the folder.
    std::string values = scratch / "game.values";
    Image image;
    ClassValues v;
    EngineReference reference;
};

// At load a true flag means that the group is ignored, so the all-false default makes every group
// active. SaveEngineRom takes the same type with another meaning, where true marks a changed
// group.
EngineFlags AllActive()
{
    return {};
}

// Turns a group name of the generator into the index used by the flags. An unknown name throws
// from at(), so a renamed group does not pass unnoticed.
int GroupOf(const std::string& name)
{
    static const std::map<std::string, int> groups = {{"holdmp1", HoldMp1}, {"holdmp2", HoldMp2}, {"capmp1", CapMp1},
                                                      {"capmp2", CapMp2},   {"range", MpRange},   {"bbma1", BbMa1},
                                                      {"bbma2", BbMa2}};
    return groups.at(name);
}

// The choices of an edit case put into the loaded ones.
EngineChoices Chosen(EngineChoices c, const ClassOracle::EngineEdit& e)
{
    // Three groups carry two values: the range has a start and an end, and each BbMa group a class
    // and its hits. For the other groups choice2 is not used.
    switch (GroupOf(e.group)) {
    case HoldMp1: c.holdMp1 = e.choice1; break;
    case HoldMp2: c.holdMp2 = e.choice1; break;
    case CapMp1: c.capMp1 = e.choice1; break;
    case CapMp2: c.capMp2 = e.choice1; break;
    case MpRange: c.rangeStart = e.choice1, c.rangeEnd = e.choice2; break;
    case BbMa1: c.bbma1 = e.choice1, c.hits1 = e.choice2; break;
    case BbMa2: c.bbma2 = e.choice1, c.hits2 = e.choice2; break;
    }
    return c;
}

} // namespace

TEST(ClassData, EveryClassShowsTheGeneratorsFieldsAndLevelRows)
{
    Rom rom;
    const auto& e = Expect();
    // Checked first, because the loop below indexes the generator's records by class.
    ASSERT_EQ(static_cast<int>(e.records.size()), rom.v.CLASS_COUNT);
    for (int c = 0; c < rom.v.CLASS_COUNT; ++c) {
        SCOPED_TRACE(c);
        const ClassFields f = ShowClass(rom.image, rom.v, c);
        // The generator's row holds the record bytes 0 to 10, then the hit increase at 11 and the
        // magic defence increase at 12.
        const auto& r = e.records[static_cast<std::size_t>(c)];
        char id[8];
        // The class id is the one record byte shown in hex, always two digits, so 10 appears as
        // "0A"; the other bytes are shown in decimal.
        std::snprintf(id, sizeof id, "%02X", r[0]);
        EXPECT_EQ(f.record[0], id);
        for (int b = 1; b < 11; ++b)
            EXPECT_EQ(f.record[static_cast<std::size_t>(b)], std::to_string(r[static_cast<std::size_t>(b)]));
        EXPECT_EQ(f.hitUp, std::to_string(r[11]));
        EXPECT_EQ(f.magDefUp, std::to_string(r[12]));
        // The order must match the generator's list, since the two are compared by position.
        const std::array<std::string, 6> shared = {f.startMp, f.mpMax, f.holdMpMax, f.hpMax, f.rangeMin, f.rangeMax};
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(shared[k], std::to_string(e.shared[k]));
        for (int k = 0; k < kLevelEntries; ++k) {
            const LevelRow row = ShowLevelRow(rom.image, rom.v, c, k);
            EXPECT_EQ(row.flags, e.levels.at(c)[static_cast<std::size_t>(k)][0]) << k;
            EXPECT_EQ(row.spells, e.levels.at(c)[static_cast<std::size_t>(k)][1]) << k;
            // Experience depends on the level alone, so it is looked up without the class.
            EXPECT_EQ(row.exp, std::to_string(e.exp[static_cast<std::size_t>(k)])) << k;
        }
    }
    // the tables hold every kind of step: all stats, none, strong levels
    EXPECT_EQ(e.levels.at(0)[0][0], 0x3F);
    EXPECT_EQ(e.levels.at(0)[1][0], 0x00);
}

TEST(ClassData, ClassSixEditsTheLevelTableOfClassZero)
{
    Rom rom;
    // Read once and passed on as the state on show. StoreLevelRow gets both rows and writes what
    // differs between them.
    LevelRow shown = ShowLevelRow(rom.image, rom.v, 6, 10);
    LevelRow now = shown;
    // Exclusive or guarantees a change whatever the table holds, and both masks touch just bits
    // that the row shows.
    now.flags ^= 0x11;
    now.spells ^= 0x80;
    StoreLevelRow(rom.image, rom.v, 6, 10, shown, now);
    // Stored through class 6 and read back through class 0. Equal rows mean that both share one
    // table, so an edit of either shows in the other.
    EXPECT_EQ(ShowLevelRow(rom.image, rom.v, 0, 10), now);
    EXPECT_EQ(LevelEntryOffset(rom.v, 6, 10), LevelEntryOffset(rom.v, 0, 10));
}

// The store rules on the generated image: each row types one field and leaves the rest as shown.
struct StoreRow {
    // Becomes the name of the test instance, so it may contain only letters, digits and
    // underscores.
    const char* what;
    std::string ClassFields::*field; // nullptr: record byte `byte`
    int byte;
    // A null pointer means that nothing is typed and the field keeps the text it was shown with.
    const char* typed;
    bool word;  // HPMAX_OFFSET's word
    int before; // put at the place first (-1: as generated)
    int expected;
};

class ClassStore : public ::testing::TestWithParam<StoreRow> {};

// Plants the starting value, shows the class, types one field and stores it. Then it checks the
// stored value and that every other byte of the image is as before.
TEST_P(ClassStore, StoresTheTypedTextByTheFieldsRule)
{
    const StoreRow& row = GetParam();
    Rom rom;
    const int c = 3;
    const long long rec = rom.v.CLASS_OFFSET + static_cast<long long>(rom.v.CLASS_BYTES) * c;
    // Finds the place the row's field is stored at. A field that is not listed gives -1, and the
    // check below stops the test before that is used as an index.
    long long at = row.field == nullptr                   ? rec + row.byte
                   : row.field == &ClassFields::hpMax     ? rom.v.HPMAX_OFFSET
                   : row.field == &ClassFields::mpMax     ? rom.v.MPCAP_OFFSET
                   : row.field == &ClassFields::holdMpMax ? rom.v.CAPMPLIMIT_OFFSET
                                                          : -1;
    ASSERT_GE(at, 0);
    if (row.before >= 0) {
        // A word is stored low byte first: 1000 is 0x3E8, so 0xE8 goes here and 0x03 into the next
        // byte.
        rom.image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(row.before & 0xFF);
        if (row.word)
            rom.image[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(row.before >> 8);
    }
    const Image before = rom.image;
    // Must come after the value is planted, or the text on show would not match the byte and the
    // untouched rows would test nothing.
    const ClassFields shown = ShowClass(rom.image, rom.v, c);
    ClassFields now = shown;
    if (row.typed != nullptr)
        (row.field ? now.*row.field : now.record[static_cast<std::size_t>(row.byte)]) = row.typed;
    StoreClass(rom.image, rom.v, c, shown, now);
    const int stored =
        rom.image[static_cast<std::size_t>(at)] | (row.word ? rom.image[static_cast<std::size_t>(at) + 1] << 8 : 0);
    EXPECT_EQ(stored, row.expected);
    // Skips the tested place, and its second byte for a word; a difference anywhere else stops the
    // test at the first such offset.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (static_cast<long long>(i) != at && !(row.word && static_cast<long long>(i) == at + 1)) {
            ASSERT_EQ(rom.image[i], before[i]) << i;
        }
}

// The three maxima are stored as the typed number plus one and limited to what fits: "999x" reads
// 999 and stores 1000, "0" stores 1, "-5" counts as 0 and stores 1 too, and "300" stores 255. A
// stored 0 survives only because an untouched field is not written. Record bytes are stored as
// typed: the class id is read as hex up to the first bad character, so "1G" gives 1, while the
// others skip letters, so "a1b2" gives 12.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassStore,
    ::testing::Values(StoreRow{"HpMaxStoredZeroKeptWhenUntouched", &ClassFields::hpMax, 0, nullptr, true, 0, 0},
                      StoreRow{"HpMaxTypedZeroStoresOne", &ClassFields::hpMax, 0, "0", true, 1000, 1},
                      StoreRow{"HpMax65535Unchanged", &ClassFields::hpMax, 0, "65535", true, -1, 65535},
                      StoreRow{"HpMax70000Limited", &ClassFields::hpMax, 0, "70000", true, -1, 65535},
                      StoreRow{"HpMax999StoresOneMore", &ClassFields::hpMax, 0, "999x", true, -1, 1000},
                      StoreRow{"MpMaxStoredZeroKept", &ClassFields::mpMax, 0, nullptr, false, 0, 0},
                      StoreRow{"MpMaxTypedZeroStoresOne", &ClassFields::mpMax, 0, "0", false, -1, 1},
                      StoreRow{"MpMax300Limited", &ClassFields::mpMax, 0, "300", false, -1, 255},
                      StoreRow{"HoldMaxStoredZeroKept", &ClassFields::holdMpMax, 0, nullptr, false, 0, 0},
                      StoreRow{"HoldMaxTypedZeroStoresOne", &ClassFields::holdMpMax, 0, "0", false, -1, 1},
                      StoreRow{"HoldMaxNegativeStoresOne", &ClassFields::holdMpMax, 0, "-5", false, -1, 1},
                      StoreRow{"HoldMax300StoresTheLargest", &ClassFields::holdMpMax, 0, "300", false, -1, 255},
                      StoreRow{"HoldMaxLetterAfterDigits", &ClassFields::holdMpMax, 0, "7x", false, -1, 8},
                      StoreRow{"ClassId1GStoresOne", nullptr, 0, "1G", false, -1, 0x01},
                      StoreRow{"Byte300Stores255", nullptr, 2, "300", false, -1, 255},
                      StoreRow{"ByteLettersSkipped", nullptr, 9, "a1b2", false, -1, 12}),
    [](const auto& row) { return std::string(row.param.what); });

TEST(ClassData, ALevelRowKeepsBits6And7AndCapsTheExperience)
{
    Rom rom;
    const long long p = LevelEntryOffset(rom.v, 2, 7);
    // 0xC5 is bits 6 and 7 plus the flags 0x05. The row shows the lower six bits only, so the
    // store has to take the upper two from the image: 0xC0 with the new 0x30 gives 0xF0.
    rom.image[static_cast<std::size_t>(p)] = 0xC5;
    const LevelRow shown = ShowLevelRow(rom.image, rom.v, 2, 7);
    EXPECT_EQ(shown.flags, 0x05);
    LevelRow now = shown;
    now.flags = 0x30;
    // Experience has three bytes, so the largest value that fits is 0xFFFFFF, or 16777215.
    now.exp = "99999999";
    StoreLevelRow(rom.image, rom.v, 2, 7, shown, now);
    EXPECT_EQ(rom.image[static_cast<std::size_t>(p)], 0xF0);
    // Entries are three bytes long, low byte first, so entry 7 starts 21 bytes into the table.
    const long long x = rom.v.EXP_OFFSET + 3 * 7;
    EXPECT_EQ(rom.image[static_cast<std::size_t>(x)] | rom.image[static_cast<std::size_t>(x) + 1] << 8 |
                  rom.image[static_cast<std::size_t>(x) + 2] << 16,
              16777215);
    // an untouched row writes nothing, bits 6-7 included
    const Image before = rom.image;
    StoreLevelRow(rom.image, rom.v, 2, 8, ShowLevelRow(rom.image, rom.v, 2, 8), ShowLevelRow(rom.image, rom.v, 2, 8));
    EXPECT_EQ(rom.image, before);
}

TEST(ClassData, EveryClassBrowsedAndStoredUnchangedChangesNoByte)
{
    Rom rom;
    const Image before = rom.image;
    for (int c = 0; c < rom.v.CLASS_COUNT; ++c) {
        const ClassFields f = ShowClass(rom.image, rom.v, c);
        // The same fields go in as shown and as typed, so no field counts as edited. If each field
        // were converted back and stored regardless, a maximum of 0 would turn into 1.
        StoreClass(rom.image, rom.v, c, f, f);
        for (int e = 0; e < kLevelEntries; ++e) {
            const LevelRow r = ShowLevelRow(rom.image, rom.v, c, e);
            StoreLevelRow(rom.image, rom.v, c, e, r, r);
        }
    }
    EXPECT_EQ(rom.image, before);
}

TEST(LevelUpSimulation, EveryClassAndViewEqualsTheGenerator)
{
    Rom rom;
    const auto& e = Expect();
    // Supplies the class range and the hold and cap classes, which decide who has spell charges
    // and how many at most.
    const EngineLoad eng = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
    for (int c = 0; c < rom.v.CLASS_COUNT; ++c) {
        const ClassFields f = ShowClass(rom.image, rom.v, c);
        // A level entry is two bytes, flags and spells, so 98 bytes cover the 49 levels of one
        // class.
        const auto table = std::span(rom.image).subspan(static_cast<std::size_t>(LevelEntryOffset(rom.v, c, 0)), 98);
        for (int view = 0; view < 3; ++view) {
            SCOPED_TRACE(testing::Message() << "class " << c << " view " << view);
            LevelUpInputs in;
            // The inputs are taken from the text the fields show. Record bytes 1 to 6 are HP,
            // strength, agility, intelligence, vitality and luck.
            in.startHp = std::stoi(f.record[1]);
            in.str = std::stoi(f.record[2]);
            in.agi = std::stoi(f.record[3]);
            in.intel = std::stoi(f.record[4]);
            in.vit = std::stoi(f.record[5]);
            in.luck = std::stoi(f.record[6]);
            in.startMp = std::stoi(f.startMp);
            in.rangeMin = std::stoi(f.rangeMin);
            in.rangeMax = std::stoi(f.rangeMax);
            in.view = view;
            in.mpRangeActive = true;
            in.mpRangeStart = eng.choices.rangeStart;
            in.mpRangeEnd = eng.choices.rangeEnd;
            in.classIndex = c;
            const Progression p = SimulateLevels(in, table);
            // The cap limits the totals that are displayed. It is worked out per class and handed
            // to RowTotals, while SimulateLevels does not receive it.
            const int cap = ChargeCap(c, eng.choices.holdMp1, eng.choices.holdMp2, eng.choices.capMp1,
                                      eng.choices.capMp2, f.holdMpMax, f.mpMax);
            const auto& rows = e.totals.at({c, view});
            for (int k = 0; k < kLevelEntries; ++k) {
                const auto& r = rows[static_cast<std::size_t>(k)];
                const auto labels = RowTotals(p, k, std::stoi(f.hpMax), cap);
                // The labels put intelligence and vitality before agility, unlike the record, and
                // the generator's row follows the labels. Its entries 7 to 14 are the eight spell
                // charges.
                const std::array<std::string, 7> want = {
                    "Level: " + std::to_string(r[0]), "HP: " + std::to_string(r[1]),  "Str: " + std::to_string(r[2]),
                    "Int: " + std::to_string(r[3]),   "Vit: " + std::to_string(r[4]), "Agi: " + std::to_string(r[5]),
                    "Luc: " + std::to_string(r[6])};
                for (std::size_t i = 0; i < 7; ++i)
                    ASSERT_EQ(labels[i], want[i]) << k;
                std::string charges;
                // Builds two lines of four charges, such as "2/0/0/0" over "0/0/0/0": no separator
                // before the first, a line break before the fifth and a slash before the rest.
                for (int j = 0; j < 8; ++j)
                    charges += (j == 0 ? "" : j == 4 ? "\n" : "/") + std::to_string(r[static_cast<std::size_t>(7 + j)]);
                ASSERT_EQ(labels[7], charges) << k;
            }
        }
    }
}

TEST(LevelUpSimulation, CapsFollowTheHoldAndPostHoldClassesAndReadLeniently)
{
    // class 4 held: no charges; class 6 post-hold: its own maximum; any other: the charge maximum
    EXPECT_EQ(ChargeCap(4, 0, 4, 6, 7, "3", "9"), 0);
    // The arguments after the class are the two hold classes 0 and 4, the two post-hold classes 6
    // and 7, the post-hold maximum "3" and the charge maximum "9". Class 0 is the first hold
    // class, so it gets none.
    EXPECT_EQ(ChargeCap(0, 0, 4, 6, 7, "3", "9"), 0);
    EXPECT_EQ(ChargeCap(6, 0, 4, 6, 7, "3", "9"), 3);
    EXPECT_EQ(ChargeCap(2, 0, 4, 6, 7, "3", "9"), 9);
    // -1 stands for no selection. A class of -1 equals all four, yet must not count as held or
    // post-hold, so the general maximum applies.
    EXPECT_EQ(ChargeCap(-1, -1, -1, -1, -1, "3", "9"), 9);
    // typed letters never throw: "1x" reads 1, "-" 0
    EXPECT_EQ(ChargeCap(2, 0, 4, 6, 7, "3", "1x"), 1);
    EXPECT_EQ(ChargeCap(6, 0, 4, 6, 7, "-", "9"), 0);
    // Leading blanks are skipped, the minus sign counts and reading stops at the first letter.
    EXPECT_EQ(LenientSigned("  -12ab"), -12);
}

TEST(LevelUpSimulation, MinMeanAndMaxCountUnflaggedLevelsAsNothingHalfAndOne)
{
    // Only the first of the 49 levels has flags. The other 48 are empty, so the three views differ
    // in how they count a missing raise.
    std::array<std::uint8_t, 98> table{};
    table[0] = 0x10 | 0x20; // strength, strong
    LevelUpInputs in;
    in.startHp = 10;
    in.str = in.agi = in.intel = in.vit = in.luck = 8;
    // The strong bonus runs from 20 to 25. The mean view takes (20 + 25) / 2 in whole numbers,
    // which is 22.
    in.rangeMin = 20;
    in.rangeMax = 25;
    // The range is tested against the base class, 9 - 6 = 3, which is its first class, so both
    // ends of the range count as inside or the charge below would be 0.
    in.classIndex = 9;
    in.mpRangeActive = true;
    in.mpRangeStart = 3;
    in.mpRangeEnd = 5;
    in.startMp = 2;
    for (int view : {0, 1, 2}) {
        in.view = view;
        const Progression p = SimulateLevels(in, table);
        // hp: +16/8 + 1 = 3, then the strong bonus 20, 22 or 25
        EXPECT_EQ(p[0].hp, 10 + 3 + (view == 0 ? 20 : view == 1 ? 22 : 25));
        // A flagged stat rises by one in every view; only unflagged ones depend on the view.
        EXPECT_EQ(p[0].str, 9);
        // Two levels without the agility flag add 0, two halves making 1, or 2.
        EXPECT_EQ(p[1].agi, view == 0 ? 8 : view == 1 ? 9 : 10);
        // Luck is flagged on none of the 49 levels, so it gains 0, 49 / 2 = 24 in whole numbers,
        // or 49.
        EXPECT_EQ(p[48].luck, 8 + (view == 0 ? 0 : view == 1 ? 24 : 49));
        // class 9 is base class 3: inside the starting range
        EXPECT_EQ(p[0].charges[0], 2);
    }
    in.classIndex = 8; // base class 2: outside
    EXPECT_EQ(SimulateLevels(in, table)[0].charges[0], 0);
}

TEST(ClassEnginePatches, TheRomsGroupsLoadAsTheGeneratorReadsThem)
{
    Rom rom;
    const auto& g = Expect().engine;
    const EngineLoad l = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
    // A message is given for a group whose code is refused, so an empty list means that all groups
    // were recognised.
    EXPECT_TRUE(l.messages.empty());
    EXPECT_EQ(l.choices.holdMp1, g.at("holdmp1"));
    EXPECT_EQ(l.choices.holdMp2, g.at("holdmp2"));
    EXPECT_EQ(l.choices.capMp1, g.at("capmp1"));
    EXPECT_EQ(l.choices.capMp2, g.at("capmp2"));
    EXPECT_EQ(l.choices.rangeStart, g.at("rangestart"));
    EXPECT_EQ(l.choices.rangeEnd, g.at("rangeend"));
    EXPECT_EQ(l.choices.bbma1, g.at("bbma1"));
    EXPECT_EQ(l.choices.hits1, g.at("hits1"));
    EXPECT_EQ(l.choices.bbma2, g.at("bbma2"));
    EXPECT_EQ(l.choices.hits2, g.at("hits2"));
}

// The parameter is an index into the generator's list of engine edits.
class EngineEdits : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EngineEdits, ASavedChoiceWritesThePredictedBytesAndNothingElse)
{
    const auto& e = Expect().engineEdits.at(GetParam());
    SCOPED_TRACE(e.name);
    Rom rom;
    const EngineLoad l = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
    EngineFlags changed{};
    // Only this group is marked as changed, so bytes of any other group must stay even though all
    // choices are passed.
    changed[static_cast<std::size_t>(GroupOf(e.group))] = true;
    Image expected = rom.image;
    for (const auto& b : e.bytes) {
        // Checks the prediction against the image before using it, so a list that does not belong
        // to this ROM is reported as such and not as a wrong save.
        ASSERT_EQ(expected[static_cast<std::size_t>(b.offset)], b.before) << b.offset;
        expected[static_cast<std::size_t>(b.offset)] = static_cast<std::uint8_t>(b.after);
    }
    SaveEngineRom(rom.image, rom.v, l, Chosen(l.choices, e), changed, rom.values);
    EXPECT_EQ(rom.image, expected);
    // Some edits also change the reference bytes kept in the values file. They have to follow the
    // code, because the next load compares the image with them.
    if (!e.reference.empty()) {
        EXPECT_EQ(Ini::ReadByteVec(rom.values, e.reference, "value", {}), e.refBytes);
    }
    // loaded again, the group shows the choice
    const EngineLoad again = LoadEngineRom(rom.image, rom.v, AllActive(), ReadEngineReference(rom.values));
    EXPECT_EQ(again.choices, Chosen(l.choices, e));
}

// The end of the range is excluded, so this runs edits 0 to 12. If the generator gains or loses an
// edit, the bound must follow: a shorter list makes at() throw, and a longer one is not fully run.
INSTANTIATE_TEST_SUITE_P(Generator, EngineEdits, ::testing::Range<std::size_t>(0, 13),
                         [](const auto& row) { return TestSupport::RowName(Expect().engineEdits.at(row.param).name); });

TEST(ClassEnginePatches, UnknownCodeAtATestIsRefusedOnceAndNeverWritten)
{
    // The two pairs are tried on a fresh ROM each, and neither is code the editor knows at this
    // place.
    for (const auto& [a, b] : {std::pair{0xD0, 0x40}, {0xF0, 0x41}}) {
        Rom rom;
        rom.image[static_cast<std::size_t>(rom.v.HOLDMPCLASS2_OFFSET)] = static_cast<std::uint8_t>(a);
        rom.image[static_cast<std::size_t>(rom.v.HOLDMPCLASS2_OFFSET) + 1] = static_cast<std::uint8_t>(b);
        const EngineLoad l = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
        ASSERT_EQ(l.messages.size(), 1u);
        char text[300];
        std::snprintf(text, sizeof text,
                      "The second Hold MP class at 0x%X holds %02X %02X, neither the class test nor its NOPs: the ROM "
                      "was changed by something else. This setting is left as it is.",
                      rom.v.HOLDMPCLASS2_OFFSET, a, b);
        EXPECT_EQ(l.messages[0], text);
        EXPECT_TRUE(l.refused[HoldMp2]);
        // A refused group has no selection, while the first Hold MP group next to it still loads
        // as usual.
        EXPECT_EQ(l.choices.holdMp2, -1);
        EXPECT_EQ(l.choices.holdMp1, 0);
        // a save that names the group writes none of its bytes, nor the reference
        const Image before = rom.image;
        const std::string valuesBefore = TestSupport::ReadText(rom.values);
        EngineChoices now = l.choices;
        // A real choice together with the changed flag asks for a write. The refusal recorded at
        // load must win over both, or the save would overwrite code the editor does not
        // understand.
        now.holdMp2 = 5;
        EngineFlags changed{};
        changed[HoldMp2] = true;
        SaveEngineRom(rom.image, rom.v, l, now, changed, rom.values);
        EXPECT_EQ(rom.image, before);
        EXPECT_EQ(TestSupport::ReadText(rom.values), valuesBefore);
    }
}

TEST(ClassEnginePatches, AllSevenGroupsIgnoredReadNothingAndGiveSevenInfoLines)
{
    Rom rom;
    EngineFlags all;
    all.fill(true);
    // even a reference of the wrong length is never read
    Ini::WriteString(rom.values, "HoldMPCodeLength", "value", "0");
    const EngineLoad l = LoadEngineRom(rom.image, rom.v, all, ReadEngineReference(rom.values));
    // Ignored groups keep the default choices.
    EXPECT_EQ(l.choices, EngineChoices{});
    const std::string text = DisabledGroupsText(all);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    // The first line has 51 characters including its line break, so this compares exactly that
    // line.
    EXPECT_EQ(text.substr(0, 51), "Settings for the first Hold MP class are disabled.\n");
    EXPECT_NE(text.find("MP range settings are disabled.\n"), std::string::npos);
}

// The reference and position errors: the load or save stops before any change.
struct EngineError {
    // value names the entry of the values file that is overwritten with text, and atSave tells
    // whether that happens after a good load. message is a part of the error text to look for.
    const char* what;
    const char* value;
    std::string text;
    bool atSave;
    const char* message;
};

class EngineErrors : public ::testing::TestWithParam<EngineError> {};

TEST_P(EngineErrors, StopWithTheirMessageAndChangeNothing)
{
    const EngineError& row = GetParam();
    Rom rom;
    EngineLoad l;
    // A save needs a valid load before it, so the rows that test the save load first and spoil the
    // file afterwards. The other rows load from the spoiled file.
    if (row.atSave)
        l = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
    Ini::WriteString(rom.values, row.value, "value", row.text);
    const std::string valuesBefore = TestSupport::ReadText(rom.values);
    const Image before = rom.image;
    try {
        if (row.atSave) {
            EngineChoices now = l.choices;
            // Two groups are changed on purpose. The Hold MP edit is valid and the Cap MP
            // reference is the spoiled one, so a save that wrote the first block before checking
            // the second would alter the image.
            now.holdMp2 = 5;
            now.capMp1 = rom.v.CLASS_COUNT;
            EngineFlags changed{};
            changed[HoldMp2] = changed[CapMp1] = true;
            SaveEngineRom(rom.image, rom.v, l, now, changed, rom.values);
        } else {
            // Both the positions and the reference are read again, since a row may have moved
            // either of them.
            LoadEngineRom(rom.image, ReadClassValues(rom.values), AllActive(), ReadEngineReference(rom.values));
        }
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(rom.image, before);
    EXPECT_EQ(TestSupport::ReadText(rom.values), valuesBefore);
}

// The rows cover a length of zero, lengths that do not match the reference bytes, and a position
// outside the block it belongs to.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineErrors,
    ::testing::Values(
        EngineError{"HoldZeroAtLoad", "HoldMPCodeLength", "0", false, "HoldMP length cannot be zero length."},
        EngineError{"HoldLengthAtLoad", "HoldMPCodeLength", "8", false,
                    "HoldMP Values bytes length doesn't match the declared hold length."},
        EngineError{"CapLengthAtLoad", "CapMPCode", "byte[]{ 0xC9 }", false,
                    "CapMP Values bytes length doesn't match the declared cap length."},
        EngineError{"TestOutsideItsBlock", "HOLDMPCLASS2_OFFSET", "0x2DC82", false,
                    "HOLDMPCLASS2_OFFSET 0x2DC82 is outside the HoldMP code block"},
        EngineError{"ClassByteBeforeItsBlock", "CAPMPCLASSID1_OFFSET", "0x2DC9C", false,
                    "CAPMPCLASSID1_OFFSET 0x2DC9C is outside the CapMP code block"},
        // the Cap MP reference changed under the editor: the Hold MP block it would have saved first stays too
        EngineError{"CapShortAtSave", "CapMPCode", "byte[]{ 0xC9 0x06 }", true,
                    "Can't save; CapMP Values bytes length doesn't match the declared length."},
        EngineError{"CapLengthAtSave", "CapMPCodeLength", "7", true,
                    "Can't save; CapMP Values bytes length doesn't match the declared length."}),
    [](const auto& row) { return std::string(row.param.what); });

TEST(ClassEnginePatches, APostHoldMaximumInsideTheCapBlockKeepsTheTypedValue)
{
    Rom rom;
    // the values variant whose Cap MP block reaches over CAPMPLIMIT_OFFSET
    const int start = rom.v.CAPMPCODE_OFFSET;
    // Counts from the start of the block up to and including the limit byte, hence the + 1: a
    // start of 100 and a limit at 110 give 11 bytes.
    const int length = rom.v.CAPMPLIMIT_OFFSET - start + 1;
    std::string ref = "byte[]{";
    // The reference is copied from the image itself, so the longer block is still recognised at
    // load. It also holds the old limit byte.
    for (int i = 0; i < length; ++i) {
        char b[8];
        std::snprintf(b, sizeof b, " 0x%02X", rom.image[static_cast<std::size_t>(start + i)]);
        ref += b;
    }
    // Length and bytes are changed together, because a mismatch between them is refused.
    Ini::WriteString(rom.values, "CapMPCodeLength", "value", std::to_string(length));
    Ini::WriteString(rom.values, "CapMPCode", "value", ref + " }");
    const EngineLoad l = LoadEngineRom(rom.image, rom.v, AllActive(), ReadEngineReference(rom.values));
    ClassFields shown = ShowClass(rom.image, rom.v, 0);
    ClassFields now = shown;
    now.holdMpMax = "7";
    // The typed 7 goes into the image before the engine is saved. The Cap MP save then works on a
    // block that includes this byte, and must not put the old value from the reference back.
    StoreClass(rom.image, rom.v, 0, shown, now);
    EngineChoices c = l.choices;
    c.capMp2 = 3;
    EngineFlags changed{};
    changed[CapMp2] = true;
    SaveEngineRom(rom.image, rom.v, l, c, changed, rom.values);
    // The typed 7 plus one, as maxima are stored.
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.CAPMPLIMIT_OFFSET)], 8);
    // Shows that the save did write the block, so the limit did not survive merely because nothing
    // happened.
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.CAPMPCLASSID2_OFFSET)], 3);
}

TEST(ClassEnginePatches, TheMpRangeWritesItsEndPlusOneAndAnUneditedRangeStaysAsLoaded)
{
    Rom rom;
    rom.image[static_cast<std::size_t>(rom.v.MAGICMAX_OFFSET)] = 0; // an end of 0 shows the start
    const EngineLoad l = LoadEngineRom(rom.image, rom.v, AllActive(), rom.reference);
    EXPECT_EQ(l.choices.rangeEnd, l.choices.rangeStart);
    const Image before = rom.image;
    // The stored 0 shows as the start class. Written back from that choice it would become the
    // start plus one, so an unchanged group must not be written at all.
    SaveEngineRom(rom.image, rom.v, l, l.choices, EngineFlags{}, rom.values);
    EXPECT_EQ(rom.image, before);
    // "<none>" as the start: the end has no selection and writes 0
    EngineChoices c = l.choices;
    c.rangeStart = rom.v.CLASS_COUNT;
    // The end is stored as its class plus one, so no selection, -1, comes out as 0 without a
    // special case.
    c.rangeEnd = -1;
    EngineFlags changed{};
    changed[MpRange] = true;
    SaveEngineRom(rom.image, rom.v, l, c, changed, rom.values);
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.MAGICMIN_OFFSET)], rom.v.CLASS_COUNT);
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.MAGICMAX_OFFSET)], 0);
}

TEST(ClassEnginePatches, AssemblyMappingsFollowTheActiveGroupsInTheLibrarysOrder)
{
    Rom rom;
    EngineFlags ignored{};
    // One group of each kind is left out, so the lists below must lack its names and keep those of
    // its partner.
    ignored[HoldMp1] = ignored[BbMa2] = true;
    const EngineMappings m = EngineLoadMappings(rom.v, ignored);
    std::vector<std::string> b;
    for (const auto& x : m.bank0B)
        b.push_back(x.name);
    // The order is compared as well as the names. The second Hold MP class comes first here
    // because the first one is ignored.
    EXPECT_EQ(b, (std::vector<std::string>{"nop_HoldMpClass2", "op_HoldMpClass2", "nop_HoldMpClassMpIncrement1",
                                           "op_HoldMpClassMpIncrement1", "nop_HoldMpClassMpIncrement2",
                                           "op_HoldMpClassMpIncrement2", "op_HoldMpMpCap", "op_BBMAClass1Stats"}));
    // The hits of a BbMa class are mapped in another bank than its stats, and the ignored second
    // class adds nothing to either.
    ASSERT_EQ(m.bank0C.size(), 1u);
    EXPECT_EQ(m.bank0C[0].name, "op_BBMAClass1Hits");
    ASSERT_EQ(m.bank0F.size(), 2u); // the unadjust and readjust places are only written
    EXPECT_EQ(m.bank0F[0].name, "op_MagicRangeMin");
    EXPECT_EQ(m.bank0C[0].type, asm_sourcetype::opval);
    EXPECT_EQ(m.bank0B[0].type, asm_sourcetype::cond);
    EXPECT_EQ(m.bank0B[0].offsets, std::vector<std::uint32_t>{static_cast<std::uint32_t>(rom.v.HOLDMPCLASS2_OFFSET)});
}

TEST(ClassEnginePatches, AClassSymbolIsTheFirstClsNameOfItsValueInNameOrder)
{
    // std::map keeps its keys sorted, so the first match by name is CLS_BB ahead of CLS_BERSERK.
    // CLSX and ITEM_KEY have the same value but not the CLS_ prefix, and CLASS_COUNT does not have
    // it either, so the value 6 finds nothing.
    const std::map<std::string, std::int32_t> symbols = {{"CLASS_COUNT", 6}, {"CLS_BB", 2}, {"CLS_BERSERK", 2},
                                                         {"CLS_A", 7},       {"CLSX", 2},   {"ITEM_KEY", 2}};
    EXPECT_EQ(FindClassSymbol(symbols, 2), std::vector<std::string>{"CLS_BB"});
    EXPECT_EQ(FindClassSymbol(symbols, 7), std::vector<std::string>{"CLS_A"});
    EXPECT_TRUE(FindClassSymbol(symbols, 6).empty());
}

class ClassPastes : public ::testing::TestWithParam<std::size_t> {};

// Runs the pastes in one order for each target set and compares the whole image with the
// generator's changes.
TEST_P(ClassPastes, EachTargetSetChangesThePredictedBytes)
{
    const auto& p = Expect().pastes.at(GetParam());
    Rom rom;
    Image expected = rom.image;
    for (const auto& c : p.changed)
        expected[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.after);
    // Bit 0 of targets is the startup data. The other bits are shifted down by one to give the
    // paste flags: the lowest two for level data, the next three for graphics. A value of 11 means
    // startup data, then 11 >> 1 = 5, which is level flag 1 and graphics flag 4.
    if (p.targets & 1)
        PasteStartupData(rom.image, rom.v, p.source, p.target);
    PasteLevelData(rom.image, rom.v, p.source, p.target, (p.targets >> 1) & 3);
    // Asked before the graphics are pasted, as a paste is meant to run only when no refusal text
    // comes back.
    EXPECT_EQ(PasteGraphicsRefusal(rom.v, (p.targets >> 1) & 0x1C), "");
    PasteGraphics(rom.image, rom.v, p.source, p.target, (p.targets >> 1) & 0x1C);
    EXPECT_EQ(rom.image, expected);
}

// Instances are named after their targets, and GoogleTest requires unique names, so no two pastes
// of the generator may use the same set.
INSTANTIATE_TEST_SUITE_P(Generator, ClassPastes, ::testing::Range<std::size_t>(0, 10), [](const auto& row) {
    return "Targets" + std::to_string(Expect().pastes.at(row.param).targets);
});

TEST(ClassPaste, StartupDataStaysInsideItsRecordAndLevelsOfOneTableChangeNothing)
{
    // Runs with two record lengths, so the copy has to follow CLASS_BYTES and not a fixed size.
    for (int bytes : {11, 12}) {
        ClassValues v;
        v.CLASS_COUNT = 3;
        v.CLASS_OFFSET = 0;
        v.CLASS_BYTES = bytes;
        v.HITPCTINCREASE_OFFSET = 40;
        v.MAGDEFINCREASE_OFFSET = 44;
        Image image(64);
        // Every byte holds its own offset, so a copied byte tells where it came from.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i);
        PasteStartupData(image, v, 0, 1);
        // Byte 0 is the class id and is left out of the copy. With 11 bytes, offsets 12 to 21 must
        // now hold 1 to 10.
        for (int b = 1; b < bytes; ++b)
            EXPECT_EQ(image[static_cast<std::size_t>(bytes + b)], b) << bytes;
        EXPECT_EQ(image[static_cast<std::size_t>(bytes)], bytes);         // the target's id
        // A copy one byte too long would overwrite this one first.
        EXPECT_EQ(image[static_cast<std::size_t>(2 * bytes)], 2 * bytes); // the next class's id
        // The two increase tables have one byte per class, so class 1 at 41 and 45 takes the
        // values of class 0 at 40 and 44.
        EXPECT_EQ(image[41], 40);
        EXPECT_EQ(image[45], 44);
    }
    Rom rom;
    const Image before = rom.image;
    // Classes 0 and 6 share one level table, so source and target are the same bytes.
    PasteLevelData(rom.image, rom.v, 0, 6, PasteLevelFlagBytes | PasteSpellChargeBytes);
    EXPECT_EQ(rom.image, before);
    // the palette goes from source to target
    PasteGraphics(rom.image, rom.v, 1, 4, PasteMapmanPalette);
    // A palette is two bytes per class: class 1 starts at offset 2 and class 4 at offset 8.
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.MAPMANPALETTE_OFFSET) + 8],
              before[static_cast<std::size_t>(rom.v.MAPMANPALETTE_OFFSET) + 2]);
    // The source has to stay as it was; a paste in the wrong direction would change it.
    EXPECT_EQ(rom.image[static_cast<std::size_t>(rom.v.MAPMANPALETTE_OFFSET) + 2],
              before[static_cast<std::size_t>(rom.v.MAPMANPALETTE_OFFSET) + 2]);
}

TEST(ClassPaste, GraphicsOfAnotherTileProductAreRefused)
{
    Rom rom;
    // With 16 bytes a tile, 15 tiles make 240 bytes instead of the 256 the mapman editor works
    // with.
    rom.v.MAPMANSPRITETILE_COUNT = 15;
    EXPECT_EQ(PasteGraphicsRefusal(rom.v, PasteMapmanGraphics),
              "The mapman graphics can't be pasted: MAPMANSPRITETILE_COUNT x MAPMANSPRITETILE_BYTES is 240 bytes, "
              "while the mapman editor edits 256 bytes a class.");
    // The refusal concerns only the kinds asked for, so a wrong mapman size does not block the
    // palette or the battle graphics.
    EXPECT_EQ(PasteGraphicsRefusal(rom.v, PasteMapmanPalette | PasteBattleGraphics), "");
    rom.v.BATTLESPRITETILE_BYTES = 8;
    EXPECT_NE(PasteGraphicsRefusal(rom.v, PasteBattleGraphics), "");
}
