// Out-of-battle spells: named through OOBMAGIC_SYMNAMES, resolved as values in a ROM project and
// through the symbol map in an assembly project.
#include "labels/ingame_text_functions.h"

#include "text_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Ingametext::Entries;
using ::testing::ElementsAre;
using TextImage::Fixture;
using TextImage::Lines;

namespace {

using Node = datanode<int>;

// Log lines are compared whole, so these prefixes must match the reporting function's name letter
// for letter, including the different capitals in the two names. They also show which of the two
// loaders raised the error.
constexpr char kAsmList[] = "ingame_text_functions(N): "
                            "Ingametext::`anonymous-namespace'::LoadOutofBattleMagicAssemblyEntries - ERROR! ";
constexpr char kSingle[] = "ingame_text_functions(N): Ingametext::LoadOutOfBattleMagicEntry - ERROR! ";

// Three spells: MG_A's byte names magic entry 1 ("AXE"), MG_B is no ROM index, MG_C's byte
// lies below MG_START.
struct Spells : Fixture {
    // In a ROM project a symbol holds the address of a spell byte. MG_A's byte at 0x7F0 is 0x11,
    // and less MG_START (0x10) that gives magic entry 1. MG_C's byte at 0x7F1 is 0x05, below 0x10,
    // so its entry is marked as an error.
    Spells()
    {
        SetText("MG_START", "hex8", "0x10");
        SetText("OOBMAGIC_SYMNAMES", "str[]", "str[]{ MG_A MG_B MG_C }");
        SetDec("OOBMAGIC_COUNT", 3);
        SetHex("MG_A", 0x7F0);
        // With no usable address, the entry shows the symbol's own name and takes its list
        // position plus MG_START as its value: 1 + 0x10 = 0x11.
        SetHex("MG_B", -1);
        SetHex("MG_C", 0x7F1);
        Put(0x7F0, {0x11, 0x05});
    }
    // In an assembly project the symbol's value is the spell number itself and no ROM byte is
    // read. The map is replaced as a whole, so a test that alters it must do so after this call.
    void MakeAssembly()
    {
        Project().ProjectTypeId = ProjectType::Asm;
        Project().VariablesAndConstants = {{"MG_START", 0x10}, {"MG_A", 0x12}, {"MG_C", 0x0F}};
    }
};

// Returns what fn returns and hands the log lines back through the first argument, so a test can
// check both from one call. fn must return a value.
template <class Fn>
auto Logged(std::vector<std::string>& lines, Fn fn)
{
    ::testing::internal::CaptureStderr();
    auto result = fn();
    lines = Lines(::testing::internal::GetCapturedStderr());
    return result;
}

TEST(OutOfBattleMagic, RomRoadResolvesEachNameAsTheIndexOfItsSpellByte)
{
    Spells fx;
    const CVarnholdProject& p = fx.Project();
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntries(p, false),
              (Entries{{"AXE", 0x7F0}, {"MG_B", 1 + 0x10}, {"<!error!>", 0x7F1}}));
    // The prefix is the magic entry's; a name or a marked entry is never prefixed.
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntries(p, true),
              (Entries{{"01: AXE", 0x7F0}, {"MG_B", 1 + 0x10}, {"<!error!>", 0x7F1}}));
    // The single-entry loader must agree with the list at the same position, in both the name and
    // the value.
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntry(p, 0, true), (Node{"01: AXE", 0x7F0}));
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntry(p, 1, true), (Node{"MG_B", 0x11}));
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntry(p, 2, false), (Node{"<!error!>", 0x7F1}));
}

TEST(OutOfBattleMagic, RomRoadMarksASpellByteOutsideTheImage)
{
    Spells fx;
    // The image's size is the first address past its end, the smallest one that must be refused.
    fx.SetHex("MG_A", TextImage::kRomSize);
    std::vector<std::string> lines;
    const Entries list = Logged(lines, [&] { return Ingametext::LoadOutOfBattleMagicEntries(fx.Project(), false); });
    EXPECT_EQ(list[0], (Node{"<!error!>", TextImage::kRomSize}));
    // A single line is expected although MG_C is in the list too: a byte below MG_START marks the
    // entry without logging.
    EXPECT_THAT(lines, ElementsAre("ingame_text_functions(N): Ingametext::LoadOutofBattleMagicRomEntry - ERROR! MG_A: "
                                   "the spell byte at 0x800 lies outside the ROM image of 0x800 bytes"));
}

TEST(OutOfBattleMagic, AssemblyRoadResolvesNamesThroughTheSymbolMap)
{
    Spells fx;
    // Switches the project before the loaders run; p refers to that same project.
    fx.MakeAssembly();
    const CVarnholdProject& p = fx.Project();
    // MG_A is spell 0x12 (magic entry 2), MG_B is no symbol, MG_C lies below MG_START.
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntries(p, true),
              (Entries{{"02: BOW", 0x12}, {"MG_B", 1 + 0x10}, {"<!error!>", 0x0F}}));
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntry(p, 0, false), (Node{"BOW", 0x12}));
    EXPECT_EQ(Ingametext::LoadOutOfBattleMagicEntry(p, 1, false), (Node{"MG_B", 0x11}));
}

TEST(OutOfBattleMagic, AssemblyRoadRefusesWhatItCannotResolve)
{
    struct Row {
        const char* name;
        // Applied after MakeAssembly, which would otherwise put an erased MG_START back.
        std::function<void(Spells&)> change;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"no MG_START", [](Spells& s) { s.Project().VariablesAndConstants.erase("MG_START"); },
         std::string(kAsmList) + "could not find MG_START, unable to resolve OOBMAGIC entries"},
        {"count above the names", [](Spells& s) { s.SetDec("OOBMAGIC_COUNT", 4); },
         std::string(kAsmList) + "OOBMAGIC count doesn't match the number of OOBMAGIC names"},
        {"no names and a count of 0",
         [](Spells& s) {
             // A missing name list does not count as zero names here: even with a count of 0 the
             // loader reports a mismatch.
             s.Remove("OOBMAGIC_SYMNAMES");
             s.SetDec("OOBMAGIC_COUNT", 0);
         },
         std::string(kAsmList) + "OOBMAGIC count doesn't match the number of OOBMAGIC names"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Spells fx;
        fx.MakeAssembly();
        r.change(fx);
        std::vector<std::string> lines;
        // These errors concern the list as a whole, so nothing is returned, not even the names
        // that could have been resolved.
        EXPECT_TRUE(
            Logged(lines, [&] { return Ingametext::LoadOutOfBattleMagicEntries(fx.Project(), false); }).empty());
        EXPECT_THAT(lines, ElementsAre(r.line));
    }
}

TEST(OutOfBattleMagic, SingleEntriesOutsideTheListLogAndGiveNothing)
{
    struct Row {
        const char* name;
        int index;
        std::function<void(Spells&)> change;
        std::string line;
    };
    // The rows follow the order of the checks. Index 3 with a count of 3 fails against the count;
    // with the count raised to 4 it passes that check and fails against the three names. The last
    // row uses the valid index 0 so that the project type is what stops it.
    const std::vector<Row> rows = {
        {"past the count", 3, [](Spells&) {}, std::string(kSingle) + "index 3 is out of OOBMAGIC range (3)"},
        {"past the names", 3, [](Spells& s) { s.SetDec("OOBMAGIC_COUNT", 4); },
         std::string(kSingle) + "index 3 is out of symnames range (3)"},
        // In front of the names.
        {"negative", -1, [](Spells&) {}, std::string(kSingle) + "index -1 is out of OOBMAGIC range (3)"},
        {"unknown project type", 0, [](Spells& s) { s.Project().ProjectTypeId = ProjectType::NoType; },
         std::string(kSingle) + "unknown project type, can't return OOBMAGIC entry name"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Spells fx;
        r.change(fx);
        std::vector<std::string> lines;
        // An empty name with the value -1 stands for no entry, which differs from the "<!error!>"
        // name given to a spell that exists but can't be resolved.
        EXPECT_EQ(Logged(lines, [&] { return Ingametext::LoadOutOfBattleMagicEntry(fx.Project(), r.index, true); }),
                  (Node{"", -1}));
        EXPECT_THAT(lines, ElementsAre(r.line));
    }
}

TEST(OutOfBattleMagic, AnotherKindOfProjectHasNoList)
{
    Spells fx;
    fx.Project().ProjectTypeId = ProjectType::Unset;
    std::vector<std::string> lines;
    EXPECT_TRUE(Logged(lines, [&] { return Ingametext::LoadOutOfBattleMagicEntries(fx.Project(), true); }).empty());
    // The list loader stays silent for this project type, while the single-entry loader logs an
    // error for an unknown one.
    EXPECT_TRUE(lines.empty());
}

} // namespace
