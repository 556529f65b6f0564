// The main dialog on the generated demos, offscreen: from the project file to the dialog built
// with its buttons (the dialog then ended at once), goal under 150 ms for either demo; and 50
// reloads through the generator's loop, an editor module asking for each, whose resident memory
// after the 50th stays within 2 MiB of that after the 5th (counter rss_growth_kib, goal <= 2048).
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "platform/ui/prompts.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_input.h"
#include "res/resource.h"
#include "shell/PromptHandlers.h"
#include "shell/VarnholdDlg.h"
#include "shell/VarnholdGenerator.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demos and a program folder of their own (tidewell.so, the editor module), made once.
struct World {
    fs::path folder;
    std::string rom;
    std::string assembly;
    std::string module;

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
        // A module editor that asks for a reload at every start; its replies come from its side file.
        module = (program / "reload.so").string();
        fs::copy_file(PROTOCOL_MODULE, module);
        std::ofstream(module + ".reply") << "geteditor\tEC0x0:t|ed|Ed|" << module << "|Reloads\nedit\tEC0x1:\n";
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

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void Fail(const std::string& message)
{
    throw std::runtime_error(message);
}

void Open(benchmark::State& state, const std::string& project)
{
    AppSettings settings((TheWorld().folder / "bench.appsettings").string());
    PromptHandlers handlers(&settings);
    Gui::ScriptedUi ui(Fail);
    std::size_t buttons = 0;
    for (auto _ : state) {
        CVarnholdDlg dlg;
        dlg.m_pSettings = &settings;
        dlg.m_projectPath = project;
        ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
            buttons = static_cast<CVarnholdDlg&>(d).EditorButtons().size();
            d.EndDialog(IDOK);
        });
        if (dlg.DoModal() != IDOK) {
            state.SkipWithError("the main dialog did not start");
            break;
        }
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["editor_buttons"] = static_cast<double>(buttons);
}

void BM_OpenRomDemo(benchmark::State& state)
{
    Open(state, TheWorld().rom);
}
void BM_OpenAsmDemo(benchmark::State& state)
{
    Open(state, TheWorld().assembly);
}

void BM_FiftyReloads(benchmark::State& state)
{
    World& world = TheWorld();
    // The ROM demo listing only the reloading module editor.
    const std::string editors = (fs::path(world.rom).parent_path() / "Demo.editorsettings").string();
    const std::string kept = [&] {
        std::ifstream in(editors, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(editors, std::ios::binary) << "[EDITOR-ed]\r\nname=ed\r\nmodulepath=" << world.module << "\r\n";
    AppSettings settings((world.folder / "bench.appsettings").string());
    PromptHandlers handlers(&settings);
    Gui::ScriptedUi ui(Fail);
    long afterFifth = 0, afterLast = 0;
    for (auto _ : state) {
        constexpr int kReloads = 50;
        int runs = 0;
        for (int i = 0; i <= kReloads; ++i)
            ui.Drive(IDD_VARNHOLD_DIALOG, [&](Gui::Dialog& d) {
                ++runs;
                if (runs == 6)
                    afterFifth = ResidentKiB();
                if (runs <= kReloads) {
                    Gui::UserInput::Click(d, CVarnholdDlg::kFirstEditorId);
                } else {
                    afterLast = ResidentKiB();
                    d.EndDialog(IDCANCEL);
                }
            });
        CVarnholdGenerator generator(&settings);
        benchmark::DoNotOptimize(generator.ProcessAction("open|" + world.rom, ""));
        if (runs != kReloads + 1)
            state.SkipWithError("the reload loop did not run 50 times");
    }
    state.counters["rss_after_5_kib"] = static_cast<double>(afterFifth);
    state.counters["rss_growth_kib"] = static_cast<double>(afterLast - afterFifth);
    std::ofstream(editors, std::ios::binary) << kept;
}

BENCHMARK(BM_OpenRomDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAsmDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyReloads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CFFBaseApp program; // the application's fonts, as the program has them
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
