// The templates the build installs beside the program: the values template against the fixture
// generator's values (which carry the game's names, values and types), the strings template
// against the default-labels writer, the palette and both text tables through the project's
// own readers.
#include "shell/ProjectCreator.h"

#include "core/ini_functions.h"
#include "core/type_support.h"
#include "labels/default_labels.h"
#include "platform/os/FileSystem.h"
#include "platform/os/IniFile.h"
#include "project/VarnholdProject.h"
#include "tests/project/generated_project.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Swaps the program's file name for the template's: the template is looked up in the folder that
// holds the running program.
std::string Template(const std::string& kind)
{
    return (fs::path(Os::ProgramPath()).parent_path() / ProjectCreator::GetTemplateFileName(kind)).string();
}

// Owns the folder the values file is generated in, so it has to outlive every read of that file.
struct GeneratedGame {
    TestSupport::ScratchFolder dir{"templates"};
    GeneratedGame() { Generated::Generate(dir.path()); }
};

// Both statics are made on the first call and kept, so the game is generated once however many
// tests ask. `gen` comes first because `path` is built from it.
const std::string& GameValues()
{
    static GeneratedGame gen;
    static const std::string path = gen.dir / "game.values";
    return path;
}

// The sections expected in the group "Ram Values". Being a set, it is compared without regard to
// their order in the template.
const std::set<std::string> kRam = {"unsram",      "items",      "gold",      "bridgescene", "ship_vis",
                                    "airship_vis", "bridge_vis", "canal_vis", "has_canoe"};
// Values whose text the template decides itself rather than takes from the game.
const std::set<std::string> kDecided = {
    "MGRANGEMAX_CUREP",          "RAM_NAMES",    "EDITOR_NAME_FILTER", "PREFIX_FILTER",
    "ROMINIT_VARNAMES_SECTIONS", "MAPOBJ_NAMES", "CANOE_NAMES"};

// A missing key reads as an empty string, so the checks for non-empty text also catch absent keys.
std::string Get(const IniFile& ini, const std::string& section, const char* key)
{
    return ini.Read(section, key, "");
}

// Works in one direction: each section of the game must be in the template, while a section found
// only in the template is not reported here.
TEST(Templates, TheValuesTemplateCarriesEveryValueOfTheGame)
{
    const IniFile game = IniFile::Load(GameValues());
    const IniFile values = IniFile::Load(Template("values"));
    // With no sections the loop would check nothing and the test would pass, so an empty game file
    // stops it.
    ASSERT_FALSE(game.SectionNames().empty());
    for (const std::string& name : game.SectionNames()) {
        SCOPED_TRACE(name);
        // ASSERT ends the test at the first missing section, whose keys would all read as empty.
        ASSERT_TRUE(values.HasSectionHeader(name));
        EXPECT_FALSE(Get(values, name, "desc").empty());
        EXPECT_FALSE(Get(values, name, "group").empty());
        // These sections still need a description and a group; just their value and type are left
        // out of the comparison.
        if (kDecided.count(name))
            continue;
        EXPECT_EQ(Get(values, name, "value"), Get(game, name, "value"));
        EXPECT_EQ(Get(values, name, "type"), Get(game, name, "type"));
    }
}

TEST(Templates, TheUnknownValuesFollowTheirRules)
{
    const std::string file = Template("values");
    const IniFile values = IniFile::Load(file);
    EXPECT_EQ(Get(values, "HPMAX_OFFSET", "type"), "bword");
    EXPECT_EQ(Ini::ReadHex(file, "HPMAX_OFFSET"), 0x2D9B6);
    EXPECT_EQ(Ini::ReadHex(file, "MGRANGEMAX_CUREP"), -1);

    EXPECT_TRUE(Ini::IsRefOnly(file, "RESERVED_LISTS"));
    // The section has neither a "value" nor a "type" key, which is why the test that reads values
    // by type passes over it.
    EXPECT_EQ(Ini::GetSectionKeys(file, "RESERVED_LISTS"),
              (std::vector<std::string>{"refonly", "group", "desc", "RESERVED_VALUES"}));
    EXPECT_TRUE(Ini::IsRefOnly(file, "RESERVED_FILTERS"));
    EXPECT_TRUE(Ini::IsRefOnly(file, "RESERVED_VALUES"));
    // RESERVED_VALUES must name every section except the two reference lists, itself included. A
    // section added to the template therefore has to be added to this list as well. Order and
    // repeats do not matter, since both sides are compared as sets.
    const auto reserved = Types::mfcstrvec(Get(values, "RESERVED_VALUES", "value"));
    std::set<std::string> every;
    for (const std::string& name : values.SectionNames())
        if (name != "RESERVED_LISTS" && name != "RESERVED_FILTERS")
            every.insert(name);
    EXPECT_EQ(std::set<std::string>(reserved.begin(), reserved.end()), every);

    EXPECT_EQ(Types::mfcstrvec(Get(values, "RAM_NAMES", "value")),
              (std::vector<std::string>{"unsram", "items", "gold", "bridgescene", "ship_vis", "airship_vis",
                                        "bridge_vis", "canal_vis", "has_canoe"}));
    EXPECT_EQ(
        Types::mfcstrvec(Get(values, "EDITOR_NAME_FILTER", "value")),
        (std::vector<std::string>{"KEYITEM_NAMES", "CANOE_NAMES", "ORB_NAMES", "PROVISION_NAMES", "MAPOBJ_NAMES"}));
    EXPECT_EQ(Types::mfcstrvec(Get(values, "PREFIX_FILTER", "value")),
              (std::vector<std::string>{"OBJID_", "DLGID_", "BTL_", "WPNID_", "NORMTELE_", "NOUTTELE_", "MG_"}));
    EXPECT_EQ(Get(values, "ROMINIT_VARNAMES_SECTIONS", "type"), "str");
    // The type is "str", yet the text is read as a list, and each entry must be the name of a
    // section in the same file.
    for (const std::string& list : Types::mfcstrvec(Get(values, "ROMINIT_VARNAMES_SECTIONS", "value")))
        EXPECT_TRUE(values.HasSectionHeader(list)) << list;

    // The names the dialogue editor gives its orb, canoe and map-object operands.
    const auto orbs = Types::mfcstrvec(Get(values, "ORB_NAMES", "value"));
    EXPECT_EQ(orbs, (std::vector<std::string>{"orb_fire", "orb_water", "orb_air", "orb_earth"}));
    const auto objects = Types::mfcstrvec(Get(values, "MAPOBJ_NAMES", "value"));
    // Checks membership alone: MAPOBJ_NAMES may hold further names, in any order.
    for (const char* name : {"ship_vis", "airship_vis", "bridge_vis", "canal_vis", "has_canoe"})
        EXPECT_NE(std::find(objects.begin(), objects.end(), name), objects.end()) << name;
}

TEST(Templates, RamValuesHoldExactlyTheNineAddressesAndEveryValueReadsByItsType)
{
    const std::string file = Template("values");
    const IniFile values = IniFile::Load(file);
    std::set<std::string> ram;
    for (const std::string& name : values.SectionNames()) {
        SCOPED_TRACE(name);
        // Collected before the skip below, so the group of every section is counted, the reference
        // lists included.
        if (Get(values, name, "group") == "Ram Values")
            ram.insert(name);
        const std::string type = Get(values, name, "type");
        const std::string value = Get(values, name, "value");
        // RESERVED_LISTS has no type, so without this skip it would fall through to the last
        // branch and fail there.
        if (name == "RESERVED_LISTS" || name == "RESERVED_FILTERS")
            continue;
        // Each type is read with the reader that belongs to it, and the NO_THROW checks ask only
        // whether the text parses, not what it yields. A type that no branch knows must be "str",
        // so a misspelt type fails in the last branch.
        if (Types::signed_dec_set().count(type) || Types::unsigned_dec_set().count(type))
            EXPECT_NO_THROW(Ini::ReadDec(file, name));
        else if (Types::hex_set().count(type) || Types::raw_set().count(type))
            EXPECT_NO_THROW(Ini::ReadHex(file, name));
        else if (type == "rgb")
            EXPECT_NO_THROW(Ini::ReadRgb(file, name));
        else if (type == "addr")
            EXPECT_TRUE(Types::is_addr(value));
        else if (type == "byte[]")
            EXPECT_FALSE(Types::bytevec(value).empty());
        else if (type == "str[]")
            EXPECT_FALSE(Types::mfcstrvec(value).empty());
        else
            EXPECT_EQ(type, "str");
    }
    EXPECT_EQ(ram, kRam);
}

// The two texts must be equal, so a change to the labels writer's output needs the same change in
// the template.
TEST(Templates, TheStringsTemplateIsTheDefaultLabelsWritersOutput)
{
    TestSupport::ScratchFolder dir{"strings"};
    const std::string written = dir / "labels";
    ASSERT_TRUE(DefaultLabels::WriteDefaultLabels(written));
    EXPECT_EQ(TestSupport::ReadText(Template("strings")), TestSupport::ReadText(written));
}

TEST(Templates, ThePaletteHasItsBlacksGreysAndTwelveDistinctHues)
{
    const std::string pal = TestSupport::ReadText(Template("pal"));
    // 4 rows of 16 colours at 3 bytes each make 192. The size is asserted first because the lambda
    // below indexes without a check.
    ASSERT_EQ(pal.size(), 192u);
    // Row 1, column 12 gives (16 + 12) * 3 = 84, so its components are bytes 84 to 86. The casts
    // keep values above 127 from turning negative where char is signed.
    const auto colour = [&](int row, int column) {
        const std::size_t at = static_cast<std::size_t>(row * 16 + column) * 3;
        return std::array<unsigned char, 3>{static_cast<unsigned char>(pal[at]),
                                            static_cast<unsigned char>(pal[at + 1]),
                                            static_cast<unsigned char>(pal[at + 2])};
    };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(colour(row, 14), (std::array<unsigned char, 3>{0, 0, 0}));
        EXPECT_EQ(colour(row, 15), (std::array<unsigned char, 3>{0, 0, 0}));
        for (int column : {0, 13}) {
            // Equal red, green and blue make a grey of any brightness, black and white included.
            const auto c = colour(row, column);
            EXPECT_TRUE(c[0] == c[1] && c[1] == c[2]) << row << "," << column;
        }
    }
    // A set drops repeats, so twelve entries from twelve columns mean no two are alike. Only row 1
    // is examined.
    std::set<std::array<unsigned char, 3>> hues;
    for (int column = 1; column <= 12; ++column)
        hues.insert(colour(1, column));
    EXPECT_EQ(hues.size(), 12u);
}

TEST(Templates, BothTablesReadThroughTheProjectsLoader)
{
    std::array<std::string, 256> table;
    {
        std::ifstream file(Template("std.tbl"), std::ios::binary);
        CVarnholdProject::LoadTable(table, file);
    }
    EXPECT_EQ(table[0x8A], "A");
    EXPECT_EQ(table[0xBE], "'");
    EXPECT_EQ(table[0xC1], " ");
    EXPECT_EQ(table[0xFF], " ");
    EXPECT_EQ(table[0xC3], "..");
    EXPECT_EQ(table[0xD4], "<sword>");
    EXPECT_EQ(table[0xE1], "<potion>");
    // Code 0x1A has no text in this table, though it stands for "e " in the other one checked
    // below.
    EXPECT_EQ(table[0x1A], "");

    std::array<std::string, 256> dte;
    {
        std::ifstream file(Template("dte.tbl"), std::ios::binary);
        CVarnholdProject::LoadTable(dte, file);
    }
    // The expected text is two characters, a backslash and an n, not a line break.
    EXPECT_EQ(dte[0x05], "\\n");
    EXPECT_EQ(dte[0x1A], "e ");
    EXPECT_EQ(dte[0x1B], " t");
    EXPECT_EQ(dte[0x69], "....");
    // All 80 codes from 0x1A to 0x69 expand to two characters, apart from the last, which gives
    // four dots.
    for (int code = 0x1A; code <= 0x69; ++code)
        EXPECT_EQ(dte[static_cast<std::size_t>(code)].size(), code == 0x69 ? 4u : 2u) << code;
    // The upper half, 128 codes, must be the same in both tables, so an edit to one has to be
    // repeated in the other.
    for (int code = 0x80; code <= 0xFF; ++code)
        EXPECT_EQ(dte[static_cast<std::size_t>(code)], table[static_cast<std::size_t>(code)]) << code;
}

TEST(Templates, TheDialogueAndEditorSettingsTemplatesHoldWhatTheirReadersAsk)
{
    const std::string dialogue = Template("dialogue");
    EXPECT_EQ(Ini::ReadString(dialogue, "Label_TalkJumpTable", "value", ""), "lut_MapObjTalkJumpTbl");
    EXPECT_TRUE(IniFile::Load(dialogue).HasSectionHeader("Label_EndParsingMarker"));
    EXPECT_TRUE(IniFile::Load(dialogue).HasSectionHeader("VALUETYPES"));
    const std::string settings = Template("editorsettings");
    // Compared as a vector, so the order of the sections in the file counts too.
    EXPECT_EQ(Ini::GetSectionNames(settings),
              (std::vector<std::string>{"BATTLE", "Classes", "ENEMIES", "MAGIC", "TEXT", "DIALOGUE"}));
    EXPECT_EQ(Ini::ReadString(settings, "ENEMIES", "Byte $0E Name", ""), "Attack Elm");
    EXPECT_EQ(Ini::ReadString(settings, "DIALOGUE", "ShortTextLength", ""), "50");
}

} // namespace
