// Every name list of the entry loader for the generated ROM project, as an editor that shows
// them all would ask for them; the goal is under 2 ms for the whole set.
#include "labels/EntriesLoader.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

namespace {

// The project is generated and loaded once, on first use, and then kept for the life of the
// process. Each timed iteration asks one loader for its lists through AllLists, which adds up
// their sizes. The benchmark runs twice, without and with the index shown, and reports the sum as
// a counter.
CVarnholdProject& Project()
{
    static CVarnholdProject* project = [] {
        auto* p = new CVarnholdProject;
        // The order matters: the files must be generated in the folder before Load can fill the
        // project from them.
        const std::string folder = Os::TempFolder::CreateFolder("generated");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, *p);
        return p;
    }();
    return *project;
}

std::size_t AllLists(CEntriesLoader& l, CVarnholdProject& p, bool showIndex)
{
    // The sum uses every list's result, and gives the caller one number to report and to keep from
    // being optimised away.
    std::size_t n = 0;
    n += l.LoadTruncatedDialogueEntries(p, 30, showIndex).size();
    n += l.LoadArmorEntries(p, showIndex).size();
    n += l.LoadAttackEntries(p, showIndex).size();
    n += l.LoadBattleMessageEntries(p, showIndex).size();
    n += l.LoadClassEntries(p, showIndex).size();
    n += l.LoadDialogueEntries(p, showIndex).size();
    n += l.LoadShortDialogueEntries(p, showIndex).size();
    n += l.LoadEnemyEntries(p, showIndex).size();
    n += l.LoadGoldItemEntries(p, showIndex).size();
    n += l.LoadItemEntries(p, showIndex).size();
    n += l.LoadMagicEntries(p, showIndex).size();
    n += l.LoadOutOfBattleMagicEntries(p, showIndex).size();
    n += l.LoadPotionEntries(p, showIndex).size();
    n += l.LoadWeaponEntries(p, showIndex).size();
    n += l.LoadTreasureItemEntries(p, showIndex).size();
    return n;
}

void BM_EveryNameList(benchmark::State& state)
{
    CVarnholdProject& project = Project();
    // Made before the loop, so constructing the loader is not measured; all iterations share it.
    CEntriesLoader loader(&project);
    // The registered arguments 0 and 1 become false and true.
    const bool showIndex = state.range(0) != 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = AllLists(loader, project, showIndex);
        benchmark::DoNotOptimize(entries);
    }
    // The total of the last iteration, not a sum over all of them.
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_EveryNameList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
