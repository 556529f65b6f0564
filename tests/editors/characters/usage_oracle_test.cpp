// The usage index over the generated ROM demo: the uses of every battle and every enemy, in order,
// equal the generator's own reading (expect_usage.py).
#include "core/ini_functions.h"
#include "editors/characters/EnemyBattleUsageData.h"
#include "editors/characters/UsageIncluders.h"
#include "platform/os/ProcessRunner.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Characters;

namespace {

// Two scripts supply the expected side: the fixture generator builds a demo project in a scratch
// folder, and expect_usage.py then writes the uses it reads there as a text table. The test parses
// that table, loads the same demo through the project class and compares the index's records for
// each battle id and then for each enemy id, order included. The tools must run first and in that
// order, since the table and the project load both depend on the generated files. RunTool throws
// on a failed run, so the comparison never starts from the output of a failed tool.
void RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& out)
{
    Os::ProcessRequest request;
    request.program = args.at(0);
    request.args.assign(args.begin() + 1, args.end());
    request.working_folder = folder;
    request.stdout_path = out;
    // Two minutes; a script still running then is reported as timed out and fails the test.
    request.timeout_ms = 120000;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started || result.timed_out || result.exit_code != 0)
        throw std::runtime_error("failed: " + args.at(1));
}

TEST(EnemyBattleUsageData, EveryBattleAndEnemyAsTheGeneratorReadsThem)
{
    TestSupport::ScratchFolder folder("usagegen");
    const std::string out = folder.path();
    const std::string demo = out + "/Demo/Demo";
    RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "all", "--out", out, "--seed", "1"}, out, out + "/tool.log");
    RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/characters/expect_usage.py", TOLVANE_FIXTUREGEN,
             demo + ".values", demo + ".work.nes", demo + ".dialogue"},
            out, out + "/usage.tsv");

    std::map<int, std::vector<sUseData>> expected, expectedEnemies;
    std::ifstream in(out + "/usage.tsv");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string tag;
        int who, type, id, value, slot, formation, chance, x, y;
        // The columns follow the field order of sUseData after the tag and the id, so a new field
        // there needs a column here and in the script.
        fields >> tag >> who >> type >> id >> value >> slot >> formation >> chance >> x >> y;
        (tag == "B" ? expected : expectedEnemies)[who].push_back(
            {static_cast<UseDataType>(type), id, value, slot, formation, chance, x, y});
    }
    // every kind of use is there
    std::map<int, int> kinds;
    for (const auto& [battle, uses] : expected)
        for (const sUseData& use : uses)
            ++kinds[static_cast<int>(use.type)];
    // Equal lists prove little about a use type that the demo lacks, so the test first insists on
    // four distinct types.
    ASSERT_EQ(kinds.size(), 4u);

    // The project as the editors have it: its values and dialogue ini, the working ROM loaded.
    CVarnholdProject project;
    const auto loaded = project.LoadProject(demo + ".do1rom");
    ASSERT_TRUE(loaded.success) << loaded.value;
    project.ROM = TestSupport::ReadBytes(project.WorkRomPath);
    ASSERT_FALSE(project.ROM.empty());
    EnemyBattleUsageData usage;
    usage.Load(&project);
    // Records are compared, not text, so the formatter may return an empty line.
    const auto line = [](CVarnholdProject&, const sUseData&) { return std::string(); };
    for (int battle = 0; battle < 128; ++battle) {
        SCOPED_TRACE(battle);
        usage.ClearResults();
        ASSERT_TRUE(usage.UpdateUseData(battle, BattleIncluder(), line));
        // For a battle without a line in the table, operator[] yields an empty list, so the index
        // must find nothing either.
        EXPECT_EQ(usage.Records(), expected[battle]);
    }

    // The enemies, through their battles' formations; some enemy is used in both formations.
    const int enemies = Ini::ReadDec(demo + ".values", "ENEMY_COUNT");
    const UseDataIncluder enemyIncluder = EnemyIncluder(project, Ini::ReadHex(demo + ".values", "BATTLE_OFFSET"),
                                                        Ini::ReadHex(demo + ".values", "BATTLE_BYTES"));
    std::map<int, int> formations;
    for (int enemy = 0; enemy < enemies; ++enemy) {
        SCOPED_TRACE(enemy);
        usage.ClearResults();
        ASSERT_TRUE(usage.UpdateUseData(enemy, enemyIncluder, line));
        EXPECT_EQ(usage.Records(), expectedEnemies[enemy]);
        for (const sUseData& use : usage.Records())
            ++formations[static_cast<int>(use.formation)];
    }
    // Two distinct formation values must have turned up across the enemies, or one of the
    // formations went untested.
    EXPECT_EQ(formations.size(), 2u);
}

} // namespace
