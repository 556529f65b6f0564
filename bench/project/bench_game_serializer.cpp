// One inline load through the assembly library, as an editor makes it: load tidewell.so, call
// "asmtorom" for one place of the generated prototype, close it again.
#include "core/ini_functions.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the fixture generator as a child process and waits for it, so the demo is complete on disk
// when this returns. The fixed seed 3 asks for the same demo on each run. True requires a
// successful start, a normal exit and exit code 0.
bool Generate(const fs::path& out)
{
    std::vector<std::string> argv = {TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "demo", "--out", out.string(), "--seed", "3"};
    std::vector<char*> args;
    // These pointers refer into the strings of argv, so argv must stay alive and unchanged until
    // the spawn call has returned.
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens /dev/null as descriptor 1 in the child, which keeps the generator's output out of the
    // benchmark's report; stderr still comes through.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: after a failed spawn pid names no child, so waitpid must not be reached.
    return rc == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Prototype {
    fs::path folder;
    CVarnholdProject project;
    bool ready = false;

    Prototype()
    {
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        // The chain stops at the first failing step, so ready means the generated project went
        // through all of them.
        ready = Generate(folder) && project.LoadProject((folder / "DemoAsm/DemoAsm.do1asm").string()).success &&
                project.LoadRomSize().success && project.ClearROM() && project.LoadVariablesAndConstants(nullptr);
        project.AsmDllPath = TIDEWELL_SO;
    }
    ~Prototype()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_LoadInlineOnePlace(benchmark::State& state)
{
    Prototype p;
    if (!p.ready) {
        state.SkipWithError("the prototype could not be generated or loaded");
        return;
    }
    // The address comes from the generated project's own values, so it follows the demo's layout.
    const auto offset = static_cast<std::uint32_t>(Ini::ReadHex(p.project.ValuesPath, "CHARBATTLEPALETTE_OFFSET"));
    const std::vector<asm_sourcemapping> mappings = {{asm_sourcetype::label, "lut_BattleSpritePalettes", {offset}, {}}};
    GameSerializer serializer(p.project);
    for (auto _ : state) {
        serializer.LoadInline("bank_0F.asm", mappings);
        benchmark::DoNotOptimize(p.project.ROM.data());
    }
}
BENCHMARK(BM_LoadInlineOnePlace)->Unit(benchmark::kMillisecond);

// The constructor has already loaded the symbols once, untimed, so each iteration measures a
// reload into the same project.
void BM_LoadVariablesAndConstantsOfThePrototype(benchmark::State& state)
{
    Prototype p;
    if (!p.ready) {
        state.SkipWithError("the prototype could not be generated or loaded");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(p.project.LoadVariablesAndConstants(nullptr));
}
BENCHMARK(BM_LoadVariablesAndConstantsOfThePrototype)->Unit(benchmark::kMillisecond);

} // namespace
