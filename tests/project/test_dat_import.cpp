/*
 * Checks the import of a DAT file into a project: the settings it fills, the label groups it
 * writes to the strings file, and what stays as it was when an import is refused. The fixture puts
 * a project file and a strings file on disk, the tests generate a DAT beside them, and ImportDat
 * answers with a success flag and a message. Results are read back from two places, the project's
 * fields and the strings file. The last test needs no project and hands raw label records straight
 * to the label writer.
 */
#include "dat_fixture.h"
#include "test_folder.h"

#include "core/ini_functions.h"
#include "project/VarnholdProject.h"
#include "project/dat_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using TestFolder::read_text;
using TestFolder::write_text;

class DatImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.ProjectPath = dir / "Quest.do1rom";
        project.StringsPath = dir / "Quest.strings";
        write_text(project.ProjectPath, "[PROJECT]\r\nversion=971\r\ntype=rom\r\n");
        // One group exists already: its records are replaced, a key past its count stays.
        write_text(project.StringsPath, "[SHOPLABELS]\r\n0=Old shop\r\n99=Kept\r\n");
    }

    std::string dat(const DatFixture::Options& options = {})
    {
        const std::string path = dir / "labels.dat";
        DatFixture::write_file(path, DatFixture::make_dat(options));
        return path;
    }

    void expect_settings_untouched()
    {
        // A newly constructed project serves as the reference, so the check holds whatever the
        // defaults are. It relies on the fixture leaving these fields alone before the import.
        const CVarnholdProject fresh;
        EXPECT_EQ(project.TextViewInDTE, fresh.TextViewInDTE);
        EXPECT_EQ(project.ShowLastClick, fresh.ShowLastClick);
        EXPECT_EQ(project.TintVariant, fresh.TintVariant);
        EXPECT_EQ(project.TintTiles, fresh.TintTiles);
        EXPECT_EQ(project.SmartTools, fresh.SmartTools);
    }

    TestFolder::Scratch dir;
    CVarnholdProject project;
};

TEST_F(DatImport, FullFileFillsSettingsAndEveryLabelGroup)
{
    const CVarnholdProject fresh;
    auto r = project.ImportDat(dat());
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(r.second, "");

    ASSERT_EQ(project.TextViewInDTE.size(), fresh.TextViewInDTE.size());
    // The file supplies the first ten entries only; from index 10 on, the defaults have to
    // survive.
    for (std::size_t i = 0; i < project.TextViewInDTE.size(); ++i)
        EXPECT_EQ(project.TextViewInDTE[i], i < 10 ? DatFixture::flag(static_cast<int>(i)) : fresh.TextViewInDTE[i])
            << "entry " << i;
    EXPECT_TRUE(project.ShowLastClick);
    EXPECT_FALSE(project.DrawDomainGrid);
    EXPECT_EQ(project.TintVariant, DatFixture::kTintVariant);
    // ASSERT stops at the first wrong tile, so a shifted table gives one failure and not one per
    // tile.
    for (std::size_t k = 0; k < project.TintTiles.size(); ++k)
        ASSERT_EQ(project.TintTiles[k], DatFixture::tint_tile(static_cast<int>(k))) << k;
    for (std::size_t k = 0; k < project.SmartTools.size(); ++k)
        ASSERT_EQ(project.SmartTools[k], DatFixture::smart_tool(static_cast<int>(k))) << k;

    const std::string& strings = project.StringsPath;
    for (const auto& g : DatFixture::groups()) {
        for (int i = 0; i < g.count; ++i) {
            std::string expected = DatFixture::label(g.name, i);
            if (g.name == "BATTLELABELS" && i == 1)
                continue; // below
            // The default "<missing>" tells an absent key from a label that is stored but empty.
            ASSERT_EQ(Ini::ReadString(strings, g.name, std::to_string(i), "<missing>"), expected) << g.name << " " << i;
        }
        // Records run from 0 to count - 1, so a value under key count would mean that one record
        // too many was read.
        EXPECT_EQ(Ini::ReadString(strings, g.name, std::to_string(g.count), "<missing>"), "<missing>") << g.name;
    }
    // A record that fills its width has no zero byte: it ends there and takes nothing of the next.
    EXPECT_EQ(Ini::ReadString(strings, "SHOPLABELS", "0", ""), std::string(31, 'S'));
    EXPECT_EQ(Ini::ReadString(strings, "SHOPLABELS", "1", ""), "T1");
    EXPECT_EQ(Ini::ReadString(strings, "SHOPLABELS", "99", ""), "Kept");
    // A line break in a label cannot start a line of its own in the strings file.
    EXPECT_EQ(Ini::ReadString(strings, "BATTLELABELS", "1", ""), "Evil  [X]");
    // Searches the raw file, because a lookup by key could return the right label even if a stray
    // section line followed it.
    EXPECT_EQ(read_text(strings).find("\n[X]"), std::string::npos);
}

TEST_F(DatImport, LongerFileIsReadUpToItsLayout)
{
    DatFixture::Options longer;
    // One byte beyond the layout makes 34714 bytes. Tables located from the end of the file would
    // then be read one byte off, which the two high entries checked below would show.
    longer.size_change = 1;
    auto r = project.ImportDat(dat(longer));
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(Ini::ReadString(project.StringsPath, "DIALOGUELABELS", "255", ""),
              DatFixture::label("DIALOGUELABELS", 255));
    EXPECT_EQ(project.SmartTools.back(), DatFixture::smart_tool(170));
}

TEST_F(DatImport, RefusedFilesChangeNothing)
{
    struct Case {
        const char* magic;
        long size_change;
        const char* message; // "%s" stands for the DAT path
    };
    // The size change counts from the full 34713 bytes: -1 leaves 34712 and -34713 leaves an empty
    // file. The middle case has the right size, so its magic is the only reason for refusal.
    const Case cases[] = {
        {"VRH1", -1, "Expected the DAT file to have as least 34713 bytes, but the file instead has 34712"},
        {"VRH2", 0, "Varnhold DAT format not recpgnized for the file '%s'"},
        {"VRH1", -34713, "Expected the DAT file to have as least 34713 bytes, but the file instead has 0"},
    };
    // Taken once before the loop, so each round is compared with the same starting state.
    const std::string before = read_text(project.StringsPath);
    for (const auto& c : cases) {
        DatFixture::Options options;
        options.magic = c.magic;
        options.size_change = c.size_change;
        const std::string path = dat(options);
        std::string expected = c.message;
        // Only the format message names the file; the other two pass through unchanged. The
        // replaced length of 2 is that of "%s".
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path);
        auto r = project.ImportDat(path);
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.second, expected);
        expect_settings_untouched();
        EXPECT_EQ(read_text(project.StringsPath), before);
    }
}

TEST_F(DatImport, MissingStringsFileKeepsTheSettingsOnly)
{
    std::remove(project.StringsPath.c_str());
    auto r = project.ImportDat(dat());
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "cannot write DAT strings to non-existent strings file '" + project.StringsPath + "'");
    // Settings are taken over before the strings step fails, so a false result does not mean that
    // the project is unchanged.
    EXPECT_EQ(project.TintVariant, DatFixture::kTintVariant);
    EXPECT_FALSE(TestFolder::exists(project.StringsPath));
}

TEST_F(DatImport, LastFailureWins)
{
    // With the project file and the DAT both missing, the message about the DAT is the one
    // reported.
    std::remove(project.ProjectPath.c_str());
    const std::string missing = dir / "nothing.dat";
    auto r = project.ImportDat(missing);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "unable to open the DAT file '" + missing + "'");

    // Now the DAT exists, so the complaint about the project file is what remains, and it is
    // enough to keep the settings from being applied.
    r = project.ImportDat(dat());
    EXPECT_EQ(r.second, "cannot find the project file '" + project.ProjectPath + "'");
    expect_settings_untouched();
}

TEST(DatLabels, PrefixAndMissingSectionsAreWritten)
{
    TestFolder::Scratch dir;
    const std::string strings = dir / "x.strings";
    // The file starts empty, so the NEWGROUP section has to be created by the write.
    write_text(strings, "");
    // Two records of seven bytes: the first ends at its zero byte with filler behind it, the
    // second fills its width and has no terminator.
    const char records[] = "ab\0zzzz"
                           "cdefghi";
    WriteLabelArray(strings, "NEWGROUP", reinterpret_cast<const std::uint8_t*>(records), 2, 7, "Shop");
    EXPECT_EQ(Ini::ReadString(strings, "NEWGROUP", "0", ""), "Shop: ab");
    EXPECT_EQ(Ini::ReadString(strings, "NEWGROUP", "1", ""), "Shop: cdefghi");
}

} // namespace
