// The shop, starting items and party setup editors on the generated demo ROM project, offscreen:
// each from DoModal until its first shop or its fields are shown (goal: under 50 ms each), and a
// relink of the shop area with its check of all seventy shops (goal: under 1 ms), on the game's
// area and on areas ten and a hundred times larger (a relink moves the area behind the block).
#include "editors/text_items/PartySetup.h"
#include "editors/text_items/Shop.h"
#include "editors/text_items/ShopArea.h"
#include "editors/text_items/StartingItems.h"

#include "core/ini_functions.h"
#include "labels/EntriesLoader.h"
#include "platform/os/ProcessRunner.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/scripted_ui.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "ui/AppSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace TextItems;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_item_editors";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Demo {
    std::string folder;
    std::unique_ptr<AppSettings> settings;
    CVarnholdProject project;
    bool ok = false;
};

Demo& Get()
{
    static Demo* d = [] {
        auto* x = new Demo;
        x->folder = Os::TempFolder::CreateFolder("itembench");
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", x->folder, "--seed", "1", "--no-zip"};
        request.working_folder = x->folder;
        request.timeout_ms = 120000;
        const Os::ProcessResult r = Os::RunProcess(request);
        if (!r.started || r.exit_code != 0)
            return x;
        x->settings = std::make_unique<AppSettings>(x->folder + "/unused.appsettings");
        x->ok = x->project.LoadProject(x->folder + "/Demo/Demo.do1rom").success && x->project.LoadRomSize().success &&
                x->project.LoadSharedData().empty();
        x->project.ApplicationSettings = x->settings.get();
        return x;
    }();
    return *d;
}

template <class Editor>
void Start(benchmark::State& state, int dialog, const std::function<bool(Editor&)>& shown,
           CEntriesLoader* loader = nullptr)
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
        if constexpr (std::is_same_v<Editor, CShop>)
            editor.m_loader = loader;
        ui.Drive(dialog, [&](Gui::Dialog& dlg) {
            seen = seen && shown(editor);
            dlg.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    if (!seen || !failure.empty())
        state.SkipWithError(("the editor did not show its data: " + failure).c_str());
}

void BM_ShopStart(benchmark::State& state)
{
    CEntriesLoader loader(&Get().project);
    Start<CShop>(
        state, IDD_SHOP, [](CShop& e) { return e.m_kind == 0 && e.m_shop == 0 && e.m_kab > 0; }, &loader);
}
BENCHMARK(BM_ShopStart)->Unit(benchmark::kMillisecond);

void BM_StartingItemsStart(benchmark::State& state)
{
    Start<CStartingItems>(state, IDD_STARTINGITEMS, [](CStartingItems& e) {
        return e.Get<Gui::ComboBox>(IDC_STARTITEMS_COMBO_BRIDGE).GetCurSel() >= 0;
    });
}
BENCHMARK(BM_StartingItemsStart)->Unit(benchmark::kMillisecond);

void BM_PartySetupStart(benchmark::State& state)
{
    Start<CPartySetup>(state, IDD_PARTYSETUP,
                       [](CPartySetup& e) { return e.Get<Gui::ComboBox>(IDC_FIXEDPARTY_COMBO1).GetCount() > 0; });
}
BENCHMARK(BM_PartySetupStart)->Unit(benchmark::kMillisecond);

// One relink per iteration: an item added to Weapon 1, then removed again, each moving the area
// and checking every shop. The argument multiplies the area's size (the image grows to hold it).
void BM_ShopRelink(benchmark::State& state)
{
    Demo& d = Get();
    if (!d.ok) {
        state.SkipWithError("no demo project");
        return;
    }
    const std::string& values = d.project.ValuesPath;
    ShopLayout layout{Ini::ReadHex(values, "SHOP_OFFSET"), Ini::ReadHex(values, "SHOP_START"),
                      Ini::ReadHex(values, "SHOP_END"), Ini::ReadHex(values, "SHOP_PTRADD"),
                      Ini::ReadHex(values, "SHOP_MAXDATALENGTH")};
    layout.shopEnd = layout.shopStart + (layout.shopEnd - layout.shopStart) * state.range(0);
    std::vector<std::uint8_t> rom = d.project.ROM;
    rom.resize(std::max(rom.size(), static_cast<std::size_t>(layout.shopEnd)), 0xFF);
    ShopArea area(rom, layout);
    const int count = static_cast<int>(area.Read(0, 0).items.size());
    bool done = true;
    bool grown = false;
    for (auto _ : state) {
        done = done && (grown ? area.RemoveItem(0, 0, count) : area.AddItem(0, 0, count, {})).Done();
        grown = !grown;
    }
    state.counters["area_bytes"] = static_cast<double>(layout.shopEnd - layout.shopStart);
    if (!done)
        state.SkipWithError("a relink was refused");
}
BENCHMARK(BM_ShopRelink)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
