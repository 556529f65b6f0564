// An owner-drawn list box of 300 items repaints its visible rows on every mouse move over it; the
// goal is under 2 ms a move. Runs offscreen.
#include "ui/ClearListBox.h"

#include "platform/ui/dialog.h"
#include "platform/ui/list_box.h"
#include "platform/ui/resource_table.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The template is a namespace-scope string, so its bytes stay valid for as long as the resource
// table built from it. Item 10 is the list box the benchmark attaches to.
const std::string kScript =
    "// bench\n"
    "1 DIALOGEX 0, 0, 200, 200\n"
    "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE\n"
    "FONT 8, \"MS Shell Dlg\"\n"
    "BEGIN\n"
    "    LISTBOX 10,5,5,150,180,LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | "
    "WS_TABSTOP,WS_EX_CLIENTEDGE\n"
    "END\n";

// Counts its paints, so the run shows that every move painted.
class CountingList : public CClearListBox {
public:
    // Counts first, then hands over to the base class, so the measured paint does the full drawing
    // work.
    void DrawList(Gui::Canvas& canvas, const QRect& client) override
    {
        ++paints;
        CClearListBox::DrawList(canvas, client);
    }
    long paints = 0;
};

// Declaration order matters here: the dialog gets a pointer to the resources, and the list is
// attached to the dialog, so destruction in reverse order takes down the list first and the
// resources last.
void RepaintOnMouseMove(benchmark::State& state)
{
    Gui::ResourceInstance resources;
    resources.Add("B.RC", "RES_RC", {reinterpret_cast<const unsigned char*>(kScript.data()), kScript.size()});
    Gui::Dialog dialog(1, nullptr, &resources);
    if (!dialog.Create()) {
        state.SkipWithError("no dialog");
        return;
    }
    CountingList list;
    list.Attach(dialog, 10);
    Gui::ListBox box = dialog.Get<Gui::ListBox>(10);
    for (int i = 0; i < 300; ++i)
        box.AddString("Item " + std::to_string(i) + ": a name of some length");
    box.SetCurSel(5);
    QWidget* viewport = qobject_cast<QListWidget*>(dialog.Item(10))->viewport();
    // Lets the paints queued by filling and selecting run before the counter is zeroed, so they
    // are not counted as caused by moves.
    QApplication::processEvents();
    list.paints = 0;
    int y = 0;
    for (auto _ : state) {
        // Walks the pointer down one pixel per move and wraps, staying inside the viewport: with a
        // height of 200, y runs from 1 to 198 and then returns to 1.
        const QPointF p(20, 1 + (y++ % (viewport->height() - 2)));
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    state.counters["rows"] = viewport->height() / box.GetItemHeight(0);
    state.counters["paints_per_move"] = static_cast<double>(list.paints) / static_cast<double>(state.iterations());
}
BENCHMARK(RepaintOnMouseMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in when the QApplication is constructed, so this must come first.
    // A platform already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
