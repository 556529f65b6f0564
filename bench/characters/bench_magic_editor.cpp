// The magic editor on the generated demo ROM project, offscreen: from DoModal until entry 0 is
// shown (goal: under 50 ms), and an entry switch (the entry on show stored, the next loaded and its
// preview rebuilt; goal: under 5 ms each), over the 66 entries once, ten and a hundred times.
#include "bench/support/RomDemo.h"
#include "editors/characters/Magic.h"

#include "platform/ui/edit.h"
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
    return BenchSupport::OffscreenApp("bench_magic_editor");
}

using Demo = BenchSupport::RomDemo;

Demo& Get()
{
    return BenchSupport::SharedRomDemo("magicbench");
}

void BM_MagicStart(benchmark::State& state)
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
        CMagic editor;
        editor.m_proj = &d.project;
        ui.Drive(IDD_MAGIC, [&](Gui::Dialog& dlg) {
            seen = seen && editor.currentIndex == 0 && !editor.Get<Gui::Edit>(IDC_UNKNOWN).GetText().empty() &&
                   editor.m_preview.Count() == 2;
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show entry 0: " + failure).c_str());
}
BENCHMARK(BM_MagicStart)->Unit(benchmark::kMillisecond);

// The argument is the number of rounds through the 66 entries per iteration; "steps" entry switches.
void BM_MagicEntrySwitch(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    CMagic editor;
    editor.m_proj = &d.project;
    bool stepped = true;
    ui.Drive(IDD_MAGIC, [&](Gui::Dialog& dlg) {
        const int count = editor.Get<Gui::ListBox>(IDC_MAGICLIST).GetCount();
        for (auto _ : state) {
            for (long round = 0; round < state.range(0); ++round)
                for (int i = 1; i <= count; ++i)
                    Gui::UserInput::Select(dlg, IDC_MAGICLIST, i % count);
            stepped = stepped && editor.currentIndex == 0;
        }
        state.counters["steps"] = static_cast<double>(count * state.range(0));
        dlg.EndDialog(IDCANCEL);
    });
    editor.DoModal();
    if (!stepped || !failure.empty())
        state.SkipWithError(("the editor did not step: " + failure).c_str());
}
BENCHMARK(BM_MagicEntrySwitch)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
