// The overworld editor's mini-map on the generated ROM: the whole picture (goal: under 2 ms,
// release build), and a drag across it that redraws the whole picture at every move, for 10, 100
// and 1,000 moves, beside one that redraws only the two squares of each move.
#include "editors/maps/MiniMapPicture.h"
#include "editors/maps/OverworldCodec.h"
#include "editors/maps/OverworldStorage.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Maps;

namespace {

// The fixture holds all that a mini-map drawing takes: decoded map, palette, sub-palette numbers
// and project. Get() fills it once, in an order where the ROM is loaded before anything is decoded
// or read from it. The benchmarks then draw from it into surfaces of their own, either the whole
// picture or only given areas. Both drag benchmarks run the same Drag loop and differ only in its
// flag, so their times can be compared directly.
struct Fixture {
    CVarnholdProject project;
    std::unique_ptr<OverworldCells> map = std::make_unique<OverworldCells>();
    std::array<std::uint8_t, 32> palette{};
    std::array<std::uint8_t, kMiniMapTiles> sub{};

    MiniMapSource Source() const { return {*map, palette, sub, project.Palettes[0]}; }
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("minimapbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        const OverworldValues values = ReadOverworldValues(x->project.ValuesPath);
        DecodeOverworldMap(x->project.ROM, values.Layout(), *x->map);
        // Every fourth entry is read from offset 16, so all eight groups of four share one first
        // colour: entries 0, 4 and 28 read byte 16, while entry 5 reads byte 5.
        for (int i = 0; i < 32; ++i)
            x->palette[static_cast<std::size_t>(i)] = x->project.GetRomByte(values.palette + (i % 4 == 0 ? 16 : i));
        // The mask keeps the low two bits, so each tile's number lies in 0 to 3.
        for (int t = 0; t < kMiniMapTiles; ++t)
            x->sub[static_cast<std::size_t>(t)] =
                static_cast<std::uint8_t>(x->project.GetRomByte(values.paletteAssignment + t) & 3);
        return x;
    }();
    return *f;
}

void BM_WholePicture(benchmark::State& state)
{
    Fixture& f = Get();
    Gfx::Surface picture(kMiniMapSide, kMiniMapSide);
    for (auto _ : state) {
        DrawMiniMap(picture, f.Source(), {120, 40, 136, 56}, picture.Bounds());
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
}
BENCHMARK(BM_WholePicture)->Unit(benchmark::kMicrosecond);

// A drag of `moves` moves along the diagonal, the view following the pointer.
void Drag(benchmark::State& state, bool whole)
{
    Fixture& f = Get();
    const int moves = static_cast<int>(state.range(0));
    Gfx::Surface picture(kMiniMapSide, kMiniMapSide);
    for (auto _ : state) {
        // The same square as the first move's view, so move 0 draws one place twice in the squares
        // mode.
        Gfx::Rect previous{0, 0, 16, 16};
        for (int m = 0; m < moves; ++m) {
            // Wraps after 240, where the 16-wide view ends at 256. In a run of 1,000 moves, move
            // 241 jumps back to the corner.
            const int at = m % 241;
            const Gfx::Rect view{at, at, at + 16, at + 16};
            if (whole) {
                DrawMiniMap(picture, f.Source(), view, picture.Bounds());
            } else {
                // Two areas are redrawn, both with the new view: the square moved to, then the one
                // just left, which would otherwise keep its old look. At move 1 these are 1 to 17
                // and 0 to 16 on both axes.
                DrawMiniMap(picture, f.Source(), view, view);
                DrawMiniMap(picture, f.Source(), view, previous);
            }
            // Set only after drawing, since the next move needs this view as the square to
            // restore.
            previous = view;
        }
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
    // One iteration covers the whole drag, so the time per move is the reported time divided by
    // this.
    state.counters["moves"] = moves;
}

void BM_DragRedrawingThePicture(benchmark::State& state)
{
    Drag(state, true);
}
BENCHMARK(BM_DragRedrawingThePicture)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DragRedrawingTheSquares(benchmark::State& state)
{
    Drag(state, false);
}
BENCHMARK(BM_DragRedrawingTheSquares)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
