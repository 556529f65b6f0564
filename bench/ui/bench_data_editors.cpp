// The values and labels editors offscreen on the generated ROM project: its values file, and its
// strings file filled with the default labels. Goals: the values editor from DoModal until "All"
// lists every row under 50 ms; the labels editor opened and every group shown in turn under
// 100 ms; a save of either after one edit (all values; a 256-label group), the copy over the real
// file included, under 20 ms.
#include "ui/DlgEditScalars.h"
#include "ui/DlgEditStrings.h"

#include "core/FilePathRestorer.h"
#include "labels/default_labels.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "project/project_file_keys.h"
#include "res/resource_subeditors.h"
#include "res/shared_resids.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, hence the statics. The
// lambda runs on the first call only, and the object is never deleted, so it is still there when
// other statics are destroyed.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_data_editors";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The scratch folder is the first member, so it exists before the constructor body writes into it
// and is removed only after the project object is gone.
struct DemoProject {
    TestSupport::ScratchFolder dir{"bench-editors"};
    CVarnholdProject project;

    DemoProject()
    {
        Os::ProcessRequest run;
        run.program = TOLVANE_PYTHON;
        run.args = {TOLVANE_FIXTUREGEN, "rom", "--out", dir.path(), "--seed", "1"};
        run.stdout_path = dir / "fixturegen.log";
        run.timeout_ms = 60000;
        const Os::ProcessResult result = Os::RunProcess(run);
        // Not starting, running past the 60,000 ms limit and a non-zero exit code all count as
        // failure. The process ends there, since no benchmark here can run without the generated
        // files.
        if (!result.started || result.timed_out || result.exit_code != 0) {
            std::fprintf(stderr, "the fixture generator failed\n");
            std::exit(1);
        }
        project.ProjectPath = dir / "Bench.do1rom";
        project.ValuesPath = dir / "game.values";
        project.StringsPath = dir / "Bench.strings";
        // The strings file is written only if the counts went into the project file, as the ||
        // stops at the first failure.
        if (!WriteStringCounts(project.ProjectPath) || !DefaultLabels::WriteDefaultLabels(project.StringsPath)) {
            std::fprintf(stderr, "cannot write the project\n");
            std::exit(1);
        }
    }
};

// Built on first use and shared by all the benchmarks here, so the generator runs once per
// process. Edits published by a save benchmark stay in the files for later iterations.
DemoProject& Demo()
{
    static DemoProject p;
    return p;
}

using Clock = std::chrono::steady_clock;

// Runs the values editor in the Values set-up; the driver gets the dialog.
template <class Drive>
void RunValues(Gui::ScriptedUi& scripted, Drive drive)
{
    CVarnholdProject& project = Demo().project;
    // Points project.ValuesPath at a working copy, so it must be in place before the dialog opens.
    // Being declared before the dialog, it is also destroyed after it, and only then does the path
    // return to the real file.
    Paths::FilePathRestorer restorer(project.ValuesPath);
    CDlgEditScalars dialog(nullptr, 113);
    dialog.project = &project;
    dialog.saveCallback = [&restorer] { return restorer.Save(); };
    dialog.groupFilter = {"Ram Values"};
    dialog.exclude = true;
    // The driver is registered before DoModal, which does not return until the dialog ends. The
    // lambda refers to the local dialog, which lives until after DoModal; its EndDialog lets the
    // next iteration start.
    scripted.Drive(IDD_SCALARS, [&](Gui::Dialog&) {
        drive(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

// Relies on "All" being the last entry of the group list, whatever the number of groups before it.
void ShowAll(CDlgEditScalars& d)
{
    Gui::ListBox groups = d.Get<Gui::ListBox>(IDC_SCALARS_LIST_GROUPS);
    Gui::UserInput::Select(d, IDC_SCALARS_LIST_GROUPS, groups.GetCount() - 1);
}

// Uses the default timing, so each iteration covers the whole of RunValues: making the working
// copy, opening, listing, closing and deleting the copy.
void BM_ValuesEditorListsAll(benchmark::State& state)
{
    App();
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int rows = 0;
    for (auto _ : state)
        RunValues(scripted, [&](CDlgEditScalars& d) {
            ShowAll(d);
            rows = d.Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS).GetItemCount();
        });
    state.counters["rows"] = rows;
    // Checked once after the loop, so rows is the count from the last iteration. The threshold
    // catches a selection that landed on a single small group instead of the full list.
    if (rows < 200 || !failure.empty())
        state.SkipWithError(("All did not list the values: " + failure).c_str());
}
BENCHMARK(BM_ValuesEditorListsAll)->Unit(benchmark::kMillisecond);

// Only the Save click is timed, through the manual clock; opening the dialog, listing the rows and
// making the edit stay outside the figure.
void BM_ValuesSaveAfterOneEdit(benchmark::State& state)
{
    App();
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int n = 0;
    for (auto _ : state)
        RunValues(scripted, [&](CDlgEditScalars& d) {
            ShowAll(d);
            Gui::ListView list = d.Get<Gui::ListView>(IDC_SCALARS_LISTELEMENTS);
            // The rising number makes the text differ from what the previous iteration saved
            // ("edited 1", then "edited 2"), so each save has a real change to write.
            list.SetItemText(0, 5, "edited " + std::to_string(++n));
            const auto start = Clock::now();
            Gui::UserInput::Click(d, IDC_SCALARS_BUTTON_SAVE);
            // SetIterationTime expects seconds, which is what duration<double> without a ratio
            // gives.
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        });
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}
BENCHMARK(BM_ValuesSaveAfterOneEdit)->Unit(benchmark::kMillisecond)->UseManualTime();

// The counterpart of RunValues for the strings file: the restorer redirects StringsPath before the
// dialog opens and restores it after the dialog is destroyed.
template <class Drive>
void RunLabels(Gui::ScriptedUi& scripted, Drive drive)
{
    CVarnholdProject& project = Demo().project;
    Paths::FilePathRestorer restorer(project.StringsPath);
    CDlgEditStrings dialog;
    dialog.project = &project;
    dialog.saveCallback = [&restorer] { return restorer.Save(); };
    scripted.Drive(IDD_STRINGS, [&](Gui::Dialog&) {
        drive(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

void BM_LabelsEditorEveryGroup(benchmark::State& state)
{
    App();
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int labels = 0;
    int groups = 0;
    for (auto _ : state)
        RunLabels(scripted, [&](CDlgEditStrings& d) {
            // Reset on each pass, so the counter reports the labels of one walk through the groups
            // and not a sum over all iterations.
            labels = 0;
            groups = d.Get<Gui::ListBox>(IDC_LISTGROUPS).GetCount();
            for (int g = 0; g < groups; ++g) {
                Gui::UserInput::Select(d, IDC_LISTGROUPS, g);
                labels += d.Get<Gui::ListView>(IDC_LISTELEMENTS).GetItemCount();
            }
        });
    state.counters["groups"] = groups;
    state.counters["labels"] = labels;
    // The expected 20 is the number of groups in the generated project; another count means the
    // walk measured different work, so the result is marked as an error.
    if (groups != 20 || !failure.empty())
        state.SkipWithError(("not every group was shown: " + failure).c_str());
}
BENCHMARK(BM_LabelsEditorEveryGroup)->Unit(benchmark::kMillisecond);

void BM_LabelsSaveAfterOneEdit(benchmark::State& state)
{
    App();
    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int n = 0;
    int rows = 0;
    for (auto _ : state)
        RunLabels(scripted, [&](CDlgEditStrings& d) {
            // The largest group.
            Gui::ListBox groups = d.Get<Gui::ListBox>(IDC_LISTGROUPS);
            Gui::ListView list = d.Get<Gui::ListView>(IDC_LISTELEMENTS);
            int best = 0;
            rows = 0;
            // Finds the largest group by showing each one and counting its rows. The strict
            // comparison keeps the first of equals: sizes 16, 256, 256 would give index 1. This
            // search runs before the clock starts.
            for (int g = 0; g < groups.GetCount(); ++g) {
                Gui::UserInput::Select(d, IDC_LISTGROUPS, g);
                if (list.GetItemCount() > rows) {
                    rows = list.GetItemCount();
                    best = g;
                }
            }
            // The loop leaves the last group showing, so the largest one has to be selected again
            // before the edit.
            Gui::UserInput::Select(d, IDC_LISTGROUPS, best);
            // Through the cell's editor: only rows edited there are stored.
            d.BeginTextEdit(0, 1);
            d.TextPopup().EditBox().SetText("edited " + std::to_string(++n));
            // Accepts the popup, which must happen before the clock starts so that only the save
            // itself is timed.
            d.TextPopup().OnOK();
            const auto start = Clock::now();
            Gui::UserInput::Click(d, IDC_SAVE);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        });
    state.counters["rows"] = rows;
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}
BENCHMARK(BM_LabelsSaveAfterOneEdit)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
