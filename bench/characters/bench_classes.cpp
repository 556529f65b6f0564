// The classes editor on the generated demo ROM project, offscreen: from DoModal until class 0 is
// shown with its simulated totals (goal: under 50 ms), and a class switch: the class on show
// stored, the next one loaded and its totals simulated again by the change notices of its fields
// (goal: under 5 ms). The switches run over 1, 10 and 100 rounds of the twelve classes in one
// showing: the cost of a switch stays the same however long the editor is used.
#include "bench/support/RomDemo.h"
#include "editors/characters/Classes.h"

#include "platform/ui/list_box.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/static.h"
#include "platform/ui/win_codes.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication& App()
{
    return BenchSupport::OffscreenApp("bench_classes");
}

using Demo = BenchSupport::RomDemo;

Demo& Get()
{
    return BenchSupport::SharedRomDemo("classbench");
}

bool TotalsShown(Gui::Dialog& d)
{
    return d.Get<Gui::Static>(IDC_TOTALHP4).GetText().rfind("HP: ", 0) == 0;
}

void BM_ClassesStart(benchmark::State& state)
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
        CClasses editor;
        editor.m_proj = &d.project;
        ui.Drive(IDD_CLASSES, [&](Gui::Dialog& dlg) {
            seen = seen && editor.cur_class == 0 && TotalsShown(dlg);
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show class 0: " + failure).c_str());
}
BENCHMARK(BM_ClassesStart)->Unit(benchmark::kMillisecond);

// One class switch per iteration, as the list's selection change makes it.
void BM_ClassSwitch(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    CClasses editor;
    editor.m_proj = &d.project;
    const long long rounds = state.range(0);
    bool seen = true;
    ui.Drive(IDD_CLASSES, [&](Gui::Dialog& dlg) {
        auto list = dlg.Get<Gui::ListBox>(IDC_CLASSLIST);
        const int count = list.GetCount();
        for (auto _ : state) {
            for (long long k = 0; k < rounds * count; ++k) {
                list.SetCurSel(static_cast<int>((k + 1) % count));
                dlg.Notify(IDC_CLASSLIST, LBN_SELCHANGE);
            }
        }
        seen = TotalsShown(dlg) && editor.cur_class == list.GetCurSel();
        state.SetItemsProcessed(state.iterations() * rounds * count);
        dlg.EndDialog(IDCANCEL);
    });
    editor.DoModal();
    if (!seen || !failure.empty())
        state.SkipWithError(("the switches did not show their classes: " + failure).c_str());
}
BENCHMARK(BM_ClassSwitch)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
