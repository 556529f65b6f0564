// The array editor opening a 256-element byte[] offscreen: the window built from its template,
// the text parsed, one row per element, the columns sized, the popups made, and the window gone
// again. The goal is under 20 ms.
#include "ui/InplaceArrayEdit.h"

#include "core/type_support.h"
#include "platform/ui/dialog.h"
#include "platform/ui/scripted_ui.h"
#include "res/resource_subeditors.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_inplace_array_edit";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_OpenByteArray256(benchmark::State& state)
{
    App();
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    const std::string text = Types::bytevec(bytes);
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int rows = 0;
    for (auto _ : state) {
        CInplaceArrayEdit edit;
        edit.m_type = "byte[]";
        edit.m_arrayText = text;
        edit.m_newElement = "0x00";
        scripted.Drive(IDD_INPLACEARRAYEDIT, [&](Gui::Dialog& d) {
            rows = edit.List().GetItemCount();
            d.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(edit.DoModal());
    }
    if (rows != 256 || !failure.empty())
        state.SkipWithError(("the editor did not open with 256 rows: " + failure).c_str());
}
BENCHMARK(BM_OpenByteArray256)->Unit(benchmark::kMillisecond);

} // namespace
