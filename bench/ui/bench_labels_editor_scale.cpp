// The labels editor on one group of 1,000, 10,000 and 100,000 labels, opened until its rows are
// listed and saved after one edit (the copy over the real file included); the values editor on
// values files of as many sections, opened and every value listed. Goal: the cost per label or
// value flat within 2x, and the 100,000-label group opened and saved in under 1 s.
#include "ui/DlgEditScalars.h"
#include "ui/DlgEditStrings.h"

#include "core/FilePathRestorer.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// One application object serves every benchmark and size in this program. It is created on the
// first call, which each benchmark makes before touching any window.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_labels_editor_scale";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A project with a single label group of n entries. The scratch folder is declared first, so it is
// there when the constructor writes the files.
struct LabelsProject {
    TestSupport::ScratchFolder dir{"bench-labels-scale"};
    CVarnholdProject project;

    explicit LabelsProject(long n)
    {
        project.ProjectPath = dir / "Big.do1rom";
        project.ValuesPath = dir / "Big.values";
        project.StringsPath = dir / "Big.strings";
        // Ties the group to its size: BIGLABELS names BIG_COUNT, and the values file written next
        // gives BIG_COUNT the value n. Both streams are temporaries, closed and flushed at the end
        // of their statements.
        std::ofstream(project.ProjectPath, std::ios::binary)
            << "[PROJECT]\r\nname=Big\r\n[STRINGCOUNTS]\r\nBIGLABELS=BIG_COUNT\r\n";
        std::ofstream(project.ValuesPath, std::ios::binary) << "[BIG_COUNT]\r\nvalue=" << n << "\r\ntype=uint32\r\n";
        std::ofstream out(project.StringsPath, std::ios::binary);
        out << "[BIGLABELS]\r\n";
        for (long i = 0; i < n; ++i)
            out << i << "=Label number " << i << "\r\n";
    }
};

// Keeps one project per size, so the files are written once and outside the timed part. A new key
// starts as a null pointer, which triggers the build; holding the projects by pointer keeps the
// returned reference valid as the map grows.
LabelsProject& Project(long n)
{
    static std::map<long, std::unique_ptr<LabelsProject>> projects;
    auto& p = projects[n];
    if (!p)
        p = std::make_unique<LabelsProject>(n);
    return *p;
}

void BM_LabelsEditorOpenAndSave(benchmark::State& state)
{
    App();
    const long n = state.range(0);
    LabelsProject& p = Project(n);
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int rows = 0;
    int edit = 0;
    for (auto _ : state) {
        // The working copy is made before the clock starts, so it is not part of the figure; the
        // copy back over the real file, made by the save, is.
        Paths::FilePathRestorer restorer(p.project.StringsPath);
        CDlgEditStrings dialog;
        dialog.project = &p.project;
        dialog.saveCallback = [&restorer] { return restorer.Save(); };
        const auto start = Clock::now();
        // Unlike the other drivers here, this one does not call EndDialog: the click on OK both
        // saves and closes the dialog, which lets DoModal return.
        scripted.Drive(IDD_STRINGS, [&](Gui::Dialog&) {
            // Counted before the edit, so it shows what opening the group listed.
            rows = dialog.Get<Gui::ListView>(IDC_LISTELEMENTS).GetItemCount();
            // Edits the middle row, such as 500 of 1,000 or 50,000 of 100,000, so the row's
            // position scales with the group.
            dialog.BeginTextEdit(n / 2, 1);
            dialog.TextPopup().EditBox().SetText("edited " + std::to_string(++edit));
            dialog.TextPopup().OnOK();
            Gui::UserInput::Click(dialog, IDOK);
        });
        dialog.DoModal();
        // The clock stops when DoModal returns, so destroying the dialog object and deleting the
        // working copy are left out.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Makes the library report a rate per label: two iterations of 100,000 count as 200,000 items.
    // A steady rate across the sizes means a cost that grows in line with n.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["rows"] = rows;
    if (rows != n || !failure.empty())
        state.SkipWithError(("the group was not listed whole: " + failure).c_str());
}
BENCHMARK(BM_LabelsEditorOpenAndSave)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// Needs no strings file, as only the values editor is opened on it.
struct ValuesProject {
    TestSupport::ScratchFolder dir{"bench-values-scale"};
    CVarnholdProject project;

    explicit ValuesProject(long n)
    {
        project.ProjectPath = dir / "Big.do1rom";
        project.ValuesPath = dir / "Big.values";
        std::ofstream(project.ProjectPath, std::ios::binary) << "[PROJECT]\r\nname=Big\r\n";
        std::ofstream out(project.ValuesPath, std::ios::binary);
        // The remainder keeps each value within 16 bits: 99,999 is written as 0x869f. Switching
        // back to decimal right after it matters, since the stream keeps its base and the group,
        // the description and the next section name would otherwise come out in hex. A hundred
        // values share a group, so 100,000 of them make 1,000 groups.
        for (long i = 0; i < n; ++i)
            out << "[VALUE_" << i << "]\r\nvalue=0x" << std::hex << i % 0x10000 << std::dec
                << "\r\ntype=hex16\r\ngroup=Group " << i / 100 << "\r\ndesc=Value number " << i << "\r\n\r\n";
    }
};

// Opens and lists only, and cancels without a save, so the files stay as built and can be reused
// for every iteration of a size.
void BM_ValuesEditorOpenAndListAll(benchmark::State& state)
{
    App();
    const long n = state.range(0);
    static std::map<long, std::unique_ptr<ValuesProject>> projects;
    auto& p = projects[n];
    if (!p)
        p = std::make_unique<ValuesProject>(n);
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int rows = 0;
    for (auto _ : state) {
        Paths::FilePathRestorer restorer(p->project.ValuesPath);
        CDlgEditScalars dialog(nullptr, 113);
        dialog.project = &p->project;
        dialog.saveCallback = [&restorer] { return restorer.Save(); };
        dialog.groupFilter = {"Ram Values"}; // as the Values command opens it: "All" comes last
        dialog.exclude = true;
        // Starts after the dialog object is set up, so the figure covers opening the window,
        // listing all values and closing it.
        const auto start = Clock::now();
        scripted.Drive(IDD_SCALARS, [&](Gui::Dialog&) {
            Gui::ListBox groups = dialog.Get<Gui::ListBox>(IDC_SCALARS_LIST_GROUPS);
            Gui::UserInput::Select(dialog, IDC_SCALARS_LIST_GROUPS, groups.GetCount() - 1);
            rows = dialog.Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS).GetItemCount();
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["rows"] = rows;
    // Requires exactly one row per section; a shorter list would make the cost per value look
    // lower than it is.
    if (rows != n || !failure.empty())
        state.SkipWithError(("not every value was listed: " + failure).c_str());
}
BENCHMARK(BM_ValuesEditorOpenAndListAll)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace
