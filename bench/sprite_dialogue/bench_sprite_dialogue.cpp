// The sprite dialogue editor's work on the generated demo projects: opening up to sprite 0 shown
// (goal: under 100 ms in either kind), a sprite switch, that is a store and the next sprite's rows
// (goal: under 10 ms), and saving the assembly demo (goal: under 200 ms).
#include "core/FilePathRestorer.h"
#include "editors/text_items/ProjectTalkLabels.h"
#include "editors/text_items/SpriteDialogueModel.h"
#include "editors/text_items/TalkAsmStore.h"
#include "labels/EntriesLoader.h"
#include "platform/os/ProcessRunner.h"
#include "platform/os/TempFolder.h"
#include "project/AppSettingsCore.h"
#include "project/LibraryTrust.h"
#include "project/VarnholdProject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

const std::string& Generated()
{
    // The initializer runs on the first call only, so all benchmarks here share one folder. If it
    // throws, the static stays unset and the next call generates again.
    static const std::string folder = [] {
        const std::string out = Os::TempFolder::CreateFolder("talkbench");
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", out, "--seed", "1"};
        request.timeout_ms = 120000;
        const auto result = Os::RunProcess(request);
        if (!result.started || result.timed_out || result.exit_code != 0)
            throw std::runtime_error("the fixture generator failed");
        return out;
    }();
    return folder;
}

// Members are destroyed in reverse order, so the store, model, labels, entries and guard go before
// the project they were built from; keep the project declared above them.
struct Editor {
    AppSettingsCore settings;
    CVarnholdProject project;
    std::unique_ptr<Paths::FilePathRestorer> guard;
    std::unique_ptr<CEntriesLoader> entries;
    std::unique_ptr<ProjectTalkLabels> labels;
    std::unique_ptr<SpriteDialogueModel> model;
    SerializerTalkStore store{project};

    explicit Editor(bool assembly)
    {
        // Answers every confirmation with no, so that no load waits for a person; it is set before
        // the project is loaded.
        LibraryTrust::SetConfirmation([](const std::string&) { return false; });
        const std::string name = assembly ? "DemoAsm" : "Demo";
        // For the assembly demo this gives DemoAsm/DemoAsm.do1asm under the generated folder. The
        // ROM size is loaded only once the project itself has loaded.
        if (!project.LoadProject(Generated() + "/" + name + "/" + name + (assembly ? ".do1asm" : ".do1rom")).success ||
            !project.LoadRomSize().success)
            throw std::runtime_error("the demo project does not load");
        if (assembly && !project.LoadVariablesAndConstants(nullptr))
            throw std::runtime_error("the demo's symbols do not load");
        project.ApplicationSettings = &settings;
    }
    // Tears down the previous set from the model back to the guard, because each later object was
    // built on earlier ones. Assigning new objects directly would build each replacement while the
    // old one still lived. On the first call the resets do nothing.
    void Open()
    {
        model.reset();
        labels.reset();
        entries.reset();
        guard.reset();
        guard = std::make_unique<Paths::FilePathRestorer>(project.DialoguePath);
        entries = std::make_unique<CEntriesLoader>(&project);
        labels = std::make_unique<ProjectTalkLabels>(project, *entries);
        model = std::make_unique<SpriteDialogueModel>(project, *labels, [](const std::string&) {});
        // Only an assembly project passes the store; a ROM project passes null.
        model->LoadRom(project.ProjectTypeId == ProjectType::Asm ? &store : nullptr);
        model->SelectSprite(0);
    }
};

// The project is loaded once, outside the timing. From the second iteration on, the time also
// covers destroying the set opened before.
void BM_OpenUpToSpriteZero(benchmark::State& state)
{
    Editor editor(state.range(0) != 0);
    for (auto _ : state)
        editor.Open();
    state.SetLabel(state.range(0) ? "assembly" : "rom");
}
BENCHMARK(BM_OpenUpToSpriteZero)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SpriteSwitch(benchmark::State& state)
{
    Editor editor(state.range(0) != 0);
    editor.Open();
    int sprite = 0;
    for (auto _ : state) {
        // Sprite 0 is already selected, so the first step goes to 1; after 15 comes 16 % 16 = 0.
        // Each selection therefore differs from the last.
        sprite = (sprite + 1) % 16;
        editor.model->SelectSprite(sprite);
    }
    state.SetLabel(state.range(0) ? "assembly" : "rom");
}
BENCHMARK(BM_SpriteSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveAssemblyDemo(benchmark::State& state)
{
    Editor editor(true);
    editor.Open();
    // Open must come first, since it makes both the model and the guard used here. The guard's
    // save is handed over as a callback, so SaveRom decides when it runs. Nothing is edited
    // between iterations.
    for (auto _ : state)
        editor.model->SaveRom(&editor.store, [&] { return editor.guard->Save(); });
}
BENCHMARK(BM_SaveAssemblyDemo)->Unit(benchmark::kMillisecond);

} // namespace
