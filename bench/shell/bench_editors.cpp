// The editor list of a project as the main dialog loads it (the settings store read, then "init"
// for every distinct module), and the discovery the Editors dialog runs: each module is loaded,
// asked and unloaded once per call. Goals: under 10 ms for the built-ins and ten editors in five
// modules; under 20 ms for discovery over twenty modules.
#include "shell/EditorSettingsStore.h"

#include "platform/os/FileSystem.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"
#include "tests/support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Copy(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    fs::copy_file(PROTOCOL_MODULE, path, fs::copy_options::overwrite_existing);
    return path;
}

std::string RecordLine(const std::string& name, const std::string& path)
{
    return "t|" + name + "|Editor " + name + "|" + path + "|A module editor";
}

// The modules of the benchmarks lie in the program folder, which is trusted as it is.
struct ProgramFolder {
    TestSupport::ScratchFolder app{"bench-app"};
    TestSupport::ScratchFolder project{"bench-project"};
    fs::path previous = fs::current_path();
    AppSettingsCore settings;

    ProgramFolder()
    {
        Os::SetProgramPath(app / "tolvane");
        fs::current_path(project.path());
        LibraryTrust::SetSettings(&settings);
    }
    ~ProgramFolder()
    {
        LibraryTrust::SetSettings(nullptr);
        fs::current_path(previous);
        Os::SetProgramPath("");
    }
};

void BM_ReadEditorsThenInit(benchmark::State& state)
{
    ProgramFolder folders;
    EditorSettingsStore store;
    store.IniPath = folders.project / "p.editorsettings";
    store.ProjectFolder = folders.project.path();
    std::string ini;
    for (const auto& info : Editors2::GetBuiltinEditorInfos())
        ini += "[EDITOR-" + info.name + "]\r\nname=" + info.name + "\r\nmodulepath=*builtin\r\n";
    for (int m = 0; m < 5; ++m) {
        const std::string file = "m" + std::to_string(m) + ".so";
        const std::string path = Copy(folders.app.path(), file);
        std::string replies = "init\tEC0x0:\n";
        for (int e = 0; e < 2; ++e) {
            const std::string name = "ed" + std::to_string(m) + std::to_string(e);
            replies += "geteditor:" + name + "\tEC0x0:" + RecordLine(name, path) + "\n";
            ini += "[EDITOR-" + name + "]\r\nname=" + name + "\r\nmodulepath=*app/" + file + "\r\n";
        }
        TestSupport::WriteText(path + ".reply", replies);
    }
    TestSupport::WriteText(store.IniPath, ini);

    for (auto _ : state) {
        const auto infos = store.ReadEditors();
        std::vector<Editors2::sEditorEntry> entries(infos.begin(), infos.end());
        const auto failures = Editors2::InitEditorModules(entries, folders.project / "p.do1rom");
        if (infos.size() != 24 || !failures.empty())
            state.SkipWithError("the editor list did not load");
        benchmark::DoNotOptimize(failures);
    }
}
BENCHMARK(BM_ReadEditorsThenInit)->Unit(benchmark::kMillisecond);

void BM_DiscoverTwentyModules(benchmark::State& state)
{
    ProgramFolder folders;
    for (int m = 0; m < 20; ++m) {
        const std::string path = Copy(folders.app.path(), "d" + std::to_string(m) + ".so");
        TestSupport::WriteText(path + ".reply", "getalleditors\tEC0x0:" + RecordLine("a" + std::to_string(m), path) +
                                                    "\\n" + RecordLine("b" + std::to_string(m), path) + "\n");
    }
    const std::string project = folders.project / "p.do1rom";
    TestSupport::WriteText(project, "[REF]\r\n");
    for (auto _ : state) {
        const auto infos = Editors2::GetAllEditorInfos(project);
        if (infos.size() != 14 + 40)
            state.SkipWithError("discovery missed editors");
        benchmark::DoNotOptimize(infos);
    }
}
BENCHMARK(BM_DiscoverTwentyModules)->Unit(benchmark::kMillisecond);

} // namespace
