// The tile editor's whole picture (the 256-pattern sheet, the 128 x 128 edit grid, the tile
// preview, the swatches and markers) redrawn and shown through Gui::Canvas::DrawSurface
// offscreen, as at each pixel of a drag (goal: under 5 ms a move); drags of 1, 10 and 100 moves.
#include "editors/maps/TileEdit.h"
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
    static char name[] = "bench_tile_editor";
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
    std::uint8_t palettes[16] = {0x0F, 0x01, 0x02, 0x03, 0x0F, 0x11, 0x12, 0x13,
                                 0x0F, 0x21, 0x22, 0x23, 0x0F, 0x31, 0x32, 0x33};
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("tileeditbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->project.ApplicationSettings = &x->settings;
        for (unsigned i = 0; i < 65; ++i)
            x->project.Palettes[0][i] = Gfx::Rgb(i * 4, 255 - i * 4, i);
        return x;
    }();
    return *f;
}

void BM_TileEditorDragRedraw(benchmark::State& state)
{
    App();
    Fixture& f = Get();
    CTileEdit editor;
    editor.m_proj = &f.project;
    editor.invoker = 1;
    editor.tile = 3;
    editor.m_paletteSets[0] = f.palettes;
    if (!editor.Create() || editor.IsEnded()) {
        state.SkipWithError("the tile editor did not start");
        return;
    }
    editor.Window()->show();
    QWidget* client = editor.ClientArea();
    const int moves = static_cast<int>(state.range(0));
    Gui::UserInput::MouseDown(editor, {CTileEdit::kEditGrid.left + 8, CTileEdit::kEditGrid.top + 8});
    int square = 0;
    for (auto _ : state) {
        for (int m = 0; m < moves; ++m) {
            // Each move enters another square of the edit grid: one pixel painted, everything redrawn.
            square = (square + 1) % 64;
            Gui::UserInput::MouseMove(
                editor,
                {CTileEdit::kEditGrid.left + 16 * (square % 8) + 8, CTileEdit::kEditGrid.top + 16 * (square / 8) + 8},
                MK_LBUTTON);
            client->repaint();
        }
    }
    Gui::UserInput::MouseUp(editor, {0, 0});
    state.SetItemsProcessed(state.iterations() * moves);
    editor.DestroyWindow();
}

} // namespace

BENCHMARK(BM_TileEditorDragRedraw)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
