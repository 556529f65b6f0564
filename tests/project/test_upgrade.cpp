// The upgrade driver: whole chains on old projects, and the driver's own rules on stub steps.
#include "upgrade_fixture.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "project/VarnholdProject.h"
#include "project/project_upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TestFolder::exists;
using TestFolder::read_text;
using TestFolder::snapshot;
using TestFolder::write_text;

// The fallback text "<missing>" keeps an absent key apart from a key that is present with an empty
// value, and it shows up plainly when a comparison fails.
std::string get(const std::string& file, const std::string& section, const std::string& key)
{
    return Ini::ReadString(file, section, key, "<missing>");
}

// Working folders the upgrade left in the temporary folder.
std::vector<std::string> working_folders()
{
    std::vector<std::string> found;
    // A reverse search from position 0 can match only at the start of the name, so this is a
    // prefix test for "vrh". A directory with that prefix counts whoever made it, so the tests
    // that expect an empty list need a temporary folder with no leftovers from another run.
    for (const auto& e : fs::directory_iterator(Paths::GetTempFolder()))
        if (e.is_directory() && e.path().filename().string().rfind("vrh", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

class Upgrade : public UpgradeFixture::Test {};

// TEST_P needs the parameter interface on its fixture, so the version-driven test has its own
// class beside Upgrade. The int is the version the old project is written with, and -1 stands for
// a project without a version key.
class UpgradeFrom : public UpgradeFixture::Test, public ::testing::WithParamInterface<int> {};

// An old project of every version opens as 971 with its labels and values intact.
TEST_P(UpgradeFrom, EveryVersionEndsAt971)
{
    const int version = GetParam();
    UpgradeFixture::write_old_project(project_folder(), version);
    // Read before the upgrade and compared near the end. Subfolders are not part of the working
    // copy, so this file has to come through without the chain ever handling it.
    const auto marker = read_text(in_project("asm/marker.asm"));
    ASSERT_TRUE(NeedsProjectUpgrade(project_file()));

    auto r = UpgradeProject(project_file());
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(r.second, "");
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(project_file()), 971);
    EXPECT_FALSE(NeedsProjectUpgrade(project_file()));
    EXPECT_TRUE(working_folders().empty());
    // With a complete template none of the steps has a reason to put a question to the user. A
    // prompt here would mean that a step met copy errors or a missing values file.
    EXPECT_TRUE(asked.empty());

    const std::string P = project_file();
    // The paths are looked up through the upgraded project file instead of being built from known
    // names, so a wrong entry left behind by a step shows in the two path checks below.
    const std::string values = CVarnholdProject::GetIniFilePath(P, "values");
    const std::string revert = CVarnholdProject::GetIniFilePath(P, "revertvals");
    const std::string strings = CVarnholdProject::GetIniFilePath(P, "strings");
    const std::string editors = CVarnholdProject::GetIniFilePath(P, "editorsettings");
    EXPECT_EQ(values, in_project("Quest.values"));
    EXPECT_EQ(revert, in_project("Quest.revert.values"));

    // Labels.
    EXPECT_EQ(get(strings, "SHOPLABELS", "0"), "Harbour Weapons");
    EXPECT_EQ(get(strings, "SHOPLABELS", "1"), "Item Shop");
    EXPECT_EQ(get(strings, "BACKDROPLABELS", "0"), "Sky");
    EXPECT_EQ(get(strings, "ELEMENTLABELS", "0"), "Status");
    EXPECT_EQ(get(P, "STRINGCOUNTS", "BACKDROPLABELS"), "BATTLEBACKDROP_COUNT");
    // Step 2 writes BATTLEBACKDROP_COUNT for this key and step 5 corrects it, so a chain starting
    // at version 1 passes through the wrong value. EXTRA on the next line is an entry the steps do
    // not know and must carry along.
    EXPECT_EQ(get(P, "STRINGCOUNTS", "PATTERNTABLELABELS"), "BATTLEPATTERNTABLE_COUNT");
    EXPECT_EQ(get(P, "STRINGCOUNTS", "EXTRA"), "KEEP_ME");
    EXPECT_EQ(get(P, "STRINGCOUNTS", "ELEMENTLABELS"), "ELEMENT_COUNT");

    // Values, in both files.
    for (const auto& file : {values, revert}) {
        // The value is the project's own and must survive, while the reserved mark on the next
        // line is added by step 9. Checking both shows that marking a section does not replace it
        // with the template's.
        EXPECT_EQ(get(file, "ROM_SIZE", "value"), "0x40010") << file;
        EXPECT_EQ(get(file, "ROM_SIZE", "reserved"), "true") << file;
        EXPECT_EQ(get(file, "ENEMY_COUNT", "value"), "128") << file;
        EXPECT_EQ(get(file, "ARRAY_A", "value"), "byte[]{ 1 2 3 }") << file;
        EXPECT_EQ(get(file, "ARRAY_A", "type"), "byte[]") << file;
        EXPECT_EQ(get(file, "UNTYPED_HEX", "type"), "bword") << file;
        EXPECT_EQ(get(file, "TRANSPARENTCOLOR", "type"), "rgb") << file;
        // This is the template's value, so the check also proves that step 8 found the template
        // and did not fall back to its built-in literal.
        EXPECT_EQ(get(file, "HPMAX_OFFSET", "value"), UpgradeFixture::kTemplateHpMax) << file;
        EXPECT_EQ(get(file, "ELEMENT_COUNT", "value"), "8") << file;
        EXPECT_FALSE(Ini::SectionExists(file, "chestfanfare")) << file;
        EXPECT_EQ(get(file, "RESERVED_LISTS", "LIST_A"), "1") << file;
    }
    // These offsets come from the last steps of the chain and are checked in the values file
    // alone, because those steps do not fill the revert file in the same way.
    EXPECT_EQ(get(values, "MAPBATTLERATE_OFFSET", "value"), "0x2CB00");
    EXPECT_EQ(get(values, "CANALVIS_OFFSET", "value"), "0x3C004");

    // Settings and references.
    EXPECT_EQ(get(P, "SETTINGS", "TextViewInDTE").substr(0, 24), "bool[]{ false true false");
    EXPECT_EQ(get(P, "PROJECT", "revert"), "Quest.rom.clean");
    EXPECT_EQ(get(P, "REF", "publish"), "/out/Quest.nes");
    EXPECT_EQ(get(P, "REF", "addlmodpath"), "/opt/mods");
    EXPECT_FALSE(Ini::SectionExists(P, "EDITORS"));
    // The editor data changes place twice: step 3 moves the EDITORS list out of the project file,
    // and step 7 turns the editor entries into one EDITOR- section each. The loop below makes sure
    // no section of the older layout is left.
    EXPECT_EQ(get(editors, "EDITOR-Enemies", "modulepath"), "*builtin");
    for (const auto& name : Ini::GetSectionNames(editors))
        EXPECT_EQ(name.rfind("EDITOR-", 0), 0u) << name;

    EXPECT_EQ(read_text(in_project("asm/marker.asm")), marker);

    // And the project opens.
    CVarnholdProject project;
    auto loaded = project.LoadProject(P);
    ASSERT_TRUE(loaded.first) << loaded.second;
    project.LoadSettings();
    // These values trace the converted text into memory: the tile list begins 00 01 02, so index 2
    // holds 2, and the tool list begins 03 04, so index 1 holds 4. A wrong type tag or a shifted
    // first element would show here.
    EXPECT_EQ(project.TintTiles[2], 2);
    EXPECT_EQ(project.SmartTools[1], 4);
    EXPECT_TRUE(project.TextViewInDTE.at(1));
    EXPECT_FALSE(project.TextViewInDTE.at(2));
    auto sized = project.LoadRomSize();
    EXPECT_TRUE(sized.first) << sized.second;
    // The buffer size follows the ROM_SIZE value that the chain preserved: 0x40010 is 262160
    // bytes.
    EXPECT_EQ(project.ROM.size(), 0x40010u);
}

// The list holds the starting points the chain accepts. 0 is absent because no row starts there,
// and 971 because it is already the final version; both have tests of their own.
INSTANTIATE_TEST_SUITE_P(OldProjects, UpgradeFrom, ::testing::Values(-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // Test names may not contain a minus sign, so -1 needs a word instead
                             // of its number.
                             return p.param < 0 ? std::string("NoVersion") : "V" + std::to_string(p.param);
                         });

TEST_F(Upgrade, VersionsTheChainCannotReach)
{
    struct Case {
        std::string version; // empty: no key at all
        std::string message;
    };
    // The first three messages name the row that did not fit, not the project's version. 0 is
    // neither the start nor the target of the row from -1 to 1, so that row is reported; 500 and
    // 970 lie between 10 and 971, so the last row is.
    const Case cases[] = {
        {"0", "Unable to perform conversion from version -1 to 1"},
        {"500", "Unable to perform conversion from version 10 to 971"},
        {"970", "Unable to perform conversion from version 10 to 971"},
        {"972", "Version 972 is newer than the latest version than this program can support (971)."},
    };
    for (const auto& c : cases) {
        UpgradeFixture::write_old_project(project_folder(), 10);
        Ini::WriteString(project_file(), "PROJECT", "version", c.version);
        // Taken after the version was written, or the comparison below would report the test's own
        // edit as a change made by the upgrade.
        const auto before = snapshot(project_folder());
        auto r = UpgradeProject(project_file());
        EXPECT_FALSE(r.first) << c.version;
        EXPECT_EQ(r.second, c.message);
        EXPECT_EQ(snapshot(project_folder()), before) << c.version;
    }
    EXPECT_TRUE(working_folders().empty());
}

TEST_F(Upgrade, CurrentProjectIsLeftAlone)
{
    UpgradeFixture::write_old_project(project_folder(), 10);
    // Only the number is changed and the content stays that of version 10. A step that ran by
    // mistake would therefore find something to convert and alter the snapshot.
    Ini::WriteString(project_file(), "PROJECT", "version", "971");
    const auto before = snapshot(project_folder());
    // The snapshot compares content only, so a rewrite with identical bytes would go unnoticed
    // without the file time.
    const auto time = fs::last_write_time(project_file());
    auto r = UpgradeProject(project_file());
    EXPECT_TRUE(r.first);
    EXPECT_EQ(snapshot(project_folder()), before);
    EXPECT_EQ(fs::last_write_time(project_file()), time);
}

TEST_F(Upgrade, MissingProjectFile)
{
    const std::string missing = in_project("Nothing.do1rom");
    // A missing file counts as needing an upgrade, which leads the caller on to UpgradeProject and
    // its clear message.
    EXPECT_TRUE(NeedsProjectUpgrade(missing));
    auto r = UpgradeProject(missing);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "The project file can't be upgraded because it wasn't found");
}

// The user cancels at version 9: the project stays byte for byte as it was, apart from the
// error file that tells what went wrong.
TEST_F(Upgrade, FailedStepLeavesTheProjectAsItWas)
{
    // The named section is left out of the template, so step 9 cannot copy it and has errors to
    // ask about. Starting at -1 means that the earlier steps have already changed the working copy
    // by then, and all of that must be dropped.
    UpgradeFixture::write_template(program_folder(), {{"bridgescene"}});
    UpgradeFixture::write_old_project(project_folder(), -1);
    const auto before = snapshot(project_folder());
    // The scripted reply false stands for Cancel, and true for OK.
    answers = {false};
    auto r = UpgradeProject(project_file());
    EXPECT_FALSE(r.first);
    EXPECT_EQ(
        r.second,
        "You chose to abort the upgrade.\nErrors were written to the project folder file 'Quest.upgrade-err.txt'.");

    auto after = snapshot(project_folder());
    // This has to stop the test when the file is absent, because the subscript on the next line
    // would insert an empty entry into the map and hide the real cause.
    ASSERT_EQ(after.count("Quest.upgrade-err.txt"), 1u);
    const std::string errors = after["Quest.upgrade-err.txt"];
    EXPECT_EQ(errors.rfind("Section copy from app INI failed.\n -> ", 0), 0u) << errors;
    EXPECT_NE(errors.find(", section: bridgescene, value: \n"), std::string::npos);
    after.erase("Quest.upgrade-err.txt");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(working_folders().empty());
}

TEST_F(Upgrade, AnOldErrorFileStaysUnlessReplaced)
{
    // From version 9 the step that writes the error file is not run, so nothing may touch the old
    // one. The second half starts at 8 with an incomplete template, which makes that step run and
    // write a new file.
    UpgradeFixture::write_old_project(project_folder(), 9);
    write_text(in_project("Quest.upgrade-err.txt"), "old errors\n");
    ASSERT_TRUE(UpgradeProject(project_file()).first);
    EXPECT_EQ(read_text(in_project("Quest.upgrade-err.txt")), "old errors\n");

    UpgradeFixture::write_template(program_folder(), {{"gold"}});
    UpgradeFixture::write_old_project(project_folder(), 8);
    // With OK the chain goes on to 971 in spite of the copy errors, and the error file must still
    // reach the project folder.
    answers = {true};
    ASSERT_TRUE(UpgradeProject(project_file()).first);
    EXPECT_NE(read_text(in_project("Quest.upgrade-err.txt")).find("section: gold"), std::string::npos);
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(project_file()), 971);
}

// Files whose times lie ahead of the clock (an archive from a machine set ahead) still come back.
TEST_F(Upgrade, CopyBackIgnoresFileTimes)
{
    UpgradeFixture::write_old_project(project_folder(), 9);
    // Files written during the upgrade get the current time and so look two days older than the
    // originals. A copy back that took only newer files would skip them and leave the project at
    // version 9.
    const auto ahead = fs::file_time_type::clock::now() + std::chrono::hours(48);
    for (const auto& e : fs::directory_iterator(project_folder()))
        if (e.is_regular_file())
            fs::last_write_time(e.path(), ahead);
    // The clean ROM is often kept read-only; the upgrade does not change it.
    fs::permissions(in_project("Quest.rom.clean"), fs::perms::owner_write, fs::perm_options::remove);
    auto r = UpgradeProject(project_file());
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_TRUE(working_folders().empty());
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(project_file()), 971);
    EXPECT_EQ(get(in_project("Quest.values"), "SHIPVIS_OFFSET", "value"), "0x3C001");
}

TEST_F(Upgrade, CopyBackReplacesChangedFilesOnly)
{
    const std::string work = root / "work";
    const std::string prj = root / "prj";
    write_text(work + "/changed.ini", "new");
    write_text(work + "/same.rom", "clean");
    write_text(prj + "/changed.ini", "old");
    write_text(prj + "/same.rom", "clean");
    // This file has no counterpart in the working folder. It has to survive, so the copy back may
    // add and replace files but not mirror the folder.
    write_text(prj + "/own.txt", "own");
    const auto read_only = [](const std::string& path) {
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    // A read-only file that did not change is no obstacle.
    read_only(prj + "/same.rom");
    // Only content decides what is replaced: both copies of same.rom hold "clean", so the missing
    // write permission does not matter.
    ASSERT_TRUE(CopyUpgradeBack(prj, work).first);
    EXPECT_EQ(snapshot(prj),
              (std::map<std::string, std::string>{{"changed.ini", "new"}, {"same.rom", "clean"}, {"own.txt", "own"}}));

    // A changed file that cannot be replaced stops the copy before anything is replaced.
    write_text(work + "/changed.ini", "newer");
    // The name sorts after changed.ini, so a copy that went by name and failed on the way would
    // already have replaced the first file. Unchanged content below shows that the obstacle is
    // found beforehand.
    write_text(work + "/zlast.ini", "z");
    write_text(prj + "/zlast.ini", "old");
    read_only(prj + "/zlast.ini");
    const auto before = snapshot(prj);
    auto r = CopyUpgradeBack(prj, work);
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "Unable to copy upgrade files back to the project");
    EXPECT_EQ(snapshot(prj), before);
}

// The driver's rules, on steps that only record their calls.
class Driver : public UpgradeFixture::Test {
protected:
    // The from and to pairs are taken from the real table, so these tests follow it when a row is
    // added; just the work is replaced by a stub. The default 0 is the target of no row and
    // therefore means that none fails.
    std::vector<UpgradeRow> rows(int failing_target = 0, bool throwing = false)
    {
        std::vector<UpgradeRow> out;
        for (const auto& row : UpgradeSteps()) {
            // The two settings are captured by value because the stubs run after this function has
            // returned. They also hold the fixture's pointer, so the rows must not outlive the
            // test.
            out.push_back({row.from, row.to,
                           [this, failing_target, throwing](int from, int to, const std::string& folder,
                                                            const std::string& project) -> pair_result<std::string> {
                               // Recorded before the failure is decided, so the failing row also
                               // appears in the list.
                               calls.push_back(to);
                               EXPECT_NE(Paths::GetDirectory(project), project_folder());
                               EXPECT_EQ(Paths::GetDirectory(project), folder);
                               // Each step must find its own source version in the file, which
                               // holds only if the driver records the new version after a step and
                               // before the next one starts.
                               EXPECT_EQ(CVarnholdProject::ReadProjectVersion(project), from);
                               // A visible change in the working copy: it must arrive in the
                               // project after a complete chain and must not appear there after a
                               // failed one.
                               Ini::WriteString(project, "TRACE", std::to_string(to), "ran");
                               if (to == failing_target) {
                                   if (throwing)
                                       throw std::runtime_error("boom");
                                   return {false, "step " + std::to_string(to) + " failed"};
                               }
                               return {true, std::string()};
                           }});
        }
        return out;
    }
    // Targets of the rows that ran, in the order of their calls.
    std::vector<int> calls;
};

TEST_F(Driver, RunsFromTheProjectsVersionOn)
{
    UpgradeFixture::write_old_project(project_folder(), 5);
    ASSERT_TRUE(UpgradeProject(project_file(), rows()).first);
    // The project is at 5, so the rows up to target 5 are passed over without a call and the first
    // stub to run is the one from 5 to 6.
    EXPECT_EQ(calls, (std::vector<int>{6, 7, 8, 9, 10, 971}));
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(project_file()), 971);
    EXPECT_EQ(get(project_file(), "TRACE", "971"), "ran");
}

TEST_F(Driver, AFailedRowStopsTheChain)
{
    UpgradeFixture::write_old_project(project_folder(), -1);
    const auto before = snapshot(project_folder());
    // Targets 1 to 3 succeed and leave their TRACE entries in the working copy, then 4 fails. The
    // unchanged snapshot shows that a partial chain is not copied back.
    auto r = UpgradeProject(project_file(), rows(4));
    EXPECT_FALSE(r.first);
    EXPECT_EQ(r.second, "step 4 failed");
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(snapshot(project_folder()), before);
    EXPECT_TRUE(working_folders().empty());
}

TEST_F(Driver, AnExceptionPassesThroughAndCleansUp)
{
    UpgradeFixture::write_old_project(project_folder(), 7);
    const auto before = snapshot(project_folder());
    // From 7 the row to 8 completes and the row to 9 throws, so the working folder has to be
    // removed while the exception passes through the driver.
    EXPECT_THROW(UpgradeProject(project_file(), rows(9, true)), std::runtime_error);
    EXPECT_EQ(snapshot(project_folder()), before);
    EXPECT_TRUE(working_folders().empty());
}

TEST_F(Driver, StepChecks)
{
    UpgradeFixture::write_old_project(project_folder(), 5);
    const std::string P = project_file();
    // The project is at 5. A row whose target equals that is done, one whose source equals it
    // applies, and the row from 6 to 7 matches on neither side.
    EXPECT_EQ(CheckUpgradeStep(P, 4, 5).check, UpgradeStepCheck::AlreadyDone);
    EXPECT_EQ(CheckUpgradeStep(P, 5, 6).check, UpgradeStepCheck::Apply);
    auto mismatch = CheckUpgradeStep(P, 6, 7);
    EXPECT_EQ(mismatch.check, UpgradeStepCheck::VersionMismatch);
    EXPECT_EQ(mismatch.text, "Unable to perform conversion from version 6 to 7");

    // A failed step does not record its version.
    auto r = RunUpgradeStep(5, 6, project_folder(), P, [](int, int, const std::string&, const std::string&) {
        return pair_result<std::string>{false, std::string("no")};
    });
    EXPECT_EQ(r.second, "no");
    EXPECT_EQ(CVarnholdProject::ReadProjectVersion(P), 5);
}

TEST_F(Driver, WorkingCopyHoldsTopLevelFilesInAPrivateFolder)
{
    UpgradeFixture::write_old_project(project_folder(), 5);
    auto copy = MakeUpgradeWorkingCopy(project_file());
    ASSERT_TRUE(copy.first) << copy.second;
    // On success the second member is the path of the copied project file; on failure it is the
    // error text, hence the ASSERT before this line.
    const std::string folder = Paths::GetDirectory(copy.second);
    EXPECT_EQ(Paths::GetFileName(copy.second), "Quest.do1rom");
    // Access is for the owner alone, since the copy holds the user's project in a shared temporary
    // place. The mask keeps the ordinary permission bits and drops special ones such as the sticky
    // bit.
    EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);
    EXPECT_TRUE(exists(folder + "/Quest.values"));
    EXPECT_FALSE(exists(folder + "/asm"));
    // The driver was not involved, so the test has to remove the folder itself. Left behind, it
    // could count as a leftover in the tests that look for working folders.
    Paths::DirDeleteIfExists(folder);
}

} // namespace
