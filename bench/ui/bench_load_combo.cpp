// Filling a combo box with 256 names offscreen, as an editor fills its item lists; the goal is
// under 20 ms.
#include "ui/ui_helpers.h"

#include "labels/datanode.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resource_table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Must run before the first widget is made, since Qt widgets need an existing QApplication.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_load_combo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

const char kScript[] = "// bench\n"
                       "1 DIALOGEX 0, 0, 200, 60\n"
                       "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                       "FONT 8, \"MS Shell Dlg\"\n"
                       "BEGIN\n"
                       "    COMBOBOX 10,4,4,150,120,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL\n"
                       "END\n";

void BM_LoadCombo256(benchmark::State& state)
{
    App();
    Gui::ResourceInstance res;
    // sizeof counts the array's terminating zero, so one is taken off to pass the script text
    // alone.
    res.Add("B.RC", "RES_RC", {reinterpret_cast<const unsigned char*>(kScript), sizeof kScript - 1});
    Gui::Dialog dialog(1, nullptr, &res);
    if (!dialog.Create()) {
        state.SkipWithError("the dialog could not be built");
        return;
    }
    dialog.ShowWindow(SW_SHOW);
    std::vector<datanode<int>> names;
    // Gives "00: Name of thing 255" up to "FF: Name of thing 0". The two-digit hex prefix makes
    // text order equal to index order, so the sorted combo receives its names already in order.
    // The longest text has 21 characters and fits the buffer.
    for (int i = 0; i < 256; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%02X: Name of thing %d", i, 255 - i);
        names.emplace_back(text, i);
    }
    Gui::ComboBox combo = dialog.Get<Gui::ComboBox>(10);
    // The same combo is used throughout, so from the second iteration on LoadCombo is given one
    // that has been filled before.
    for (auto _ : state)
        benchmark::DoNotOptimize(Ui::LoadCombo(combo, names));
}
BENCHMARK(BM_LoadCombo256)->Unit(benchmark::kMillisecond);

} // namespace
