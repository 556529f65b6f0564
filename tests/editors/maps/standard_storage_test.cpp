// The standard maps editor's storage over both generated demo projects: the values, the twelve
// includes and the inline weight table of an assembly project (through the real tidewell.so), the
// working ROM of a ROM project; a save without an edit leaves every file byte-identical, an edited
// map saved and loaded again reads as edited, and another project type is refused by name.
#include "editors/maps/StandardMapStorage.h"
#include "maps_fixture.h"

#include "core/asm_sourcemapping.h"
#include "core/core_exceptions.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace Maps;
using MapsFixture::Bytes;

namespace {

// The parameterised tests each run on a scratch copy of a generated project. SetUp opens the copy
// and reads its values; a test then loads the map data into project.ROM, may edit that image
// through the codec, and saves it to the project's files. LoadProject and LoadRomSize come before
// LoadStandardMapData, for the second project object too. Files keys each file's bytes by its path
// relative to the folder, so comparing two snapshots shows a changed, added or missing file alike.
// The two tests at the end need no loaded project and check the include table and the refusals.
std::map<std::string, Bytes> Files(const std::string& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), folder).string()] = MapsFixture::ReadBytes(e.path().string());
    return files;
}

// The parameter is true for the assembly project and false for the ROM project; both must meet the
// same expectations.
class StandardStorage : public ::testing::TestWithParam<bool> {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use project and values
    // without checking them again.
    void SetUp() override
    {
        assembly = GetParam();
        const std::string name = assembly ? "DemoAsm" : "Demo";
        folder = scratch / name;
        // The copy must be recursive: without that option the subfolders, such as the bin folder
        // some includes are in, would be left out.
        std::filesystem::copy(MapsFixture::Generated() + "/" + name, folder, std::filesystem::copy_options::recursive);
        // The callback answers no to whatever it is asked, so the load below has to succeed
        // without a yes.
        if (assembly)
            LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        file = folder + "/" + name + (assembly ? ".do1asm" : ".do1rom");
        const auto loaded = project.LoadProject(file);
        ASSERT_TRUE(loaded.success) << loaded.value;
        ASSERT_TRUE(project.LoadRomSize().success);
        values = ReadStandardMapValues(project.ValuesPath);
    }

    TestSupport::ScratchFolder scratch{"stdmapstorage"};
    bool assembly = false;
    // file is kept so that a test can open the saved project a second time.
    std::string folder, file;
    CVarnholdProject project;
    StandardMapValues values;
};

TEST_P(StandardStorage, LoadsEveryMapAndSavesUneditedByteIdentical)
{
    LoadStandardMapData(project, values);
    const auto& expect = MapsFixture::Expect();
    const StandardMapLayout layout = values.Layout();
    ASSERT_EQ(layout.count, static_cast<int>(expect.standard.size()));
    for (int m = 0; m < layout.count; ++m) {
        StandardCells cells{};
        ReadStandardMap(project.ROM, layout, m, cells);
        // This form of std::equal takes its length from cells, so the manifest's grid must hold at
        // least that many bytes.
        EXPECT_TRUE(std::equal(cells.begin(), cells.end(), expect.standard[static_cast<std::size_t>(m)].grid.begin()))
            << m;
    }
    const Bytes game = MapsFixture::ReadBytes(MapsFixture::Generated() + "/game.nes");
    EXPECT_TRUE(std::equal(game.begin() + values.battleProbability, game.begin() + values.battleProbability + 64,
                           project.ROM.begin() + values.battleProbability));
    // Taken after the load, so the comparison covers only what the save does.
    const auto before = Files(folder);
    SaveStandardMapData(project, values);
    EXPECT_EQ(Files(folder), before);
}

TEST_P(StandardStorage, AnEditedMapSavedReadsBackAsEdited)
{
    LoadStandardMapData(project, values);
    const StandardMapLayout layout = values.Layout();
    StandardCells edited{};
    // Runs of seven equal tiles: i 0 to 6 give 0, 7 to 13 give 1, 882 to 888 give 126, and 889
    // starts again at 0. The tile 0x7F itself does not occur.
    for (std::size_t i = 0; i < edited.size(); ++i)
        edited[i] = static_cast<std::uint8_t>(i / 7 % 0x7F);
    // A new size for map 50 moves the maps behind it and their pointers, which is why the loop
    // below reads every map and not just this one.
    CompressStandardMap(project.ROM, layout, 50, edited);
    project.ROM[static_cast<std::size_t>(values.battleProbability)] = 7;
    SaveStandardMapData(project, values);

    // A second project object reads from disk, so the edit cannot be found merely because it is
    // still in the first one's memory.
    CVarnholdProject again;
    ASSERT_TRUE(again.LoadProject(file).success);
    ASSERT_TRUE(again.LoadRomSize().success);
    LoadStandardMapData(again, values);
    for (int m = 0; m < layout.count; ++m) {
        StandardCells cells{};
        ReadStandardMap(again.ROM, layout, m, cells);
        if (m == 50)
            EXPECT_EQ(cells, edited);
        else
            EXPECT_TRUE(std::equal(cells.begin(), cells.end(),
                                   MapsFixture::Expect().standard[static_cast<std::size_t>(m)].grid.begin()))
                << m;
    }
    EXPECT_EQ(again.ROM[static_cast<std::size_t>(values.battleProbability)], 7);
}

INSTANTIATE_TEST_SUITE_P(Projects, StandardStorage, ::testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "Assembly" : "Rom"); });

TEST(StandardStorageTable, TheIncludesInTheEditorsOrderAndTheWeightTableInline)
{
    StandardMapValues v;
    // Each field gets its expected place in the list, counted from 1, so a swapped pair shows up:
    // entry 3 must be bank_03.dat with offset 4, the value of bank03.
    v.bank0A = 1, v.bank00 = 2, v.bank02 = 3, v.bank03 = 4, v.bank04 = 5, v.bank05 = 6, v.bank06 = 7, v.bank07 = 8;
    v.bank01Data = 9, v.battleDomain = 10, v.priceData = 11, v.battleRate = 12, v.battleProbability = 0x3C59C;
    const auto includes = StandardMapIncludes(v);
    // Must be an ASSERT: the loop below indexes the twelve names by the size of includes.
    ASSERT_EQ(includes.size(), 12u);
    const char* files[] = {"bank_0A.dat",
                           "bank_00.dat",
                           "bank_02.dat",
                           "bank_03.dat",
                           "bank_04.dat",
                           "bank_05.dat",
                           "bank_06.dat",
                           "bank_07.dat",
                           "bin/bank_01_data.bin",
                           "bin/0B_8000_battledomaindata.bin",
                           "bin/0D_BB8E_pricedata.bin",
                           "bin/0B_8C00_mapencounterrates.bin"};
    for (std::size_t i = 0; i < includes.size(); ++i) {
        EXPECT_STREQ(includes[i].file, files[i]);
        EXPECT_EQ(includes[i].offset, static_cast<int>(i) + 1);
    }
    const auto inline_ = StandardMapInlineMappings(v);
    ASSERT_EQ(inline_.size(), 1u);
    EXPECT_EQ(inline_[0].name, "lut_FormationWeight");
}

TEST(StandardStorageTable, AnotherProjectTypeAndTooManySpriteSlotsAreRefused)
{
    // No file is loaded; the type name set by hand is enough to reach the refusal.
    CVarnholdProject project;
    project.ProjectTypeName = "other";
    project.ROMSize = 16;
    StandardMapValues v;
    try {
        LoadStandardMapData(project, v);
        ADD_FAILURE();
    } catch (const bad_vrhtype_exception& e) {
        EXPECT_NE(std::string(e.what()).find("other"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SaveStandardMapData(project, v), bad_vrhtype_exception);

    // the generated values with 17 sprite slots
    TestSupport::ScratchFolder scratch{"stdmapvalues"};
    const std::string path = scratch / "x.values";
    std::string text;
    {
        std::ifstream in(MapsFixture::Generated() + "/game.values", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The unchanged file reads as 16, so the refusal below comes from the edited number alone.
    EXPECT_EQ(ReadStandardMapValues(MapsFixture::Generated() + "/game.values").spriteCount, 16);
    const auto at = text.find("[MAPSPRITE_COUNT]");
    ASSERT_NE(at, std::string::npos);
    // Searching from the section's name skips the value lines of earlier sections.
    const auto value = text.find("value=", at);
    const auto end = text.find_first_of("\r\n", value);
    text.replace(value, end - value, "value=17");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. At three bytes a slot, 17 slots take 51 bytes, three more than a map's 48.
    std::ofstream(path, std::ios::binary) << text;
    try {
        ReadStandardMapValues(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "MAPSPRITE_COUNT is 17; a map's sprite records hold 16 slots, and more would overlap the next map's.");
    }
}

} // namespace
