// The battle pattern tables editor's whole picture on Chaos (168 cells in their cell palettes, the
// raw sheet of 128 tiles, the 128 x 128 edit grid, four swatch rows and the markers) redrawn and
// shown through Gui::Canvas::DrawSurface offscreen at each pixel of a drag (goal: under 5 ms a
// move); drags of 1, 10 and 100 moves.
#include "core/ini_functions.h"
#include "editors/maps/BattlePatternTables.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/user_input.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_pattern_tables";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Fixture {
    CVarnholdProject project;
    AppSettings settings{"unused.appsettings"};
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("patterntablesbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->project.ApplicationSettings = &x->settings;
        // The backdrop list's labels: the group's count name in the project file, no label texts.
        x->project.ProjectPath = folder + "/bench.do1rom";
        x->project.StringsPath = folder + "/bench.strings";
        Ini::WriteString(x->project.ProjectPath, "STRINGCOUNTS", "BACKDROPLABELS", "BATTLEBACKDROP_COUNT");
        Ini::WriteString(x->project.StringsPath, "BACKDROPLABELS", "0", "Backdrop 00");
        for (unsigned i = 0; i < 65; ++i)
            x->project.Palettes[0][i] = Gfx::Rgb(i * 4, 255 - i * 4, i);
        return x;
    }();
    return *f;
}

void BM_PatternTablesChaosDragRedraw(benchmark::State& state)
{
    App();
    Fixture& f = Get();
    CBattlePatternTables editor;
    editor.m_proj = &f.project;
    editor.patternTable = 3;
    editor.pictureKind = kBattlePictureChaos;
    editor.palette1 = 4;
    editor.palette2 = 9;
    if (!editor.Create() || editor.IsEnded()) {
        state.SkipWithError("the battle pattern tables editor did not start");
        return;
    }
    editor.Window()->show();
    QWidget* client = editor.ClientArea();
    const auto& grid = CBattlePatternTables::kEditGrid;
    const int moves = static_cast<int>(state.range(0));
    Gui::UserInput::MouseDown(editor, {grid.left + 8, grid.top + 8});
    int square = 0;
    for (auto _ : state) {
        for (int m = 0; m < moves; ++m) {
            square = (square + 1) % 64;
            Gui::UserInput::MouseMove(editor, {grid.left + 16 * (square % 8) + 8, grid.top + 16 * (square / 8) + 8},
                                      MK_LBUTTON);
            client->repaint();
        }
    }
    Gui::UserInput::MouseUp(editor, {0, 0});
    state.SetItemsProcessed(state.iterations() * moves);
    editor.DestroyWindow();
}

} // namespace

BENCHMARK(BM_PatternTablesChaosDragRedraw)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
