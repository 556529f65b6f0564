// Decoding the game's texts from a small hand-made image: tables, numbering, prefixes,
// transforms, and images and values that point outside the image.
#include "labels/ingame_text_functions.h"

#include "text_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Ingametext::Entries;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TextImage::Fixture;
using TextImage::Lines;

namespace {

using Node = datanode<int>;

std::vector<std::string> Names(const Entries& list)
{
    return GetNodeNames(list);
}

std::vector<int> Values(const Entries& list)
{
    std::vector<int> values;
    for (const auto& e : list)
        values.push_back(e.value);
    return values;
}

// Captures what a call writes to standard error.
template <class Fn>
auto Logged(std::vector<std::string>& lines, Fn fn)
{
    ::testing::internal::CaptureStderr();
    // The capture is read only after the call has returned. The lines replace what the vector
    // held, so one vector can serve several calls, and the result of the call passes through
    // unchanged.
    auto result = fn();
    lines = Lines(::testing::internal::GetCapturedStderr());
    return result;
}

// Two numbers are at work: the place in the pointer table, from 0, and the number shown, which
// starts at 1 for items, weapons and armor and at 0 for the other categories here. Prefixes show
// the second one in hex with at least two digits.
TEST(IngameText, ListsNumberTheirCategoriesAndDecodeEachByte)
{
    Fixture fx;
    const CVarnholdProject& p = fx.Project();
    // Items are one-based: item 1 is slot 1; slot 2 shows the byte no table names in braces.
    EXPECT_EQ(Ingametext::LoadItemEntries(p, false), (Entries{{"KEY", 1}, {"AB{0A}C", 2}, {"{1A}B", 3}}));
    EXPECT_EQ(Ingametext::LoadItemEntries(p, true), (Entries{{"01: KEY", 1}, {"02: AB{0A}C", 2}, {"03: {1A}B", 3}}));
    // The same five slots: the fifth weapon is number 5, the fifth gold item number 4.
    const Entries weapons = Ingametext::LoadWeaponEntries(p, true);
    ASSERT_EQ(weapons.size(), 5u);
    EXPECT_EQ(weapons[4], (Node{"05: CLUB", 5}));
    const Entries gold = Ingametext::LoadGoldItemEntries(p, true);
    ASSERT_EQ(gold.size(), 5u);
    EXPECT_EQ(gold[4], (Node{"04: CLUB", 4}));
    EXPECT_EQ(Values(Ingametext::LoadArmorEntries(p, false)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(Ingametext::LoadMagicEntries(p, false)), (std::vector<int>{0, 1, 2, 3, 4}));
    // Potions start POTIONSTART_INDEX entries into the item table, numbered from 0.
    EXPECT_EQ(Ingametext::LoadPotionEntries(p, true), (Entries{{"00: SWORD", 0}, {"01: AXE", 1}}));
    EXPECT_EQ(Ingametext::LoadPotionEntry(p, 1, false), (Node{"AXE", 1}));
    // Prefixes grow to three digits from 256 on.
    const Entries enemies = Ingametext::LoadEnemyEntries(p, true);
    ASSERT_EQ(enemies.size(), 260u);
    // 255 is FF and still fits two digits; 256 is 100 and needs three.
    EXPECT_EQ(enemies[255], (Node{"FF: EN", 255}));
    EXPECT_EQ(enemies[256], (Node{"100: EN", 256}));
}

// An item number is one-based, so 0 means table entry -1: 0x102 - 2 = 0x100, which still lies in
// the image and is read. A number below 0 gives the bare error marker, without a prefix even when
// one is asked for.
TEST(IngameText, ATextWhoseFirstByteIsZeroIsEmptyOrOnlyItsPrefix)
{
    Fixture fx;
    // Item 0 reads the two bytes in front of the item table: slot 0, the empty text.
    EXPECT_EQ(Ingametext::LoadItemEntry(fx.Project(), 0, false), (Node{"", 0}));
    EXPECT_EQ(Ingametext::LoadItemEntry(fx.Project(), 0, true), (Node{"00: ", 0}));
    EXPECT_EQ(Ingametext::LoadItemEntry(fx.Project(), -1, true), (Node{"<!error!>", -1}));
    EXPECT_EQ(Ingametext::LoadMagicEntry(fx.Project(), -1, false), (Node{"<!error!>", -1}));
    // No upper bound: entry 6 of the magic table is slot 10.
    EXPECT_EQ(Ingametext::LoadMagicEntry(fx.Project(), 6, false).value, 6);
}

// A count below 1 must mean an empty list and must not be turned into a size, where a negative
// number would become huge.
TEST(IngameText, CountsOfZeroAndBelowGiveEmptyLists)
{
    Fixture fx;
    for (long long count : {0LL, -1LL, -2000000000LL}) {
        fx.SetDec("ITEM_COUNT", count);
        fx.SetDec("MAGIC_COUNT", count);
        EXPECT_TRUE(Ingametext::LoadItemEntries(fx.Project(), true).empty()) << count;
        EXPECT_TRUE(Ingametext::LoadMagicEntries(fx.Project(), true).empty()) << count;
    }
}

// Each category reads its own flag of TextViewInDTE: pointed at the slot with the DTE pair, it
// shows the pair's text exactly when its flag is set.
struct CategoryCase {
    // Also becomes part of the test's name, so it has to be unique and keep to letters, digits and
    // underscores.
    const char* name;
    const char* offsetValue;
    const char* countValue;
    // Index into TextViewInDTE. Items and potions share flag 0, as they share the item table.
    int flag;
    bool oneBased;
    std::function<Entries(const CVarnholdProject&)> list;
    std::function<Node(const CVarnholdProject&, int)> entry;
};

// Found by GoogleTest through the type's namespace; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const CategoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class CategoryFlagTest : public ::testing::TestWithParam<CategoryCase> {};

// Tried both ways round: first every flag but this category's is set, then this one alone. A
// category that read a neighbour's flag would fail in both halves. Slot 3 begins with byte 1A,
// which the plain table leaves in braces and the DTE table turns into th.
TEST_P(CategoryFlagTest, TheCategorysFlagSwitchesItsTable)
{
    const CategoryCase& c = GetParam();
    Fixture fx;
    // The first entry reads slot 3.
    if (c.name == std::string("potions")) {
        // Potions have no table offset of their own, so they reach slot 3 from the start of the
        // table plus a start index: 0x100 + 3 * 2 = 0x106. The others get the address of that slot
        // directly.
        fx.SetHex("BASICTEXT_OFFSET", TextImage::kTable);
        fx.SetDec("POTIONSTART_INDEX", 3);
    } else {
        fx.SetHex(c.offsetValue, TextImage::kTable + 6);
    }
    fx.SetDec(c.countValue, 1);
    CVarnholdProject& p = fx.Project();
    const int first = c.oneBased ? 1 : 0;
    for (int other = 0; other < 20; ++other) {
        if (other != c.flag)
            p.TextViewInDTE[static_cast<std::size_t>(other)] = true;
    }
    EXPECT_EQ(c.list(p), (Entries{{"{1A}B", first}}));
    EXPECT_EQ(c.entry(p, first), (Node{"{1A}B", first}));
    p.TextViewInDTE.assign(20, false);
    p.TextViewInDTE[static_cast<std::size_t>(c.flag)] = true;
    EXPECT_EQ(c.list(p), (Entries{{"thB", first}}));
    EXPECT_EQ(c.entry(p, first), (Node{"thB", first}));
}

// Captureless lambdas fit the std::function members and fix showIndex to false. The macros live
// only for the table below.
#define LIST(fn) [](const CVarnholdProject& p) { return Ingametext::fn(p, false); }
#define ENTRY(fn) [](const CVarnholdProject& p, int i) { return Ingametext::fn(p, i, false); }

// The last argument names each case after its category; by default the cases would be numbered. A
// new category belongs here with its offset, count, flag and numbering.
INSTANTIATE_TEST_SUITE_P(Categories, CategoryFlagTest,
                         ::testing::Values(CategoryCase{"items", "BASICTEXT_OFFSET", "ITEM_COUNT", 0, true,
                                                        LIST(LoadItemEntries), ENTRY(LoadItemEntry)},
                                           CategoryCase{"potions", "BASICTEXT_OFFSET", "POTION_COUNT", 0, false,
                                                        LIST(LoadPotionEntries), ENTRY(LoadPotionEntry)},
                                           CategoryCase{"weapons", "WEAPONTEXT_OFFSET", "WEAPON_COUNT", 1, true,
                                                        LIST(LoadWeaponEntries), ENTRY(LoadWeaponEntry)},
                                           CategoryCase{"armor", "ARMORTEXT_OFFSET", "ARMOR_COUNT", 2, true,
                                                        LIST(LoadArmorEntries), ENTRY(LoadArmorEntry)},
                                           CategoryCase{"golditems", "GOLDITEMTEXT_OFFSET", "GOLDITEM_COUNT", 3, false,
                                                        LIST(LoadGoldItemEntries), ENTRY(LoadGoldItemEntry)},
                                           CategoryCase{"magic", "MAGICTEXT_OFFSET", "MAGIC_COUNT", 4, false,
                                                        LIST(LoadMagicEntries), ENTRY(LoadMagicEntry)},
                                           CategoryCase{"classes", "CLASSTEXT_OFFSET", "CLASS_COUNT", 5, false,
                                                        LIST(LoadClassEntries), ENTRY(LoadClassEntry)},
                                           CategoryCase{"attacks", "ATTACKTEXT_OFFSET", "ATTACK_COUNT", 6, false,
                                                        LIST(LoadAttackEntries), ENTRY(LoadAttackEntry)},
                                           CategoryCase{"enemies", "ENEMYTEXT_OFFSET", "ENEMY_COUNT", 7, false,
                                                        LIST(LoadEnemyEntries), ENTRY(LoadEnemyEntry)},
                                           CategoryCase{"dialogue", "DIALOGUE_OFFSET", "DIALOGUE_COUNT", 8, false,
                                                        LIST(LoadDialogueEntries), ENTRY(LoadDialogueEntry)},
                                           CategoryCase{"battlemessages", "BATTLEMESSAGETEXT_OFFSET",
                                                        "BATTLEMESSAGE_COUNT", 9, false, LIST(LoadBattleMessageEntries),
                                                        ENTRY(LoadBattleMessageEntry)}),
                         [](const ::testing::TestParamInfo<CategoryCase>& p) { return std::string(p.param.name); });

#undef LIST
#undef ENTRY

// A text as long as the limit or longer keeps three characters less than the limit and gets three
// dots: at 20, a text of 20 letters becomes 17 and the dots, while 19 letters stay whole. With a
// limit of 0 to 3 nothing but the dots is left.
TEST(IngameText, ShortAndTruncatedTextsCutAtTheirLimits)
{
    EXPECT_EQ(Ingametext::ShortText(0, std::string(19, 'a')), std::string(19, 'a'));
    EXPECT_EQ(Ingametext::ShortText(0, std::string(20, 'a')), std::string(17, 'a') + "...");

    Fixture fx; // dialogue 0 has 19 characters, dialogue 1 has 20
    const std::string s19 = "ABCDEFGHIJKLMNOPQRS", s20 = s19 + "T";
    EXPECT_THAT(Names(Ingametext::LoadShortDialogueEntries(fx.Project(), false)),
                ElementsAre(s19, "ABCDEFGHIJKLMNOPQ..."));
    EXPECT_EQ(Ingametext::LoadShortDialogueEntry(fx.Project(), 1, false), (Node{"ABCDEFGHIJKLMNOPQ...", 1}));
    // The prefix counts towards the 20 characters.
    EXPECT_EQ(Ingametext::LoadShortDialogueEntry(fx.Project(), 0, true), (Node{"00: ABCDEFGHIJKLM...", 0}));

    struct Row {
        // Without a prefix this is the limit itself; with one, 5 is added.
        int maxLength;
        bool showIndex;
        std::vector<std::string> expected;
    };
    // A maximum of 19 with the prefix means a limit of 24: 4 + 19 = 23 stays whole, 4 + 20 = 24 is
    // cut to 21 characters, the prefix and 17 letters, before the dots.
    const std::vector<Row> rows = {
        {20, false, {s19, "ABCDEFGHIJKLMNOPQ..."}},
        // A limit of 25 with the prefix: "00: " and 19 letters are 23 characters, "01: " and 20 are 24.
        {20, true, {"00: " + s19, "01: " + s20}},
        {19, true, {"00: " + s19, "01: ABCDEFGHIJKLMNOPQ..."}},
        {0, false, {"...", "..."}},
        {3, false, {"...", "..."}},
        {4, false, {"A...", "A..."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.maxLength) + (r.showIndex ? " with the prefix" : ""));
        EXPECT_EQ(Names(Ingametext::LoadTruncatedDialogueEntries(fx.Project(), r.maxLength, r.showIndex)), r.expected);
        EXPECT_EQ(Ingametext::LoadTruncatedDialogueEntry(fx.Project(), 1, r.maxLength, r.showIndex).name,
                  r.expected[1]);
    }
}

// TruncatedText returns a function of number and text, tried here without an image. At 35, the
// prefix and 30 letters make 34 and stay; with 31 letters it is 35, so 32 characters are kept, the
// prefix and 28 letters.
TEST(IngameText, TruncationAtThirtyKeepsTwentyNineAndCutsThirty)
{
    const auto cut = Ingametext::TruncatedText(30);
    EXPECT_EQ(cut(0, std::string(29, 'x')), std::string(29, 'x'));
    EXPECT_EQ(cut(0, std::string(30, 'x')), std::string(27, 'x') + "...");
    const auto withPrefix = Ingametext::TruncatedText(35);
    EXPECT_EQ(withPrefix(0, "00: " + std::string(30, 'x')), "00: " + std::string(30, 'x'));
    EXPECT_EQ(withPrefix(0, "00: " + std::string(31, 'x')), "00: " + std::string(28, 'x') + "...");
    // Zero: every text, the empty one too.
    EXPECT_EQ(Ingametext::TruncatedText(0)(0, ""), "...");
}

// The start number 10 affects only the numbering: the first entry still reads the table's first
// slot, KEY, and is shown as 11, hex 0B. The transform receives 10 and a text that already has its
// prefix; what it returns becomes the entry's name.
TEST(IngameText, TheTransformGetsTheZeroBasedNumberAndThePrefixedText)
{
    Fixture fx;
    std::vector<std::pair<int, std::string>> seen;
    const auto record = [&](int number, std::string text) {
        seen.emplace_back(number, text);
        return text + "!";
    };
    const Entries list = Ingametext::LoadOneBasedTextEntries(fx.Project(), TextImage::kTable + 2, TextImage::kPtrAdd,
                                                             10, 2, fx.Project().StdTable, true, record);
    EXPECT_EQ(list, (Entries{{"0B: KEY!", 11}, {"0C: AB{0A}C!", 12}}));
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{10, "0B: KEY"}, {11, "0C: AB{0A}C"}}));
}

// -- the image's bounds ------------------------------------------------------------------------------------------

TEST(IngameTextBounds, APointerOutsideTheImageMarksItsEntryAndTheListKeepsItsNumbering)
{
    Fixture fx;
    CVarnholdProject& p = fx.Project();
    // Valid addresses run from 0 to 0x7FF, so 0x800 and -1 are the nearest bad ones on each side.
    fx.Point(TextImage::kTable + 4, TextImage::kRomSize); // item 2 points just past the end
    fx.Point(TextImage::kTable + 6, -1);                  // item 3: the adder gives -1
    std::vector<std::string> lines;
    const Entries list = Logged(lines, [&] { return Ingametext::LoadItemEntries(p, true); });
    // A bad pointer costs only its own entry, which keeps prefix and number so that later entries
    // do not move up.
    EXPECT_EQ(list, (Entries{{"01: KEY", 1}, {"02: <!error!>", 2}, {"03: <!error!>", 3}}));
    EXPECT_THAT(lines, ElementsAre("ingame_text_functions(N): Ingametext::LoadOneBasedTextEntries - ERROR! table "
                                   "0x102, entry 1: the text address 0x800 lies outside the ROM image of 0x800 bytes",
                                   "ingame_text_functions(N): Ingametext::LoadOneBasedTextEntries - ERROR! table "
                                   "0x102, entry 2: the text address -0x1 lies outside the ROM image of 0x800 bytes"));
    const Node single = Logged(lines, [&] { return Ingametext::LoadItemEntry(p, 3, false); });
    EXPECT_EQ(single, (Node{"<!error!>", 3}));
    EXPECT_THAT(lines, ElementsAre(HasSubstr("Ingametext::LoadOneBasedTextEntry - ERROR! table 0x102, entry 2: the "
                                             "text address -0x1 lies outside")));
}

// Texts end with a 0 byte, and the search for it must stop at the image's end. A text cut off
// there is marked as an error rather than returned as far as it goes.
TEST(IngameTextBounds, ATextRunningIntoTheImageEndIsMarked)
{
    Fixture fx;
    CVarnholdProject& p = fx.Project();
    fx.Put(TextImage::kRomSize - 3, {'A', 'B', 'C'});
    fx.Point(TextImage::kTable + 8, TextImage::kRomSize - 3);  // weapon 1
    fx.Point(TextImage::kTable + 10, TextImage::kRomSize - 1); // weapon 2: its last byte is 'C'
    std::vector<std::string> lines;
    const Entries list = Logged(lines, [&] { return Ingametext::LoadWeaponEntries(p, false); });
    EXPECT_THAT(Names(list), ElementsAre("<!error!>", "<!error!>", "BOW", "MACE", "CLUB"));
    EXPECT_THAT(lines, ElementsAre(HasSubstr("table 0x108, entry 0: the text at 0x7FD has no terminating 0 before the "
                                             "end of the ROM image"),
                                   HasSubstr("table 0x108, entry 1: the text at 0x7FF has no terminating 0")));
    // The last byte a 0: an empty text.
    fx.Put(TextImage::kRomSize - 1, {0});
    EXPECT_EQ(Ingametext::LoadWeaponEntry(p, 2, true), (Node{"02: ", 2}));
}

// The table starts at 0x7FC, so it has room for two slots, at 0x7FC and 0x7FE, and the third would
// lie at 0x800. Unlike a bad pointer, a slot past the end finishes the list, since each later slot
// would be outside too.
TEST(IngameTextBounds, APointerTablePastTheImageEndsTheListThere)
{
    Fixture fx;
    CVarnholdProject& p = fx.Project();
    fx.Point(TextImage::kRomSize - 4, 0x300 + 1); // slot holds a pointer to the empty text's successor "KEY"
    fx.Point(TextImage::kRomSize - 2, 0x300 + 1);
    fx.SetHex("MAGICTEXT_OFFSET", TextImage::kRomSize - 4);
    // A count just one too high and a wild one must give the same list and the same single log
    // line.
    for (long long count : {3LL, 2000000000LL}) {
        fx.SetDec("MAGIC_COUNT", count);
        std::vector<std::string> lines;
        const Entries list = Logged(lines, [&] { return Ingametext::LoadMagicEntries(p, true); });
        EXPECT_EQ(list, (Entries{{"00: KEY", 0}, {"01: KEY", 1}})) << count;
        EXPECT_THAT(lines, ElementsAre("ingame_text_functions(N): Ingametext::LoadTextEntries - ERROR! table 0x7FC, "
                                       "entry 2: the pointer at 0x800 lies outside the ROM image of 0x800 bytes; the "
                                       "list ends here"))
            << count;
    }
    // A single entry there is marked instead.
    std::vector<std::string> lines;
    EXPECT_EQ(Logged(lines, [&] { return Ingametext::LoadMagicEntry(p, 2, false); }), (Node{"<!error!>", 2}));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Logged(lines, [&] { return Ingametext::LoadMagicEntry(p, 1000000000, false); }),
              (Node{"<!error!>", 1000000000}));
}

// The image, not the count, sets the length: each slot takes two bytes, so it is the bytes from
// the table to the end divided by two.
TEST(IngameTextBounds, AHugeCountFromTheTableStartStopsAtTheImageEnd)
{
    Fixture fx;
    fx.SetDec("ENEMY_COUNT", 2000000000);
    std::vector<std::string> lines;
    const Entries list = Logged(lines, [&] { return Ingametext::LoadEnemyEntries(fx.Project(), false); });
    // Every slot up to the image's end gives an entry: 260 names, then whatever the bytes say.
    EXPECT_EQ(list.size(), static_cast<std::size_t>((TextImage::kRomSize - TextImage::kEnemyTable) / 2));
    EXPECT_EQ(list[259], (Node{"EN", 259}));
    ASSERT_FALSE(lines.empty());
    // Only the last line is fixed, because the bytes after the real table may give bad pointers
    // with lines of their own.
    EXPECT_THAT(lines.back(), HasSubstr("the list ends here"));
}

// Slots in front of the image are handled differently from those past its end: the list can still
// come back into the image, so they are marked and the list goes on.
TEST(IngameTextBounds, SlotsInFrontOfTheImageAreMarked)
{
    Fixture fx;
    CVarnholdProject& p = fx.Project();
    // Item 0 of a table at 0 reads the two bytes in front of the image.
    fx.SetHex("BASICTEXT_OFFSET", 0);
    std::vector<std::string> lines;
    // Number 0 is accepted, so the marker gets its prefix here, unlike for a number of -1.
    EXPECT_EQ(Logged(lines, [&] { return Ingametext::LoadItemEntry(p, 0, true); }), (Node{"00: <!error!>", 0}));
    EXPECT_THAT(lines, ElementsAre("ingame_text_functions(N): Ingametext::LoadOneBasedTextEntry - ERROR! table 0x0, "
                                   "entry -1: the pointer at -0x2 lies outside the ROM image of 0x800 bytes"));
    // A table starting in front of the image: those slots are marked, the list keeps its length.
    fx.SetHex("MAGICTEXT_OFFSET", -4);
    // The three slots lie at -4, -2 and 0, so only the last can be read.
    fx.SetDec("MAGIC_COUNT", 3);
    const Entries list = Logged(lines, [&] { return Ingametext::LoadMagicEntries(p, false); });
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Names(list)[0], "<!error!>");
    EXPECT_EQ(Names(list)[1], "<!error!>");
    EXPECT_EQ(lines.size(), 3u); // two slots in front, and the third slot's bytes 0xEE 0xEE point outside
    // Far in front of the image, with a wild count: the list ends at once.
    fx.SetHex("MAGICTEXT_OFFSET", -0x7FFFFFFF);
    // From -0x7FFFFFFF more than a billion slots would come before address 0. The list gives up
    // with one line instead of marking each of them.
    fx.SetDec("MAGIC_COUNT", 2000000000);
    EXPECT_TRUE(Logged(lines, [&] { return Ingametext::LoadMagicEntries(p, false); }).empty());
    EXPECT_EQ(lines.size(), 1u);
}

// Errors in the values file are not turned into markers; they leave the loader as
// std::invalid_argument.
TEST(IngameTextBounds, ValuesThatAreMissingOrMistypedThrowAsIniDoes)
{
    Fixture fx;
    fx.Remove("ITEM_COUNT");
    EXPECT_THROW(Ingametext::LoadItemEntries(fx.Project(), false), std::invalid_argument);
    // The text 5 would read as a number; it is the type name that is refused.
    fx.SetText("WEAPONTEXT_OFFSET", "int32", "5");
    try {
        Ingametext::LoadWeaponEntry(fx.Project(), 1, false);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Function 'Ini::`anonymous-namespace'::read_hex' cannot process key 'WEAPONTEXT_OFFSET' "
                               "with type 'int32'.");
    }
}

} // namespace
