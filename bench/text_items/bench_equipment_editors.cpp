// The weapon, armor and special attack editors on the generated demo ROM project, offscreen: each
// from DoModal until its first record is shown (goal: under 50 ms each), and the weapon editor
// stepping through all 40 weapons, each step storing the record on show, loading the next and
// drawing its preview (goal: under 50 ms for the 40), then ten and a hundred times as many steps.
#include "bench/support/RomDemo.h"
#include "editors/text_items/Armor.h"
#include "editors/text_items/Attack.h"
#include "editors/text_items/Weapon.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/user_input.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

QApplication& App()
{
    return BenchSupport::OffscreenApp("bench_equipment_editors");
}

using Demo = BenchSupport::RomDemo;

Demo& Get()
{
    return BenchSupport::SharedRomDemo("equipbench");
}

template <class Editor>
void Start(benchmark::State& state, int dialog, const std::function<bool(Editor&)>& shown)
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
        Editor editor;
        editor.m_proj = &d.project;
        ui.Drive(dialog, [&](Gui::Dialog& dlg) {
            seen = seen && shown(editor);
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show its data: " + failure).c_str());
}

void BM_WeaponStart(benchmark::State& state)
{
    Start<CWeapon>(state, IDD_WEAPON,
                   [](CWeapon& e) { return e.cur_weapon == 0 && !e.Get<Gui::Edit>(IDC_HIT).GetText().empty(); });
}
BENCHMARK(BM_WeaponStart)->Unit(benchmark::kMillisecond);

void BM_ArmorStart(benchmark::State& state)
{
    Start<CArmor>(state, IDD_ARMOR,
                  [](CArmor& e) { return e.cur_armor == 0 && !e.Get<Gui::Edit>(IDC_EVADE).GetText().empty(); });
}
BENCHMARK(BM_ArmorStart)->Unit(benchmark::kMillisecond);

void BM_AttackStart(benchmark::State& state)
{
    Start<CAttack>(state, IDD_ATTACK,
                   [](CAttack& e) { return e.m_attack == 0 && !e.Get<Gui::Edit>(IDC_UNKNOWN).GetText().empty(); });
}
BENCHMARK(BM_AttackStart)->Unit(benchmark::kMillisecond);

// The argument is the number of rounds through the 40 weapons per iteration.
void BM_WeaponStepThroughAll(benchmark::State& state)
{
    App();
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    std::string failure;
    Gui::ScriptedUi ui([&](const std::string& m) { failure = m; });
    CWeapon editor;
    editor.m_proj = &d.project;
    bool stepped = true;
    ui.Drive(IDD_WEAPON, [&](Gui::Dialog& dlg) {
        const int count = editor.Get<Gui::ListBox>(IDC_WEAPONLIST).GetCount();
        for (auto _ : state) {
            for (long round = 0; round < state.range(0); ++round)
                for (int i = 1; i <= count; ++i)
                    Gui::UserInput::Select(dlg, IDC_WEAPONLIST, i % count);
            stepped = stepped && editor.cur_weapon == 0;
        }
        state.counters["steps"] = static_cast<double>(count * state.range(0));
        dlg.EndDialog(IDCANCEL);
    });
    editor.DoModal();
    if (!stepped || !failure.empty())
        state.SkipWithError(("the editor did not step: " + failure).c_str());
}
BENCHMARK(BM_WeaponStepThroughAll)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
