// The battle editor on the generated demo ROM project, offscreen: from DoModal until battle 0 is
// shown with its usage index built and its usage lines listed (goal: under 50 ms); stepping
// through the 128 battles (each step stores the battle on show, loads the next, rebuilds and draws
// its preview and refreshes the usage lines), one, ten and a hundred rounds; and the preview
// model drawing a formation of each type, ten and a hundred times as many.
#include "bench/support/RomDemo.h"
#include "editors/characters/Battle.h"

#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication& App()
{
    return BenchSupport::OffscreenApp("bench_battle_editor");
}

using Demo = BenchSupport::RomDemo;

Demo& Get()
{
    return BenchSupport::SharedRomDemo("battlebench");
}

void BM_BattleStartWithUsage(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    bool seen = true;
    for (auto _ : state) {
        CBattle editor;
        editor.m_proj = &d.project;
        ui.Drive(IDD_BATTLE, [&](Gui::Dialog& dlg) {
            seen = seen && editor.cur_battle == 0 && editor.ViewUsage && editor.UsageWin();
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show battle 0 with its usage: " + failure).c_str());
}
BENCHMARK(BM_BattleStartWithUsage)->Unit(benchmark::kMillisecond);

// The argument is the number of rounds through the 128 battles per iteration.
void BM_BattleStepThroughAll(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    CBattle editor;
    editor.m_proj = &d.project;
    ui.Drive(IDD_BATTLE, [&](Gui::Dialog& dlg) {
        for (auto _ : state)
            for (int round = 0; round < state.range(0); ++round)
                for (int b = 0; b < 128; ++b)
                    Gui::UserInput::Select(dlg, IDC_BATTLELIST, b);
        dlg.EndDialog(IDCANCEL);
    });
    editor.DoModal();
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 128);
}
BENCHMARK(BM_BattleStepThroughAll)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The preview model alone: one formation of each type, the argument times over.
void BM_PreviewFormations(benchmark::State& state)
{
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    const std::vector<std::uint8_t> rom(static_cast<std::size_t>(d.project.ROMSize), 0x5A);
    const Characters::PreviewTables tables = Characters::ReadPreviewTables(d.project.ValuesPath);
    for (auto _ : state)
        for (int k = 0; k < state.range(0); ++k)
            for (int type = 0; type < 5; ++type) {
                Characters::PreviewState s;
                s.type = type;
                s.pictures = {0, 2, 1, 3};
                s.quantities = {{{9, 9}, {9, 9}, {9, 9}, {9, 9}}};
                benchmark::DoNotOptimize(Characters::RenderFormation(rom, tables, s));
            }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_PreviewFormations)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
