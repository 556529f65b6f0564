// The label groups over a new project's strings file: the largest list, every list in turn, and
// writing the default labels. The values file is the generator's, so each count read goes through
// a file of the game's size.
#include "labels/default_labels.h"
#include "labels/editor_label_functions.h"

#include "platform/os/ProcessRunner.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"
#include "tests/support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// A single project in a scratch folder feeds all the benchmarks here. Its constructor runs the
// fixture generator, points the project at its files, then writes the string counts and default
// labels that the loaders read. Project() builds it on first use, and each benchmark calls that
// before its timed loop, so the setup stays out of the figures. If any setup step fails the whole
// process exits, so no benchmark runs on a half-made project.
struct DefaultProject {
    TestSupport::ScratchFolder dir{"bench-labels"};
    CVarnholdProject project;

    DefaultProject()
    {
        Os::ProcessRequest run;
        run.program = TOLVANE_PYTHON;
        run.args = {TOLVANE_FIXTUREGEN, "rom", "--out", dir.path(), "--seed", "1"};
        // The generator's standard output goes to a log in the scratch folder, apart from the
        // benchmark's own report.
        run.stdout_path = dir / "fixturegen.log";
        run.timeout_ms = 60000;
        const Os::ProcessResult result = Os::RunProcess(run);
        // Three separate failures: the program could not be started, it ran past the 60 seconds,
        // or it ended with a non-zero code.
        if (!result.started || result.timed_out || result.exit_code != 0) {
            std::fprintf(stderr, "the fixture generator failed\n");
            std::exit(1);
        }
        project.ProjectPath = dir / "Bench.do1rom";
        // The values file has to come from the generator run above, since the constructor writes
        // only the project and strings files.
        project.ValuesPath = dir / "game.values";
        project.StringsPath = dir / "Bench.strings";
        // The labels are written only if the counts were; either failure ends the process.
        if (!WriteStringCounts(project.ProjectPath) || !DefaultLabels::WriteDefaultLabels(project.StringsPath)) {
            std::fprintf(stderr, "cannot write the project\n");
            std::exit(1);
        }
    }
};

DefaultProject& Project()
{
    static DefaultProject p;
    return p;
}

// Goal: under 2 ms.
void BM_LoadTreasureLabels(benchmark::State& state)
{
    CVarnholdProject& project = Project().project;
    for (auto _ : state)
        benchmark::DoNotOptimize(Editorlabels::LoadTreasureLabels(project));
}
BENCHMARK(BM_LoadTreasureLabels)->Unit(benchmark::kMillisecond);

// Goal: all twenty lists under 10 ms.
void BM_LoadEveryGroup(benchmark::State& state)
{
    using namespace Editorlabels;
    using Loader = std::function<Entries(CVarnholdProject&)>;
    // Loaders that take a second argument are wrapped in lambdas, because a std::function with one
    // parameter cannot supply it. A loader added here also counts towards the time goal for the
    // whole set.
    const std::vector<Loader> loaders{
        LoadWepMagLabels,
        LoadAILabels,
        LoadShopLabels,
        LoadPatternTableLabels,
        LoadBackdropLabels,
        LoadONTeleportLabels,
        [](CVarnholdProject& p) { return LoadNNTeleportLabels(p, true); },
        [](CVarnholdProject& p) { return LoadNOTeleportLabels(p, true); },
        LoadTreasureLabels,
        LoadStdMapLabels,
        LoadTilesetLabels,
        [](CVarnholdProject& p) { return LoadSpriteLabels(p, true); },
        LoadSpriteGraphicLabels,
        LoadBattleLabels,
        [](CVarnholdProject& p) { return LoadDialogueLabels(p, true); },
        LoadSpecialTileLabels,
        LoadMiscCoordLabels,
        LoadAilEffectLabels,
        LoadElementLabels,
        LoadEnemyCategoryLabels,
    };
    CVarnholdProject& project = Project().project;
    for (auto _ : state)
        for (const auto& load : loaders)
            benchmark::DoNotOptimize(load(project));
}
BENCHMARK(BM_LoadEveryGroup)->Unit(benchmark::kMillisecond);

// Goal: under 10 ms for a new file.
void BM_WriteDefaultLabels(benchmark::State& state)
{
    // A file of its own, so that removing and rewriting it leaves the strings file used by the
    // loading benchmarks untouched.
    const std::string file = Project().dir / "New.strings";
    for (auto _ : state) {
        // Without this, only the first iteration would write a new file. The result is ignored
        // because the file may not exist yet, and the removal is part of the measured time.
        std::remove(file.c_str());
        if (!DefaultLabels::WriteDefaultLabels(file))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_WriteDefaultLabels)->Unit(benchmark::kMillisecond);

} // namespace
