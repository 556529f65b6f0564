// The default labels of a new project: the tables, the file they make, and that file read back
// through the label groups with the counts of a generated values file.
#include "labels/default_labels.h"
#include "labels/editor_label_functions.h"

#include "core/ini_functions.h"
#include "core/string_functions.h"
#include "generated_rom.h"
#include "label_project.h"
#include "project/project_file_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

using namespace LabelTest;

namespace {

// Compares the text of the name and returns the list's own element, not a copy. An unknown name
// throws, so a misspelled group in a test row fails instead of being checked against another
// group.
const DefaultLabels::Group& GroupNamed(const std::string& name)
{
    for (const auto& g : DefaultLabels::Groups())
        if (g.name == name)
            return g;
    throw std::logic_error("no default group " + name);
}

// Checked by position, because the written file has to show its sections in the order of Groups().
// Adding, removing or moving a default group needs the same change in this table.
TEST(DefaultLabels, GroupsInTheirWritingOrderWithTheirCountsAndPrefixes)
{
    struct Row {
        const char* name;
        int count;
        const char* prefix;
    };
    const std::vector<Row> expected{{"WEPMAGLABELS", 28, ""},        {"AILABELS", 44, ""},
                                    {"SHOPLABELS", 70, ""},          {"PATTERNTABLELABELS", 16, ""},
                                    {"BACKDROPLABELS", 16, ""},      {"ONTELEPORTLABELS", 32, "Enter"},
                                    {"NNTELEPORTLABELS", 64, ""},    {"NOTELEPORTLABELS", 16, "Exit"},
                                    {"TREASURELABELS", 256, ""},     {"STDMAPLABELS", 61, ""},
                                    {"TILESETLABELS", 8, ""},        {"SPRITELABELS", 208, ""},
                                    {"SPRITEGRAPHICLABELS", 30, ""}, {"BATTLELABELS", 128, "Battle"},
                                    {"DIALOGUELABELS", 256, "Text"}, {"SPECIALTILELABELS", 13, ""},
                                    {"MISCCOORDLABELS", 5, ""},      {"AILEFFECTLABELS", 8, ""},
                                    {"ELEMENTLABELS", 8, ""},        {"ENEMYCATEGORYLABELS", 8, ""}};
    const auto& groups = DefaultLabels::Groups();
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        // The names are C strings, so EXPECT_EQ would compare addresses instead of text.
        EXPECT_STREQ(groups[i].name, expected[i].name);
        EXPECT_EQ(groups[i].count, expected[i].count);
        EXPECT_STREQ(groups[i].prefix, expected[i].prefix);
        // Two groups are numbered: their labels are made from prefix and number, so no table size
        // is held against the count. In each other group the table needs exactly one text per
        // counted label.
        const bool numbered =
            std::string(expected[i].name) == "BATTLELABELS" || std::string(expected[i].name) == "DIALOGUELABELS";
        EXPECT_EQ(groups[i].Numbered(), numbered);
        if (!numbered) {
            EXPECT_EQ(static_cast<int>(groups[i].table.size()), expected[i].count);
        }
    }
}

// Many rows take the first or last index of a group, where a missing or doubled table line would
// show. Labels come about in three ways: straight from the table, as Caravan; with the prefix put
// in front, as Enter: Cardia - 1; or from the prefix and a two-digit hex number, as Text: FF for
// 255.
TEST(DefaultLabels, TableEntries)
{
    struct Row {
        const char* group;
        int index;
        const char* text;
    };
    for (const Row& r : {Row{"WEPMAGLABELS", 27, "Sparkling Hand-2"},
                         Row{"AILABELS", 43, "Astos"},
                         Row{"SHOPLABELS", 69, "Caravan"},
                         Row{"PATTERNTABLELABELS", 15, " ---- Chaos ----"},
                         Row{"BACKDROPLABELS", 15, "Waterfall"},
                         Row{"ONTELEPORTLABELS", 0, "Enter: Cardia - 1"},
                         Row{"ONTELEPORTLABELS", 30, "Enter: Not Used"},
                         Row{"ONTELEPORTLABELS", 31, "Enter: Not Used"},
                         Row{"NNTELEPORTLABELS", 1, "Time Warp"},
                         Row{"NNTELEPORTLABELS", 63, "Rescue Princess"},
                         Row{"NOTELEPORTLABELS", 9, "Exit: Not used"},
                         Row{"TREASURELABELS", 0, "Unused"},
                         Row{"TREASURELABELS", 255, "Unused"},
                         Row{"TREASURELABELS", 248, "ToF Revisited 1"},
                         Row{"STDMAPLABELS", 60, "Titan's Tunnel"},
                         Row{"TILESETLABELS", 7, "ToF"},
                         Row{"SPRITELABELS", 0, "No Sprite"},
                         Row{"SPRITELABELS", 15, "Unknown"},
                         Row{"SPRITELABELS", 207, "Robot 4"},
                         Row{"SPRITEGRAPHICLABELS", 29, "Vampire"},
                         Row{"BATTLELABELS", 0, "Battle: 00"},
                         Row{"BATTLELABELS", 127, "Battle: 7F"},
                         Row{"DIALOGUELABELS", 255, "Text: FF"},
                         Row{"SPECIALTILELABELS", 12, "Misc - Use Rod"},
                         Row{"MISCCOORDLABELS", 4, "Canal"},
                         Row{"AILEFFECTLABELS", 7, "Conf"},
                         Row{"ELEMENTLABELS", 1, "Poi/Stone"},
                         Row{"ENEMYCATEGORYLABELS", 7, "Regenerative"}}) {
        SCOPED_TRACE(std::string(r.group) + " " + std::to_string(r.index));
        EXPECT_EQ(DefaultLabels::LabelText(GroupNamed(r.group), r.index), r.text);
    }
}

// What one Ini::WriteLabels or Ini::WriteNumberedLabels per group writes.
void WriteGroupByGroup(const std::string& file)
{
    // The reference for the single rewrite: each group is a separate write to the same file. A
    // failed assertion leaves only this function, and the caller still goes on to compare the
    // files.
    for (const auto& g : DefaultLabels::Groups()) {
        if (g.Numbered()) {
            ASSERT_TRUE(Ini::WriteNumberedLabels(file, g.name, g.count, g.prefix));
        } else {
            std::vector<std::string> names(g.table.begin(), g.table.end());
            ASSERT_TRUE(Ini::WriteLabels(file, g.name, names, g.count, g.prefix));
        }
    }
}

// Two files with the same starting content take the two routes and must end up equal as a whole.
// That covers what reading single keys would miss, such as the order of lines, the line ends and
// the fate of earlier lines.
TEST(DefaultLabels, OneRewriteGivesTheBytesOfOneWritePerGroup)
{
    TestSupport::ScratchFolder dir("defaults");
    struct Row {
        const char* name;
        std::string before;
    };
    // The middle row has a foreign section, a default key that already holds another text, and key
    // 99, which lies past the 70 shop labels. The last row has bare LF line ends.
    for (const Row& row :
         {Row{"NewFile", ""},
          Row{"FileWithLines", "; labels\r\n[OTHER]\r\nkeep=1\r\n[SHOPLABELS]\r\n0=Old\r\n99=Mine\r\n"},
          Row{"LfFile", "[AILABELS]\n3=Mine\n"}}) {
        SCOPED_TRACE(row.name);
        const std::string one = dir / (std::string(row.name) + ".one");
        const std::string each = dir / (std::string(row.name) + ".each");
        // An empty text stands for no file at all, so both routes also have to create it.
        if (!row.before.empty()) {
            TestSupport::WriteText(one, row.before);
            TestSupport::WriteText(each, row.before);
        }
        ASSERT_TRUE(DefaultLabels::WriteDefaultLabels(one));
        WriteGroupByGroup(each);
        EXPECT_EQ(TestSupport::ReadText(one), TestSupport::ReadText(each));
    }
}

// Reads the new file back section by section. Keys are plain decimal numbers from 0, so the 70
// shop labels end with key 69.
TEST(DefaultLabels, TheWrittenFile)
{
    TestSupport::ScratchFolder dir("defaults");
    const std::string file = dir / "Hack.strings";
    ASSERT_TRUE(DefaultLabels::WriteDefaultLabels(file));

    std::vector<std::string> names;
    for (const auto& g : DefaultLabels::Groups()) {
        names.push_back(g.name);
        const auto keys = Ini::GetSectionKeys(file, g.name);
        // Stops here on a wrong count, since front and back of an empty list would be undefined.
        ASSERT_EQ(static_cast<int>(keys.size()), g.count) << g.name;
        EXPECT_EQ(keys.front(), "0");
        EXPECT_EQ(keys.back(), std::to_string(g.count - 1));
    }
    // An exact match of the whole list: sections in the order of the groups, and no further ones.
    EXPECT_EQ(Ini::GetSectionNames(file), names);
    // The question mark is the fallback for a missing key and equals none of the expected texts,
    // so an absent line cannot pass.
    EXPECT_EQ(Ini::ReadString(file, "ONTELEPORTLABELS", "0", "?"), "Enter: Cardia - 1");
    EXPECT_EQ(Ini::ReadString(file, "NOTELEPORTLABELS", "9", "?"), "Exit: Not used");
    EXPECT_EQ(Ini::ReadString(file, "NNTELEPORTLABELS", "1", "?"), "Time Warp");
    EXPECT_EQ(Ini::ReadString(file, "BATTLELABELS", "127", "?"), "Battle: 7F");
    EXPECT_EQ(Ini::ReadString(file, "DIALOGUELABELS", "255", "?"), "Text: FF");
    EXPECT_EQ(Ini::ReadString(file, "TREASURELABELS", "255", "?"), "Unused");
    EXPECT_EQ(Ini::ReadString(file, "SPRITELABELS", "31", "?"), "Unknown");
    // The line keeps the blank; a read trims it.
    const std::string text = TestSupport::ReadText(file);
    // The line ends on both sides make this a match of the full line, which also pins CRLF as the
    // line end of a new file.
    EXPECT_NE(text.find("\r\n15= ---- Chaos ----\r\n"), std::string::npos);
    EXPECT_EQ(Ini::ReadString(file, "PATTERNTABLELABELS", "15", "?"), "---- Chaos ----");
    EXPECT_FALSE(Ini::SectionExists(file, "OOBMAGICLABELS"));
}

// The refusal has to come before the file is touched: the call returns false, says so on standard
// error, and leaves the earlier text as it was.
TEST(DefaultLabels, AReadOnlyFileIsRefusedAndLeftAlone)
{
    TestSupport::ScratchFolder dir("defaults");
    const std::string file = dir / "Hack.strings";
    TestSupport::WriteText(file, "[SHOPLABELS]\r\n0=Mine\r\n");
    ::chmod(file.c_str(), 0444);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DefaultLabels::WriteDefaultLabels(file));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadText(file), "[SHOPLABELS]\r\n0=Mine\r\n");
}

using ListLoader = std::function<Editorlabels::Entries(CVarnholdProject&)>;

// Gives the loaders one common signature. The lambdas fix a further bool argument to false; for
// dialogue labels that means names without the number in front. A default group with no entry here
// makes at() throw in the test below.
const std::map<std::string, ListLoader>& Loaders()
{
    using namespace Editorlabels;
    static const std::map<std::string, ListLoader> loaders{
        {"WEPMAGLABELS", LoadWepMagLabels},
        {"AILABELS", LoadAILabels},
        {"SHOPLABELS", LoadShopLabels},
        {"PATTERNTABLELABELS", LoadPatternTableLabels},
        {"BACKDROPLABELS", LoadBackdropLabels},
        {"ONTELEPORTLABELS", LoadONTeleportLabels},
        {"NNTELEPORTLABELS", [](CVarnholdProject& p) { return LoadNNTeleportLabels(p, false); }},
        {"NOTELEPORTLABELS", [](CVarnholdProject& p) { return LoadNOTeleportLabels(p, false); }},
        {"TREASURELABELS", LoadTreasureLabels},
        {"STDMAPLABELS", LoadStdMapLabels},
        {"TILESETLABELS", LoadTilesetLabels},
        {"SPRITELABELS", [](CVarnholdProject& p) { return LoadSpriteLabels(p, false); }},
        {"SPRITEGRAPHICLABELS", LoadSpriteGraphicLabels},
        {"BATTLELABELS", LoadBattleLabels},
        {"DIALOGUELABELS", [](CVarnholdProject& p) { return LoadDialogueLabels(p, false); }},
        {"SPECIALTILELABELS", LoadSpecialTileLabels},
        {"MISCCOORDLABELS", LoadMiscCoordLabels},
        {"AILEFFECTLABELS", LoadAilEffectLabels},
        {"ELEMENTLABELS", LoadElementLabels},
        {"ENEMYCATEGORYLABELS", LoadEnemyCategoryLabels},
    };
    return loaders;
}

// The length of each list comes from the values file, not from the label file: the STRINGCOUNTS
// section of the project file maps a group to the name of a value, and that value holds the count.
TEST(DefaultLabels, EveryGroupLoadsWithTheCountsOfAGeneratedValuesFile)
{
    LabelProject lp("", "", "");
    GeneratedRom::Generate(lp.dir.path());
    lp.project.ValuesPath = lp.dir / "game.values";
    ASSERT_TRUE(WriteStringCounts(lp.project.ProjectPath));
    ASSERT_TRUE(DefaultLabels::WriteDefaultLabels(lp.project.StringsPath));

    for (const auto& g : DefaultLabels::Groups()) {
        SCOPED_TRACE(g.name);
        const auto list = Loaders().at(g.name)(lp.project);
        const std::string countName = Ini::ReadString(lp.project.ProjectPath, "STRINGCOUNTS", g.name, "");
        ASSERT_EQ(static_cast<int>(list.size()), Ini::ReadDec(lp.project.ValuesPath, countName));
        for (int i : {0, static_cast<int>(list.size()) - 1}) {
            // Past the default labels there is nothing to load, so a list longer than its group
            // must end in an empty name. With 8 labels and a count of 10, for example, entry 9 is
            // expected to be empty.
            const std::string expected = i < g.count ? DefaultLabels::LabelText(g, i) : std::string();
            // Reads trim the label's outer blanks.
            EXPECT_EQ(list[static_cast<std::size_t>(i)].name, Strings::Trim(expected));
            EXPECT_EQ(list[static_cast<std::size_t>(i)].value, i);
        }
    }
}

} // namespace
