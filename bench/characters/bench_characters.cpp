// The enemy editor on the generated demo ROM project, offscreen: from DoModal until enemy 0 is
// shown, its usage index built and its usage window filled (goal: under 50 ms); the usage index
// built over all 61 maps and every talk routine plus one enemy's query (goal: under 20 ms); then
// the queries of all 128 enemies once, ten and a hundred times.
#include "bench/support/RomDemo.h"
#include "editors/characters/Enemy.h"
#include "editors/characters/UsageIncluders.h"
#include "editors/characters/UseDataText.h"

#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// One benchmark drives the real enemy dialog through a scripted UI, while the other two skip the
// dialog and call the usage data directly. They share one demo project from Get(), and each gives
// up with an error when that project is not ok. The dialog run needs App() called before the
// editor exists. The direct runs go through LoadedProject(), which loads the ROM and prepares the
// offsets and formatter once, outside the timed loops.
QApplication& App()
{
    return BenchSupport::OffscreenApp("bench_characters");
}

using Demo = BenchSupport::RomDemo;

Demo& Get()
{
    return BenchSupport::SharedRomDemo("characterbench");
}

void BM_EnemyStart(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    // Messages from the scripted UI land in failure and are looked at only after the loop, so a
    // failed drive ends as a skipped benchmark and not as a good time.
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    bool seen = true;
    for (auto _ : state) {
        CEnemy editor;
        editor.m_proj = &d.project;
        ui.Drive(IDD_ENEMY, [&](Gui::Dialog& dlg) {
            // This runs while the dialog is open. The leading seen && makes one bad iteration
            // stick: later good ones cannot turn the result true again.
            seen = seen && editor.currentIndex == 0 && !editor.Get<Gui::Edit>(IDC_EXP).GetText().empty() &&
                   editor.m_usageWindow.IsCreated() && !editor.m_usage.Weights().empty();
            // DoModal returns only once the dialog ends, so closing it here is also what ends the
            // timed iteration.
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show enemy 0 with its usage: " + failure).c_str());
}
BENCHMARK(BM_EnemyStart)->Unit(benchmark::kMillisecond);

struct Index {
    // A reference into the shared demo project, which must outlive this struct.
    CVarnholdProject& project;
    int battleOffset, battleBytes;
    Characters::UseDataFormatter formatter;
};

Index* LoadedProject()
{
    Demo& d = Get();
    if (!d.ok)
        return nullptr;
    // The initialiser runs once, on the first call that finds a usable project; the ok test above
    // keeps it from running on a failed one. Later calls return the same pointer, and the object
    // is never deleted.
    static Index* index = [&] {
        Io::load_binary(d.project.WorkRomPath, d.project.ROM);
        return new Index{d.project, Ini::ReadHex(d.project.ValuesPath, "BATTLE_OFFSET"),
                         Ini::ReadHex(d.project.ValuesPath, "BATTLE_BYTES"),
                         Characters::EnemyUseFormatter(Characters::UseLabels::Load(d.project))};
    }();
    return index;
}

void BM_UsageLoadAndOneQuery(benchmark::State& state)
{
    Index* x = LoadedProject();
    if (x == nullptr) {
        state.SkipWithError("no demo project");
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        // A fresh object in each iteration makes the index build part of every measurement, unlike
        // BM_UsageQueries, which builds it once before its loop.
        Characters::EnemyBattleUsageData usage;
        usage.Load(&x->project);
        usage.UpdateUseData(0, Characters::EnemyIncluder(x->project, x->battleOffset, x->battleBytes), x->formatter);
        lines = usage.Lines().size();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_UsageLoadAndOneQuery)->Unit(benchmark::kMillisecond);

// The argument is the number of rounds through the 128 enemies per iteration.
void BM_UsageQueries(benchmark::State& state)
{
    Index* x = LoadedProject();
    if (x == nullptr) {
        state.SkipWithError("no demo project");
        return;
    }
    Characters::EnemyBattleUsageData usage;
    usage.Load(&x->project);
    const auto includer = Characters::EnemyIncluder(x->project, x->battleOffset, x->battleBytes);
    for (auto _ : state)
        for (long round = 0; round < state.range(0); ++round)
            for (int enemy = 0; enemy < 128; ++enemy) {
                // One object serves every query here, so the previous enemy's results are cleared
                // before the next enemy is asked for.
                usage.ClearResults();
                usage.UpdateUseData(enemy, includer, x->formatter);
                benchmark::DoNotOptimize(usage.Lines().size());
            }
    // Queries per iteration, not over the whole run: with argument 10 this is 1,280.
    state.counters["queries"] = static_cast<double>(128 * state.range(0));
}
BENCHMARK(BM_UsageQueries)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
