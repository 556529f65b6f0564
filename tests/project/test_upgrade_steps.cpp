// Each step on an old project at the step's source version.
#include "upgrade_fixture.h"

#include "core/ini_functions.h"
#include "project/editor_section_name.h"
#include "project/upgrade_to_v3.h"
#include "project/upgrade_to_v7.h"
#include "project/upgrade_to_v971.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TestFolder::exists;
using TestFolder::read_text;
using TestFolder::write_text;

// An absent key reads as "<missing>" and an empty one as "". Step 5 depends on the difference: an
// empty entry stays where it is and must not turn up in the new section.
std::string get(const std::string& file, const std::string& section, const std::string& key)
{
    return Ini::ReadString(file, section, key, "<missing>");
}

class Steps : public UpgradeFixture::Test {
protected:
    // Calls the step straight on the project folder, with no working copy, no version check and no
    // new version recorded afterwards. A test can therefore run the same step again on the same
    // files, and changes made before a failure stay visible.
    pair_result<std::string> run(UpgradeStepFunc step, int from, int to)
    {
        return step(from, to, project_folder(), project_file());
    }
    std::string P() const { return project_file(); }
    // These paths are built from the fixture's file names and not read from the project file, so
    // they still hold after a test has removed a file or a key.
    std::string values() const { return in_project("Quest.values"); }
    std::string revert() const { return in_project("Quest.revert.values"); }
    std::string strings() const { return in_project("Quest.strings"); }
    std::string editors() const { return in_project("Quest.editorsettings"); }
};

TEST(LegacyArrays, ConvertToTaggedText)
{
    struct Case {
        std::string old;
        bool ok;
        // For refused text this is the input itself: the converter hands it back unchanged
        // together with false.
        std::string converted;
    };
    // The first word settles the element type: lower-case true or false gives bool, a number in
    // plain, 0x, $ or negative form gives byte, and other words give str. That is why "{True x}"
    // becomes a str list. Refused are empty text, text without both braces and text that already
    // carries a tag.
    const std::vector<Case> cases = {
        {"{1 2 3}", true, "byte[]{ 1 2 3 }"},
        {"{ true false }", true, "bool[]{ true false }"},
        {"{a b}", true, "str[]{ a b }"},
        {"{0x1 0x2}", true, "byte[]{ 0x1 0x2 }"},
        {"{$1 $2}", true, "byte[]{ $1 $2 }"},
        {"{-1 2}", true, "byte[]{ -1 2 }"},
        {"{True x}", true, "str[]{ True x }"},
        {"{ 5 }", true, "byte[]{ 5  }"},
        // The first word stops at the closing brace, and an empty list is an empty list.
        {"{5}", true, "byte[]{ 5  }"},
        {"{}", true, "str[]{ }"},
        {"{ }", true, "str[]{ }"},
        {"", false, ""},
        {"x", false, "x"},
        {"{", false, "{"},
        {"byte[]{ 1 }", false, "byte[]{ 1 }"},
    };
    for (const auto& c : cases) {
        auto r = ConvertLegacyArrayText(c.old);
        EXPECT_EQ(r.first, c.ok) << c.old;
        EXPECT_EQ(r.second, c.converted) << c.old;
    }
}

TEST_F(Steps, V1BareNamesTaggedArraysAndARevertFile)
{
    // Version -1 is the oldest layout, with untagged arrays and no revertvals entry under FILES,
    // which is what this step has to supply.
    UpgradeFixture::write_old_project(project_folder(), -1);
    auto r = run(UpgradeToV1, -1, 1);
    ASSERT_TRUE(r.first) << r.second;

    EXPECT_EQ(get(P(), "FILES", "values"), "Quest.values");
    EXPECT_EQ(get(P(), "FILES", "strings"), "Quest.strings");
    EXPECT_EQ(get(P(), "PROJECT", "revert"), "Quest.rom.clean");
    EXPECT_EQ(get(P(), "PROJECT", "workrom"), "Quest.rom.work");
    // A place outside the project keeps its folder.
    EXPECT_EQ(get(P(), "FILES", "addlmodpath"), "/opt/mods");

    const std::string dte = get(P(), "SETTINGS", "TextViewInDTE");
    // 26 characters: 8 for the tag and brace, 16 for "false true false", then a space and the
    // first letter of the fourth entry, which shows that the list goes on.
    EXPECT_EQ(dte.substr(0, 26), "bool[]{ false true false f");
    // The last 8 characters are a space, "false", a space and the brace, so the closing of a long
    // list is checked without writing it all out. The subtraction needs a text of at least 8
    // characters: on a shorter one it wraps and substr throws.
    EXPECT_EQ(dte.substr(dte.size() - 8), " false }");
    // The two-digit entries keep their leading zeros; the step adds the tag and does not reformat
    // the numbers.
    EXPECT_EQ(get(P(), "SETTINGS", "TintTiles").substr(0, 20), "byte[]{ 00 01 02 03 ");
    const std::string tools = get(P(), "SETTINGS", "SmartTools");
    EXPECT_EQ(tools.substr(0, 14), "byte[]{ 03 04 ");
    EXPECT_EQ(tools.substr(tools.size() - 5), " AD }");

    // The name of the revert file belongs under FILES after this step, and the check below makes
    // sure that no second entry remains under PROJECT.
    EXPECT_EQ(get(P(), "FILES", "revertvals"), "Quest.revert.values");
    EXPECT_EQ(get(P(), "PROJECT", "revertvals"), "<missing>");
    // Both files must hold the converted arrays. If only the values file were converted, going
    // back to the revert values would bring the untagged text back.
    for (const auto& file : {values(), revert()}) {
        EXPECT_EQ(get(file, "ARRAY_A", "value"), "byte[]{ 1 2 3 }") << file;
        EXPECT_EQ(get(file, "ARRAY_A", "type"), "byte[]") << file;
        EXPECT_EQ(get(file, "NAMES", "type"), "str[]") << file;
        EXPECT_EQ(get(file, "ROM_SIZE", "value"), "0x40010") << file;
    }
}

TEST_F(Steps, V1KeepsARevertFileThatFilesAlreadyNames)
{
    UpgradeFixture::write_old_project(project_folder(), -1);
    Ini::WriteString(P(), "FILES", "revertvals", "Original.values");
    // The size 0x1 differs from the project's 0x40010, so overwriting this file with a copy of the
    // values file would show at once.
    write_text(in_project("Original.values"), "[ROM_SIZE]\r\nvalue=0x1\r\ntype=hex32\r\n");
    auto r = run(UpgradeToV1, -1, 1);
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(get(P(), "FILES", "revertvals"), "Original.values");
    EXPECT_EQ(get(in_project("Original.values"), "ROM_SIZE", "value"), "0x1");
}

TEST_F(Steps, V1KeepsTheRevertFileThatProjectNames)
{
    UpgradeFixture::write_old_project(project_folder(), -1);
    // A Windows path has to be cut at its backslashes even where the host separates folders with a
    // slash. Here "C:\\Old\\Quest\\First.values" becomes First.values, and the entry moves from
    // PROJECT to FILES.
    Ini::WriteString(P(), "PROJECT", "revertvals", "C:\\Old\\Quest\\First.values");
    // Again a size of its own, 0x2, to prove that the existing file is kept.
    write_text(in_project("First.values"), "[ROM_SIZE]\r\nvalue=0x2\r\ntype=hex32\r\n");
    auto r = run(UpgradeToV1, -1, 1);
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(get(P(), "FILES", "revertvals"), "First.values");
    EXPECT_EQ(get(P(), "PROJECT", "revertvals"), "<missing>");
    EXPECT_EQ(get(in_project("First.values"), "ROM_SIZE", "value"), "0x2");
}

TEST_F(Steps, V1CountsSettingsThatDoNotConvert)
{
    UpgradeFixture::write_old_project(project_folder(), -1);
    Ini::WriteString(P(), "SETTINGS", "TintTiles", "{");
    // The converter returns false for tagged text as well, so the step has to tell "already done"
    // from "cannot be converted".
    Ini::WriteString(P(), "SETTINGS", "SmartTools", "byte[]{ 01 }"); // already tagged: left alone
    auto r = run(UpgradeToV1, -1, 1);
    EXPECT_FALSE(r.first);
    // Of the three array settings only TintTiles fails, which gives 1 out of 3. The message begins
    // with the text that did not convert, here the single brace.
    EXPECT_EQ(r.second, "{\n1 out of 3 keys failed to upgrade\n");
}

TEST_F(Steps, V1NeedsTheValuesFile)
{
    UpgradeFixture::write_old_project(project_folder(), -1);
    std::filesystem::remove(values());
    auto r = run(UpgradeToV1, -1, 1);
    EXPECT_FALSE(r.first);
    // The message names the key in the project file and not the path, so this expectation does not
    // depend on where the test folder lies.
    EXPECT_EQ(r.second, "Values file for key 'values' couldn't be upgraded because it can't be found");
}

TEST_F(Steps, V2WritesTheStringCounts)
{
    UpgradeFixture::write_old_project(project_folder(), 1);
    ASSERT_TRUE(run(UpgradeToV2, 1, 2).first);
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "SHOPLABELS"), "SHOP_COUNT");
    // The backdrop count is what this step writes for the pattern tables; step 5 replaces it with
    // BATTLEPATTERNTABLE_COUNT. Changing it here would alter the input that step 5 is meant to
    // mend.
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEBACKDROP_COUNT");
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "OOBMAGICLABELS"), "OOBMAGIC_COUNT");
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "EXTRA"), "KEEP_ME");
    // The total includes EXTRA, which was there before the step: the counts are merged into the
    // section and do not replace it.
    EXPECT_EQ(Ini::GetSectionKeys(P(), "STRINGCOUNTS").size(), 19u);
}

TEST_F(Steps, V3MovesTheEditorListAndAddsTileValues)
{
    UpgradeFixture::write_old_project(project_folder(), 2);
    // Set in the values file only, so the same section is still absent from the revert file. The
    // two files are completed independently of each other.
    Ini::WriteString(values(), "MAPMANSPRITETILE_BYTES", "value", "99"); // present: left alone
    Ini::WriteString(values(), "MAPMANSPRITETILE_BYTES", "type", "hex8");
    ASSERT_TRUE(run(UpgradeToV3, 2, 3).first);
    EXPECT_FALSE(Ini::SectionExists(P(), "EDITORS"));
    // The list has left the project file and must be found here with its entry intact, or the move
    // would have lost the user's choice of editors.
    EXPECT_EQ(get(editors(), "EDITORS", "Enemies"), "1");
    for (const auto& file : {values(), revert()}) {
        EXPECT_EQ(get(file, "BATTLESPRITETILE_COUNT", "value"), "32");
        EXPECT_EQ(get(file, "BATTLESPRITETILE_COUNT", "type"), "uint8");
        EXPECT_EQ(get(file, "BATTLESPRITETILE_COUNT", "group"), "Graphics");
        EXPECT_EQ(get(file, "BATTLESPRITETILE_BYTES", "desc"),
                  "The size of each battle character composite tile in bytes");
    }
    EXPECT_EQ(get(values(), "MAPMANSPRITETILE_BYTES", "value"), "99");
    EXPECT_EQ(get(values(), "MAPMANSPRITETILE_BYTES", "type"), "hex8");
    // A section that exists is passed over as a whole. It does not even gain the group that the
    // newly added sections receive, so the user's definition is never mixed with defaults.
    EXPECT_EQ(get(values(), "MAPMANSPRITETILE_BYTES", "group"), "<missing>");
}

TEST_F(Steps, V3WithoutEditorSettingsOrRevertFile)
{
    UpgradeFixture::write_old_project(project_folder(), 2);
    // The editor list then has nowhere to go. The step leaves it in the project file and still
    // succeeds, whereas a missing revert file, tried further down, makes it fail.
    std::filesystem::remove(editors());
    ASSERT_TRUE(run(UpgradeToV3, 2, 3).first);
    EXPECT_EQ(get(P(), "EDITORS", "Enemies"), "1");
    EXPECT_EQ(get(values(), "MAPMANSPRITETILE_COUNT", "value"), "16");

    // The step runs a second time on the project it has just converted, which works because run()
    // checks no version.
    std::filesystem::remove(revert());
    auto r = run(UpgradeToV3, 2, 3);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Values file for key 'revertvals' couldn't be upgraded because it can't be found");
}

TEST_F(Steps, V4AddsCountsAndDefaultLabels)
{
    UpgradeFixture::write_old_project(project_folder(), 3);
    // Index 0 is among the default labels and is overwritten with "Status". Index 9 lies beyond
    // the element count of 8, so "Own" stays: the step writes its own indexes and does not clear
    // the section.
    Ini::WriteString(strings(), "ELEMENTLABELS", "0", "Mine");
    Ini::WriteString(strings(), "ELEMENTLABELS", "9", "Own");
    ASSERT_TRUE(run(UpgradeToV4, 3, 4).first);
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "AILEFFECTLABELS"), "AILEFFECT_COUNT");
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "ENEMYCATEGORYLABELS"), "ENEMYCATEGORY_COUNT");
    EXPECT_EQ(get(values(), "AILEFFECT_COUNT", "desc"), "The number of enemy hurt categories");
    EXPECT_EQ(get(revert(), "ELEMENT_COUNT", "value"), "8");
    EXPECT_EQ(get(strings(), "AILEFFECTLABELS", "1"), "Stine");
    EXPECT_EQ(get(strings(), "ELEMENTLABELS", "0"), "Status");
    EXPECT_EQ(get(strings(), "ELEMENTLABELS", "9"), "Own");
    EXPECT_EQ(get(strings(), "ENEMYCATEGORYLABELS", "7"), "Regenerative");

    // The message below speaks of a values file although the key is 'strings'; the same wording
    // serves whichever file is missing.
    std::filesystem::remove(strings());
    auto r = run(UpgradeToV4, 3, 4);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Values file for key 'strings' couldn't be upgraded because it can't be found");
}

TEST_F(Steps, V5MovesReferencesAndMendsCounts)
{
    UpgradeFixture::write_old_project(project_folder(), 4);
    // The same key now stands in two old places with different values. The one under FILES,
    // /opt/mods, wins over /old, and both old entries have to go so that just the one under REF
    // remains.
    Ini::WriteString(P(), "EXTENSIONS", "addlmodpath", "/old");
    ASSERT_TRUE(run(UpgradeToV5, 4, 5).first);
    EXPECT_EQ(get(P(), "REF", "addlmodpath"), "/opt/mods");
    EXPECT_EQ(get(P(), "REF", "publish"), "/out/Quest.nes");
    EXPECT_EQ(get(P(), "FILES", "addlmodpath"), "<missing>");
    EXPECT_EQ(get(P(), "PROJECT", "publish"), "<missing>");
    EXPECT_EQ(get(P(), "EXTENSIONS", "addlmodpath"), "<missing>");
    // An empty entry is not moved.
    EXPECT_EQ(get(P(), "FILES", "asmdll"), "");
    EXPECT_EQ(get(P(), "REF", "asmdll"), "<missing>");
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "BACKDROPLABELS"), "BATTLEBACKDROP_COUNT");
    // The misspelt key BACKROPLABELS is renamed, not copied. The strings file needs the same
    // change to its section name, since the labels are looked up under the name given in the
    // counts.
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "BACKROPLABELS"), "<missing>");
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEPATTERNTABLE_COUNT");
    EXPECT_EQ(get(strings(), "BACKDROPLABELS", "0"), "Sky");
    EXPECT_FALSE(Ini::SectionExists(strings(), "BACKROPLABELS"));
}

TEST_F(Steps, V5Failures)
{
    UpgradeFixture::write_old_project(project_folder(), 4);
    // Now neither the correct nor the misspelt key exists, so there is nothing to rename and the
    // step cannot tell which count belongs to the labels.
    Ini::DeleteKey(P(), "STRINGCOUNTS", "BACKROPLABELS");
    auto r = run(UpgradeToV5, 4, 5);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Can't find new value BACKDROPLABELS, and also can't move the old incorrect value "
                        "BACKROPLABELS to the new one.");

    std::filesystem::remove(strings());
    // The count entry is still missing from the first half, yet the message is about the strings
    // file, so that file is checked before the counts are mended.
    r = run(UpgradeToV5, 4, 5);
    EXPECT_EQ(r.second, "Couldn't access strings file when attempting to upgrade to version 5");
}

TEST_F(Steps, V6NamesEditorSettingsAndTypesValues)
{
    UpgradeFixture::write_old_project(project_folder(), 5);
    // With the other project extension the derived file name must still be Quest.editorsettings,
    // built from the name without its extension. The key is deleted below so that the step has to
    // derive it.
    std::filesystem::rename(project_file(), in_project("Quest.do1asm"));
    const std::string asmProject = in_project("Quest.do1asm");
    Ini::DeleteKey(asmProject, "FILES", "editorsettings");
    // Hexadecimal is recognised with a small x only, so this value gets no type; neither does the
    // plain word on the next line.
    Ini::WriteString(values(), "UPPER_X", "value", "0X1F");
    Ini::WriteString(values(), "WORDS", "value", "abc");
    // Called directly, because run() would pass the .do1rom path, which no longer exists after the
    // rename.
    ASSERT_TRUE(UpgradeToV6(5, 6, project_folder(), asmProject).first);

    EXPECT_EQ(get(asmProject, "FILES", "editorsettings"), "Quest.editorsettings");
    struct Expect {
        const char* section;
        const char* type;
    };
    // The type follows from the form of the value, and "<missing>" is an expected result: where
    // the form is not recognised, as with a negative number, the section is left without a type
    // instead of being given a wrong one.
    for (const auto& e : std::vector<Expect>{{"UNTYPED_HEX", "bword"},
                                             {"UNTYPED_ADDR", "addr"},
                                             {"UNTYPED_NUM", "uint8"},
                                             {"UNTYPED_NEG", "<missing>"},
                                             {"UPPER_X", "<missing>"},
                                             {"WORDS", "<missing>"},
                                             {"ENEMY_COUNT", "uint8"},
                                             {"TRANSPARENTCOLOR", "rgb"}})
        EXPECT_EQ(get(values(), e.section, "type"), e.type) << e.section;
    // This section is dropped from both files, so that going back to the revert values cannot
    // return it.
    EXPECT_FALSE(Ini::SectionExists(values(), "chestfanfare"));
    EXPECT_FALSE(Ini::SectionExists(revert(), "chestfanfare"));
    EXPECT_EQ(get(revert(), "UNTYPED_HEX", "type"), "bword");
}

TEST_F(Steps, V7OneSectionPerIncludedEditor)
{
    UpgradeFixture::write_old_project(project_folder(), 6);
    // One entry for each rule: Enemies is taken, Dup repeats its name, Off is excluded, Empty has
    // no name, NoPath has no path, and Cased fails because "Include" is compared with its case.
    // The last two sections are an old editor list to be dropped and an entry in the new form to
    // be kept.
    write_text(editors(), "[Enemies]\r\nstatus=include\r\nname=Enemies\r\npath=*builtin\r\n"
                          "[Dup]\r\nstatus=include\r\nname=Enemies\r\npath=other\r\n"
                          "[Off]\r\nstatus=exclude\r\nname=Off\r\npath=x\r\n"
                          "[Empty]\r\nstatus=include\r\nname=\r\npath=x\r\n"
                          "[NoPath]\r\nstatus=include\r\nname=Shops\r\npath=\r\n"
                          "[Cased]\r\nstatus=Include\r\nname=Cased\r\npath=y\r\n"
                          "[EDITORS]\r\nEnemies=1\r\n"
                          "[EDITOR-Magic]\r\nname=Magic\r\nmodulepath=m.so\r\n");
    ASSERT_TRUE(run(UpgradeToV7, 6, 7).first);
    // The comparison includes the order: the section already in the new form stays first and the
    // converted one follows. All other sections must be gone.
    EXPECT_EQ(Ini::GetSectionNames(editors()), (std::vector<std::string>{"EDITOR-Magic", "EDITOR-Enemies"}));
    // The first entry wins over Dup, so the path is "*builtin" and not "other".
    EXPECT_EQ(get(editors(), Editors2::GetEditorSectionName("Enemies"), "modulepath"), "*builtin");
    EXPECT_EQ(get(editors(), "EDITOR-Enemies", "name"), "Enemies");
    EXPECT_EQ(get(editors(), "EDITOR-Magic", "modulepath"), "m.so");
    EXPECT_EQ(Editors2::GetEditorSectionName(""), "EDITOR-");
    // The section name is the prefix plus the name exactly as given, without trimming or a change
    // of case. Anyone writing or reading these sections has to use the same function to find them.
    EXPECT_EQ(Editors2::GetEditorSectionName(" a B"), "EDITOR- a B");

    std::filesystem::remove(editors());
    // A project without editor settings has nothing to convert, which counts as success, and the
    // step must not leave a new empty file behind.
    EXPECT_TRUE(run(UpgradeToV7, 6, 7).first);
    EXPECT_FALSE(exists(editors()));
}

TEST_F(Steps, V8TakesTheMaxHpOffsetFromTheTemplate)
{
    UpgradeFixture::write_old_project(project_folder(), 7);
    ASSERT_TRUE(run(UpgradeToV8, 7, 8).first);
    // The template's offset goes into both files, with the same type, group and description, so
    // the two stay comparable.
    for (const auto& file : {values(), revert()}) {
        EXPECT_EQ(get(file, "HPMAX_OFFSET", "value"), UpgradeFixture::kTemplateHpMax);
        EXPECT_EQ(get(file, "HPMAX_OFFSET", "type"), "bword");
        EXPECT_EQ(get(file, "HPMAX_OFFSET", "group"), "Class Info");
        EXPECT_EQ(get(file, "HPMAX_OFFSET", "desc"), "Offset to the 16-bit max HP limit + 1");
    }
    // Present sections are left alone.
    Ini::WriteString(values(), "HPMAX_OFFSET", "value", "0x12345");
    // Read after the test's own write. Comparing the whole file afterwards shows that the second
    // run neither replaces the value nor rewrites other parts.
    const std::string before = read_text(values());
    ASSERT_TRUE(run(UpgradeToV8, 7, 8).first);
    EXPECT_EQ(read_text(values()), before);
}

TEST_F(Steps, V8FallsBackToTheLiteralAndSkipsMissingFiles)
{
    // Without the section in the template the step has to use its built-in offset, which is the
    // value expected further down.
    UpgradeFixture::write_template(program_folder(), {{"HPMAX_OFFSET"}});
    UpgradeFixture::write_old_project(project_folder(), 7);
    std::filesystem::remove(revert());
    ASSERT_TRUE(run(UpgradeToV8, 7, 8).first);
    EXPECT_EQ(get(values(), "HPMAX_OFFSET", "value"), "0x2d9d6");
    // No revert file holding this one value: the next step copies the whole values file there.
    EXPECT_FALSE(exists(revert()));
}

TEST_F(Steps, V8ReportsAFileThatCannotTakeTheValue)
{
    UpgradeFixture::write_old_project(project_folder(), 7);
    // The file can still be read, so the step sees that the section is missing and fails only when
    // it tries to write.
    std::filesystem::permissions(revert(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    auto r = run(UpgradeToV8, 7, 8);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Encountered problems writing new key to " + revert() +
                            ":\n- can't write the new key 'HPMAX_OFFSET' to INI\n");
    // The values file has received the section although the step failed. Such a half-finished
    // state is harmless under the driver, which works on a copy and drops it after a failure.
    EXPECT_EQ(get(values(), "HPMAX_OFFSET", "type"), "bword");
}

TEST_F(Steps, V9ReservesTemplateValues)
{
    UpgradeFixture::write_old_project(project_folder(), 8);
    ASSERT_TRUE(run(UpgradeToV9, 8, 9).first);
    EXPECT_TRUE(asked.empty());
    for (const auto& file : {values(), revert()}) {
        EXPECT_EQ(get(file, "RESERVED_LISTS", "refonly"), "true");
        // The entry marks the name as listed; the list itself is a section of its own, checked
        // below, and has to be copied along with it.
        EXPECT_EQ(get(file, "RESERVED_LISTS", "LIST_A"), "1");
        EXPECT_EQ(get(file, "RESERVED_LISTS", "refonly"), "true");
        EXPECT_EQ(get(file, "RESERVED_FILTERS", "FILTER_A"), "1");
        // The list names two values that are treated differently: GOLD_X is absent from the
        // project and copied from the template as 0x10, while ROM_SIZE exists and keeps its value
        // and description.
        EXPECT_EQ(get(file, "LIST_A", "value"), "str[]{ ROM_SIZE GOLD_X }");
        EXPECT_EQ(get(file, "GOLD_X", "value"), "0x10");
        EXPECT_EQ(get(file, "bridgescene", "value"), "0x3F");
        // This section is copied because it was missing, but it is not among the reserved ones, so
        // it must not get the mark.
        EXPECT_EQ(get(file, "bridgescene", "reserved"), "<missing>");
        // The project's own value is only marked.
        EXPECT_EQ(get(file, "ROM_SIZE", "value"), "0x40010");
        EXPECT_EQ(get(file, "ROM_SIZE", "desc"), "own size");
        EXPECT_EQ(get(file, "ROM_SIZE", "reserved"), "true");
        EXPECT_EQ(get(file, "TRANSPARENTCOLOR", "reserved"), "true");
    }
    // The key refonly sits beside the listed names but is a setting, so no section may be created
    // for it.
    EXPECT_FALSE(Ini::SectionExists(values(), "refonly"));
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEPATTERNTABLE_COUNT");
    EXPECT_FALSE(exists(in_project("Quest.upgrade-err.txt")));
}

// A received project may hold a link under the error file's name: it is replaced, never written
// through.
TEST_F(Steps, V9ErrorFileNeverWritesThroughALink)
{
    UpgradeFixture::write_template(program_folder(), {{"bridgescene"}});
    UpgradeFixture::write_old_project(project_folder(), 8);
    const std::string outside = program_folder() + "/outside.txt";
    write_text(outside, "the user's file\n");
    // The first argument is the target and the second the link, so the error file's name in the
    // project leads to a file outside it.
    std::filesystem::create_symlink(outside, in_project("Quest.upgrade-err.txt"));
    // OK lets the step finish with true even though errors were written.
    answers = {true};
    EXPECT_TRUE(run(UpgradeToV9, 8, 9).first);
    EXPECT_EQ(read_text(outside), "the user's file\n");
    EXPECT_FALSE(std::filesystem::is_symlink(in_project("Quest.upgrade-err.txt")));
    EXPECT_NE(read_text(in_project("Quest.upgrade-err.txt")).find("section: bridgescene"), std::string::npos);
}

TEST_F(Steps, V9RepairsThePatternTableCount)
{
    UpgradeFixture::write_old_project(project_folder(), 8);
    Ini::WriteString(P(), "STRINGCOUNTS", "PATTERNTABLELABELS", "BATTLEBACKDROP_COUNT");
    ASSERT_TRUE(run(UpgradeToV9, 8, 9).first);
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEPATTERNTABLE_COUNT");

    UpgradeFixture::write_old_project(project_folder(), 8);
    Ini::WriteString(P(), "STRINGCOUNTS", "PATTERNTABLELABELS", "BATTLEBACKDROP_COUNT");
    // The repair depends on this section. Without it the corrected entry would point to a count
    // that does not exist, so the old value is kept.
    Ini::DeleteSection(values(), "BATTLEPATTERNTABLE_COUNT");
    ASSERT_TRUE(run(UpgradeToV9, 8, 9).first);
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEBACKDROP_COUNT");
}

TEST_F(Steps, V9CopyErrorsGoToTheErrorFileAndAQuestion)
{
    UpgradeFixture::write_template(program_folder(), {{"bridgescene"}});
    UpgradeFixture::write_old_project(project_folder(), 8);
    // The wrong count is planted on purpose, to show at the end that a run with copy errors leaves
    // it alone.
    Ini::WriteString(P(), "STRINGCOUNTS", "PATTERNTABLELABELS", "BATTLEBACKDROP_COUNT");
    answers = {false};
    auto r = run(UpgradeToV9, 8, 9);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(
        r.second,
        "You chose to abort the upgrade.\nErrors were written to the project folder file 'Quest.upgrade-err.txt'.");
    // Stops the test when no question was asked, since the next lines index the list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, UpgradePrompt::Kind::ErrorOkCancel);
    // The text is compared whole, so a change of its wording must be made here as well. The number
    // 2 comes from one absent section tried for two files, values and revert.
    EXPECT_EQ(asked[0].second,
              "Encounted 2 error(s) while processing reserved INI values.\nIf you continue, you might have to manually "
              "modify the values and/or revert values files.\nFailure to do so coul dprevent multiple editors from "
              "running.\n\nClick OK to take this risk and proceed.\nClick Cancel to abort the upgrade attempt.");
    // The order is fixed: the values file is handled before the revert file, and each failure adds
    // its own pair of lines.
    EXPECT_EQ(read_text(in_project("Quest.upgrade-err.txt")), "Section copy from app INI failed.\n -> " + values() +
                                                                  ", section: bridgescene, value: \n"
                                                                  "Section copy from app INI failed.\n -> " +
                                                                  revert() + ", section: bridgescene, value: \n");
    // With errors the count is not repaired.
    EXPECT_EQ(get(P(), "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEBACKDROP_COUNT");

    // The same project and the same errors, but with OK the step succeeds. The errors themselves
    // do not fail it, only the user's answer does.
    answers = {true};
    EXPECT_TRUE(run(UpgradeToV9, 8, 9).first);
}

TEST_F(Steps, V9ReplacesAMissingValuesFileWithTheTemplate)
{
    UpgradeFixture::write_old_project(project_folder(), 8);
    std::filesystem::remove(values());
    ASSERT_TRUE(run(UpgradeToV9, 8, 9).first);
    // The template is read here because both files have to match it byte for byte.
    const std::string templ = read_text(program_folder() + "/Tolvane.values.template");
    EXPECT_EQ(read_text(values()), templ);
    // The revert file was still there and is replaced too. Kept, it would hold the values of a
    // project whose values file is now the template.
    EXPECT_EQ(read_text(revert()), templ);
    ASSERT_EQ(asked.size(), 1u);
    // This is a notice and not a choice, so the test prepares no answer for it.
    EXPECT_EQ(asked[0].first, UpgradePrompt::Kind::Information);
    EXPECT_EQ(asked[0].second,
              "Values file is missing; it and the revert values file will be replaced with app defaults.");
}

TEST_F(Steps, V9CopiesTheValuesToAMissingRevertFile)
{
    UpgradeFixture::write_old_project(project_folder(), 8);
    std::filesystem::remove(revert());
    ASSERT_TRUE(run(UpgradeToV9, 8, 9).first);
    // The missing file becomes a full copy of the values file, not a file with just the values
    // this step adds. The next check makes sure that the reserved marks are part of it.
    EXPECT_EQ(read_text(revert()), read_text(values()));
    EXPECT_EQ(get(revert(), "ROM_SIZE", "reserved"), "true");
}

TEST_F(Steps, V10AndV971CopyMissingOffsets)
{
    UpgradeFixture::write_template(program_folder(), {{"CANALVIS_OFFSET"}});
    UpgradeFixture::write_old_project(project_folder(), 9);
    // A section with only a value and no type. It must stay exactly so, which the check for a
    // missing type confirms below.
    Ini::WriteString(values(), "OWBATTLERATE_SEA_OFFSET", "value", "0x1");
    ASSERT_TRUE(run(UpgradeToV10, 9, 10).first);
    // The steps run in the order of the chain, because nothing in run() would notice a skipped
    // one.
    ASSERT_TRUE(run(UpgradeToV971, 10, 971).first);
    EXPECT_EQ(get(values(), "MAPBATTLERATE_OFFSET", "value"), "0x2CB00");
    EXPECT_EQ(get(values(), "OWBATTLERATE_LAND_OFFSET", "value"), "0x2CB10");
    EXPECT_EQ(get(values(), "OWBATTLERATE_SEA_OFFSET", "value"), "0x1");
    EXPECT_EQ(get(values(), "OWBATTLERATE_SEA_OFFSET", "type"), "<missing>");
    EXPECT_EQ(get(values(), "SHIPVIS_OFFSET", "value"), "0x3C001");
    // An offset that the template lacks is passed over without an error, unlike in step 9, where a
    // missing section leads to a question.
    EXPECT_FALSE(Ini::SectionExists(values(), "CANALVIS_OFFSET"));
    // The revert file does not receive this offset, so the absence of the section there is the
    // intended result.
    EXPECT_FALSE(Ini::SectionExists(revert(), "SHIPVIS_OFFSET"));
}

} // namespace
