// Every working editor opened in turn from its button of the main dialog, on the generated ROM
// demo and assembly demo (offscreen, driven like the tests): from the click to the editor's first
// record shown and the dialog closed again with Cancel. Goal: each under 100 ms, reported per
// editor (BM_OpenEditor/<rom|asm>/<editor>). How each editor's own loading grows with its data is
// measured by the editors' benchmarks; this one measures the whole way from the main dialog.
#include "tests/shell/editor_round.h"

#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "shell/PromptHandlers.h"
#include "shell/VarnholdDlg.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generator's demos and a program folder of their own.
struct World {
    fs::path folder;
    std::string rom, assembly;

    World()
    {
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", folder.string(), "--seed", "1"};
        request.stdout_path = (folder / "fixturegen.log").string();
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the fixture generator failed");
        rom = (folder / "Demo/Demo.do1rom").string();
        assembly = (folder / "DemoAsm/DemoAsm.do1asm").string();
        const fs::path program = folder / "prog";
        fs::create_directories(program);
        fs::copy_file(TIDEWELL_SO, program / "tidewell.so");
        Os::SetProgramPath((program / "tolvane").string());
    }
    ~World()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void Fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// The main dialog opened once on the project (not timed); in it the editor's button clicked and
// its dialog cancelled at once, again and again.
void OpenEditor(benchmark::State& state, const std::string& project, const EditorRound::Row& row)
{
    AppSettings settings((TheWorld().folder / "bench.appsettings").string());
    PromptHandlers handlers(&settings);
    Gui::ScriptedUi ui(Fail);
    CVarnholdDlg dlg;
    dlg.m_pSettings = &settings;
    dlg.m_projectPath = project;
    ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
        auto& main = static_cast<CVarnholdDlg&>(d);
        int button = -1;
        for (std::size_t i = 0; i < main.Entries().size(); ++i)
            if (main.Entries()[i].name == row.name)
                button = CVarnholdDlg::kFirstEditorId + static_cast<int>(i);
        if (button < 0) {
            state.SkipWithError("no button for the editor");
        } else {
            for (auto _ : state) {
                bool shown = false;
                ui.Drive(row.dialog, [&](Gui::Dialog& editor) {
                    shown = true;
                    Gui::UserInput::Click(editor, IDCANCEL);
                });
                Gui::UserInput::Click(d, button);
                if (!shown) {
                    state.SkipWithError("the editor did not open");
                    break;
                }
                state.PauseTiming();
                QApplication::processEvents();
                state.ResumeTiming();
            }
        }
        d.EndDialog(IDOK);
    });
    if (dlg.DoModal() != IDOK)
        state.SkipWithError("the main dialog did not start");
}

void RegisterAll()
{
    const std::pair<const char*, std::string World::*> projects[] = {{"rom", &World::rom}, {"asm", &World::assembly}};
    for (const auto& [kind, path] : projects)
        for (const EditorRound::Row& row : EditorRound::Rows()) {
            if (!row.notBuilt.empty())
                continue;
            const std::string name = std::string("BM_OpenEditor/") + kind + "/" + row.name;
            benchmark::RegisterBenchmark(name.c_str(), [path = path, &row](benchmark::State& state) {
                OpenEditor(state, TheWorld().*path, row);
            })->Unit(benchmark::kMillisecond);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CFFBaseApp program; // the application's fonts, as the program has them
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
