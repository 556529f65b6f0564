// Loading the generated demo projects, as the main dialog does, without windows and with the
// loading window as the progress sink. Goals: the ROM demo in under 30 ms, the assembly demo
// (constants, variables, the real library) in under 60 ms, and the loading window adding at
// most 10 % to either.
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "project/VarnholdProject.h"
#include "shell/ProjectLoader.h"
#include "shell/PromptHandlers.h"
#include "shell/UnattendedPrompts.h"
#include "ui/AppSettings.h"
#include "ui/Loading.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demos, generated once into a private folder.
struct Demos {
    fs::path folder;
    std::string rom;
    std::string assembly;

    Demos()
    {
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", folder.string(), "--seed", "1"};
        request.working_folder = folder.string();
        request.stdout_path = (folder / "fixturegen.log").string();
        request.timeout_ms = 120000;
        const Os::ProcessResult result = Os::RunProcess(request);
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the fixture generator failed");
        rom = (folder / "Demo/Demo.do1rom").string();
        assembly = (folder / "DemoAsm/DemoAsm.do1asm").string();
    }
    ~Demos()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Demos& TheDemos()
{
    static Demos demos;
    return demos;
}

void Load(benchmark::State& state, const std::string& file, bool window)
{
    AppSettings settings((TheDemos().folder / "bench.appsettings").string());
    PromptHandlers handlers(&settings);
    std::unique_ptr<CLoading> loading;
    // The window is made and shown once: what is measured is a load that reports to it.
    if (window) {
        loading = std::make_unique<CLoading>();
        loading->Init(nullptr);
    }

    for (auto _ : state) {
        // Between loads the program returns to its event loop, which paints what a load left
        // for later; that is not part of a load.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
        CVarnholdProject project;
        project.ApplicationSettings = &settings;
        const pair_result<std::string> result = ProjectLoader::Load(project, file, loading.get());
        if (!result.first) {
            state.SkipWithError(result.second.c_str());
            break;
        }
        benchmark::DoNotOptimize(project.ROM.data());
    }
}

void BM_LoadRomDemo(benchmark::State& state)
{
    Load(state, TheDemos().rom, false);
}
void BM_LoadRomDemoWithLoadingWindow(benchmark::State& state)
{
    Load(state, TheDemos().rom, true);
}
void BM_LoadAsmDemo(benchmark::State& state)
{
    Load(state, TheDemos().assembly, false);
}
void BM_LoadAsmDemoWithLoadingWindow(benchmark::State& state)
{
    Load(state, TheDemos().assembly, true);
}

BENCHMARK(BM_LoadRomDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRomDemoWithLoadingWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAsmDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAsmDemoWithLoadingWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nobody answers here: a prompt would be a fault of the benchmark's set-up, not a wait.
    UnattendedPrompts prompts;
    Gui::Prompts::SetBackend(&prompts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Gui::Prompts::SetBackend(nullptr);
    return 0;
}
