// The overworld's 256 patterns of the generated ROM decoded and drawn as the raw pattern sheet
// into a surface (goal: under 0.5 ms), and the same for ten and a hundred times as many patterns
// (the image repeated), to show how the cost grows.
#include "core/ini_functions.h"
#include "editors/maps/TileCanvas.h"
#include "editors/maps/TileCanvasDrawing.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Fixture {
    CVarnholdProject project;
    std::int64_t overworld = 0;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("tilebench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->overworld = Ini::ReadHex(x->project.ValuesPath, "OVERWORLDPATTERNTABLE_OFFSET");
        for (unsigned i = 0; i < 65; ++i)
            x->project.Palettes[0][i] = Gfx::Rgb(i * 4, 255 - i * 4, i);
        // Room for a hundred overworld tables after the image, copies of the real one.
        const auto table = x->project.GetRomBytes(x->overworld, 256 * 16);
        const std::vector<unsigned char> copy(table.begin(), table.end());
        for (int k = 0; k < 100; ++k)
            x->project.ROM.insert(x->project.ROM.end(), copy.begin(), copy.end());
        return x;
    }();
    return *f;
}

void BM_DecodeAndDrawSheet(benchmark::State& state)
{
    Fixture& f = Get();
    const int count = static_cast<int>(state.range(0));
    const std::int64_t offset =
        count == 256 ? f.overworld : static_cast<std::int64_t>(f.project.ROM.size()) - count * 16;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count) * 64);
    std::vector<std::uint8_t> arrangement(4, 0);
    sTileCanvas canvas;
    canvas.pixels = pixels;
    canvas.arrangement = arrangement;
    canvas.columns = 2;
    canvas.rows = 2;
    canvas.tileCount = static_cast<std::int16_t>(count);
    canvas.selectedTile = 17;
    const std::uint8_t palette[4] = {0x0F, 0x21, 0x16, 0x30};
    Gfx::Surface sheet(256, 16 * ((count + 15) / 16));
    for (auto _ : state) {
        DecodeTiles(f.project, offset, canvas);
        Gfx::Painter painter(sheet);
        DrawTileSheet(painter, canvas, f.project, palette, 0, 0, count, true);
        benchmark::DoNotOptimize(sheet.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_DecodeAndDrawSheet)->Arg(256)->Arg(2560)->Arg(25600)->Unit(benchmark::kMicrosecond);
