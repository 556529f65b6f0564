// The overworld editor's drawing on the generated ROM (release goals): the whole overworld, 256 by
// 256 cells of 16 by 16 pixels, into one 4,096 by 4,096 surface under 50 ms; the view's 16 by 16
// cells redrawn after a page scroll under 5 ms; the 128 tile and 5 marker images built under 5 ms.
// Each also runs on ten and a hundred times as much work, to show how the cost grows.
#include "editors/maps/MapRenderer.h"
#include "editors/maps/OverworldCodec.h"
#include "editors/maps/OverworldImages.h"
#include "editors/maps/OverworldStorage.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace Maps;

namespace {

struct Fixture {
    CVarnholdProject project;
    OverworldValues values;
    std::array<std::uint8_t, kOverworldPaletteBytes> palette{};
    OverworldCells cells{};
    Gfx::ImageList tiles;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("owviewbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->values = ReadOverworldValues(x->project.ValuesPath);
        for (int i = 0; i < kOverworldPaletteBytes; ++i)
            x->palette[static_cast<std::size_t>(i)] = x->project.GetRomByte(x->values.palette + i);
        DecodeOverworldMap(x->project.ROM, x->values.Layout(), x->cells);
        x->tiles = BuildOverworldTileList(x->project, x->values, x->palette);
        return x;
    }();
    return *f;
}

// A square of the overworld's cells, side cells wide, into one surface (256: the whole map).
void BM_MapIntoOneSurface(benchmark::State& state)
{
    Fixture& f = Get();
    const int side = static_cast<int>(state.range(0));
    Gfx::Surface out(16 * side, 16 * side);
    for (auto _ : state) {
        Gfx::Painter painter(out);
        DrawMapCells(painter, {f.cells, kOverworldSide, kOverworldSide}, f.tiles, 0, 0, side, side, 0, 0);
        benchmark::DoNotOptimize(out.Pixels().data());
    }
    state.counters["cells"] = side * side;
}
// 676, 6,561 and 65,536 cells
BENCHMARK(BM_MapIntoOneSurface)->Arg(26)->Arg(81)->Arg(256)->Unit(benchmark::kMillisecond);

// The view after a page scroll: its area cleared, its cells drawn from the new place, the markers
// over them; n views at a time (1, 10, 100) in a surface the size of the editor's client area.
void BM_PageScrollRedraw(benchmark::State& state)
{
    Fixture& f = Get();
    Gfx::ImageList markers;
    BuildOverworldMarkerImages(f.project, f.values, f.palette, markers);
    const int views = static_cast<int>(state.range(0));
    Gfx::Surface client(1120, 560);
    int sx = 0;
    for (auto _ : state) {
        for (int v = 0; v < views; ++v) {
            sx = (sx + 16) % 240;
            Gfx::Painter painter(client);
            const Gfx::Rect view{20, 80, 276, 336};
            painter.SetClip(view);
            painter.FillRect(view, 0xF0F0F0);
            DrawMapCells(painter, {f.cells, kOverworldSide, kOverworldSide}, f.tiles, sx, 64, 16, 16, view.left,
                         view.top);
            for (int i = 0; i < kMarkerCount; ++i)
                markers.Draw(painter, i, view.left + 16 * i, view.top + 16 * i);
        }
        benchmark::DoNotOptimize(client.Pixels().data());
    }
    state.counters["views"] = views;
}
BENCHMARK(BM_PageScrollRedraw)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The 128 tiles and 5 markers, built n times over (1, 10, 100).
void BM_TileAndMarkerImages(benchmark::State& state)
{
    Fixture& f = Get();
    const int times = static_cast<int>(state.range(0));
    Gfx::ImageList markers;
    for (auto _ : state) {
        for (int t = 0; t < times; ++t) {
            Gfx::ImageList tiles = BuildOverworldTileList(f.project, f.values, f.palette);
            BuildOverworldMarkerImages(f.project, f.values, f.palette, markers);
            benchmark::DoNotOptimize(tiles.Count());
        }
    }
    state.counters["images"] = 133 * times;
}
BENCHMARK(BM_TileAndMarkerImages)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
