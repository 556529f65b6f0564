// Loading the generated demo projects, as the main dialog does, without windows and with the
// loading window as the progress sink. Goals: the ROM demo in under 30 ms, the assembly demo
// (constants, variables, the real library) in under 60 ms, and the loading window adding at
// most 10 % to either. The counter ms_in_window is the time a load spends in the window's
// operations; the whole time also holds what a window shown around the load costs the machine.
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "project/IProgress.h"
#include "project/VarnholdProject.h"
#include "shell/ProjectLoader.h"
#include "shell/PromptHandlers.h"
#include "shell/UnattendedPrompts.h"
#include "ui/AppSettings.h"
#include "ui/Loading.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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

enum class Sink { None, FreshWindow };

// Passes every report on to the window and keeps the time spent in it: the load's own cost of
// having a window, apart from what the window's existence does to the machine around it.
class TimedSink : public IProgress {
public:
    explicit TimedSink(IProgress& inner) : inner_(inner) {}
    void AddRange(int count) override
    {
        Timed([&] { inner_.AddRange(count); });
    }
    void SetStatus(const char* text) override
    {
        Timed([&] { inner_.SetStatus(text); });
    }
    void StepProgress() override
    {
        Timed([&] { inner_.StepProgress(); });
    }
    std::chrono::nanoseconds spent{0};

private:
    template <class F>
    void Timed(F f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        spent += std::chrono::steady_clock::now() - start;
    }
    IProgress& inner_;
};

void Load(benchmark::State& state, const std::string& file, Sink sink)
{
    AppSettings settings((TheDemos().folder / "bench.appsettings").string());
    PromptHandlers handlers(&settings);
    std::unique_ptr<CLoading> loading;
    std::chrono::nanoseconds inSink{0};
    long loads = 0;
    for (auto _ : state) {
        // As the main dialog does, a fresh window shown just before the load. Making and showing
        // it is not part of the load, nor is the event loop that runs between loads.
        state.PauseTiming();
        if (sink == Sink::FreshWindow) {
            loading = std::make_unique<CLoading>();
            loading->Init(nullptr);
        }
        state.ResumeTiming();

        CVarnholdProject project;
        project.ApplicationSettings = &settings;
        std::optional<TimedSink> timed;
        if (loading)
            timed.emplace(*loading);
        const pair_result<std::string> result = ProjectLoader::Load(project, file, timed ? &*timed : nullptr);
        if (timed)
            inSink += timed->spent;
        ++loads;
        if (!result.first) {
            state.SkipWithError(result.second.c_str());
            break;
        }
        benchmark::DoNotOptimize(project.ROM.data());

        state.PauseTiming();
        if (sink == Sink::FreshWindow)
            loading.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (loads > 0)
        state.counters["ms_in_window"] = std::chrono::duration<double, std::milli>(inSink).count() / loads;
}

void BM_LoadRomDemo(benchmark::State& state)
{
    Load(state, TheDemos().rom, Sink::None);
}
void BM_LoadRomDemoWithLoadingWindow(benchmark::State& state)
{
    Load(state, TheDemos().rom, Sink::FreshWindow);
}
void BM_LoadAsmDemo(benchmark::State& state)
{
    Load(state, TheDemos().assembly, Sink::None);
}
void BM_LoadAsmDemoWithLoadingWindow(benchmark::State& state)
{
    Load(state, TheDemos().assembly, Sink::FreshWindow);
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
