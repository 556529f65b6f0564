// Making a new ROM project from the generated ROM with every template beside the program, the
// built-in default labels forced (about 1,300 keys), the waiting window up and the editors dialog
// answered by a driver. Goal: under 150 ms a project.
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "shell/ProjectCreator.h"
#include "shell/UnattendedPrompts.h"
#include "ui/AppSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated ROM, once, in a private folder.
struct Game {
    fs::path folder;
    std::string rom;

    Game()
    {
        // mkdtemp writes the final name over the six X characters, so it needs a writable buffer
        // that lives through the call, not a temporary string.
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "rom", "--out", folder.string(), "--seed", "1"};
        request.working_folder = folder.string();
        request.stdout_path = (folder / "fixturegen.log").string();
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        // A program that never ran, one stopped after two minutes and one that returned an error
        // all count as failure, since the ROM path below is not checked.
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the fixture generator failed");
        rom = (folder / "game.nes").string();
        fs::create_directories(folder / "parent");
    }
    ~Game()
    {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_CreateRomProject(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the generator then runs only once.
    static Game game;
    AppSettings settings((game.folder / "bench.appsettings").string());
    Gui::ScriptedUi ui([](const std::string& m) { throw std::runtime_error(m); });
    UnattendedPrompts prompts;
    // The backend is a pointer to a local object, so it is cleared at the end before that object
    // goes.
    Gui::Prompts::SetBackend(&prompts);
    NewProjectFields fields;
    fields.parentFolder = (game.folder / "parent").string();
    fields.projectName = "Bench";
    fields.prototypePath = game.rom;
    fields.defaultLabels = true;
    for (auto _ : state) {
        // Queued before the call that opens the dialog, and once per iteration, as each project
        // made brings up its own.
        ui.Drive(IDD_EDITORDIGEST2, [](Gui::Dialog& d) { Gui::UserInput::Click(d, IDOK); });
        ProjectCreator creator(&settings);
        const auto result = creator.CreateRomProject(fields);
        if (!result.first)
            throw std::runtime_error(result.second);
        state.PauseTiming();
        // Every iteration uses the same parent and name, so the finished project is deleted,
        // untimed, to give the next one the same empty start.
        fs::remove_all(game.folder / "parent/Bench");
        state.ResumeTiming();
    }
    Gui::Prompts::SetBackend(nullptr);
}
BENCHMARK(BM_CreateRomProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform variable while the application is constructed, so it is set first; a
    // value already in the environment wins.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
