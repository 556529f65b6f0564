// The Editors dialog starting offscreen over the fourteen built-ins and ten editors in five editor
// modules of the project folder: every module asked for its editors, the records grouped, a row
// per choice, the columns sized, and the window gone again. The goal is under 40 ms.
#include "shell/EditorDigestDlg.h"

#include "platform/os/FileSystem.h"
#include "platform/ui/scripted_ui.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "ui/AppSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The offscreen platform is set inside the initializer, before the QApplication is constructed,
// because Qt reads the variable at that point. It replaces any value from the environment.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_editor_digest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Binary mode keeps the bytes as given. The stream closes on return, so the file is complete
// before anything opens it.
void Write(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void BM_EditorDigestStart(benchmark::State& state)
{
    App();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/tolvane-bench-digest-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path root(made);
    fs::create_directories(root / "app");
    fs::create_directories(root / "proj");
    // Kept so the working directory can be put back; the one set below lies inside the folder
    // deleted at the end.
    const fs::path previous = fs::current_path();
    Os::SetProgramPath((root / "app" / "tolvane").string());
    fs::current_path(root / "app");

    // Five modules of two editors each; one of them also offers a built-in's name.
    std::vector<Editors2::sEditorInfo> current = Editors2::GetBuiltinEditorInfos();
    for (int m = 0; m < 5; ++m) {
        const fs::path module = root / "proj" / ("module" + std::to_string(m) + ".so");
        fs::copy_file(PROTOCOL_MODULE, module);
        // Builds one reply line per module. The two records are joined by a backslash and the
        // letter n, not a line break; the real line break is added only at the end.
        std::string reply = "getalleditors\tEC0x0:";
        for (int e = 0; e < 2; ++e) {
            // Module 0 offers "armor" and "ed01", module 1 "ed10" and "ed11", and so on up to
            // "ed41". "armor" is the built-in's name and is left out of the expected list, so ten
            // offers add nine entries.
            const std::string name = m == 0 && e == 0 ? "armor" : "ed" + std::to_string(m) + std::to_string(e);
            reply +=
                (e ? "\\n" : "") + std::string("t|") + name + "|Editor " + name + "|" + module.string() + "|About it";
            if (name != "armor")
                current.push_back({true, name, "Editor " + name, module.string(), "About it"});
        }
        Write(module.string() + ".reply", reply + "\n");
    }
    AppSettingsCore trustStore;
    LibraryTrust::SetSettings(&trustStore);
    // Answers yes at once, so no question can hold up the timed start.
    LibraryTrust::SetConfirmation([](const std::string&) { return true; });

    const std::string projectPath = (root / "proj" / "p.do1rom").string();
    Write(projectPath, "[REF]\n");
    AppSettings settings((root / "app" / "tolvane.appsettings").string());
    CVarnholdProject project;
    project.ProjectPath = projectPath;
    project.ProjectFolder = (root / "proj").string();
    project.ApplicationSettings = &settings;

    std::string failure;
    Gui::ScriptedUi scripted([&](const std::string& m) { failure = m; });
    int rows = 0;
    for (auto _ : state) {
        CEditorDigestDlg dlg;
        dlg.m_proj = &project;
        dlg.m_editors = current;
        // Registered anew for each dialog; the rows are read once the dialog is up, before it is
        // ended.
        scripted.Drive(IDD_EDITORDIGEST2, [&](Gui::Dialog& d) {
            rows = dlg.ListCtrl().List().GetItemCount();
            d.EndDialog(IDCANCEL);
        });
        benchmark::DoNotOptimize(dlg.DoModal());
    }
    // Leaves the scratch folder before it is removed and resets the process-wide settings. The
    // trust store is a local variable, so the pointer to it must be cleared before this function
    // returns.
    fs::current_path(previous);
    Os::SetProgramPath("");
    LibraryTrust::SetConfirmation(nullptr);
    LibraryTrust::SetSettings(nullptr);
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, so leftovers do not fail
    // the run.
    fs::remove_all(root, ignored);
    // Fourteen built-ins and nine new names make 23 rows; a 24th would mean the repeated "armor"
    // got a row of its own.
    if (rows != 14 + 9 || !failure.empty())
        state.SkipWithError(("the dialog did not start with 23 rows: " + failure).c_str());
}
BENCHMARK(BM_EditorDigestStart)->Unit(benchmark::kMillisecond);

} // namespace
