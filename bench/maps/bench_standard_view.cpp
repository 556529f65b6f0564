// The standard maps editor's images and view on the generated game (release goals): one map's 256
// tile images (two palette sets) and its 30 sprite images built under 5 ms; the view's 16 by 16
// cells with the map's sprites drawn under 1 ms. Each also runs on ten and a hundred times as much
// work, to show how the cost grows.
#include "editors/maps/MapRenderer.h"
#include "editors/maps/StandardMapCodec.h"
#include "editors/maps/StandardMapImages.h"
#include "editors/maps/StandardMapRecords.h"
#include "editors/maps/StandardMapStorage.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Maps;

namespace {

struct Fixture {
    CVarnholdProject project;
    StandardMapValues values;
    MapPalette palette{};
    int tileset = 0;
    StandardCells cells{};
    std::vector<MapSprite> sprites;
    Gfx::ImageList tiles, spriteImages;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("stdviewbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->values = ReadStandardMapValues(x->project.ValuesPath);
        const auto record = x->project.GetRomBytes(x->values.mapPalette, kMapPaletteBytes);
        x->palette = ReadMapPalette(std::span<const std::uint8_t, kMapPaletteBytes>(record.data(), kMapPaletteBytes));
        x->tileset = x->project.GetRomByte(x->values.tilesetAssignment);
        ReadStandardMap(x->project.ROM, x->values.Layout(), 0, x->cells);
        for (int k = 0; k < x->values.spriteCount; ++k) {
            const auto r = x->project.GetRomBytes(x->values.sprites + 3 * k, 3);
            x->sprites.push_back(ReadMapSprite(std::span<const std::uint8_t, 3>(r.data(), 3)));
        }
        x->tiles = BuildStandardTileList(x->project, x->values, x->palette, 0, x->tileset);
        BuildStandardSpriteImages(x->project, x->values, x->palette, x->spriteImages);
        return x;
    }();
    return *f;
}

// n maps' images (1, 10, 100): both tile lists and the sprite graphics, as a map load builds them.
void BM_MapImages(benchmark::State& state)
{
    Fixture& f = Get();
    const int maps = static_cast<int>(state.range(0));
    Gfx::ImageList sprites;
    for (auto _ : state) {
        for (int m = 0; m < maps; ++m) {
            for (int set = 0; set < 2; ++set) {
                Gfx::ImageList list = BuildStandardTileList(f.project, f.values, f.palette, set, f.tileset);
                benchmark::DoNotOptimize(list.Count());
            }
            BuildStandardSpriteImages(f.project, f.values, f.palette, sprites);
            benchmark::DoNotOptimize(sprites.Count());
        }
    }
    state.counters["images"] = maps * (256 + f.values.spriteGraphicCount);
}
BENCHMARK(BM_MapImages)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// n views at a time (1, 10, 100): the area cleared, the cells from a scroll position, the sprites
// over them, in a surface the size of the editor's client area.
void BM_ViewWithSprites(benchmark::State& state)
{
    Fixture& f = Get();
    const int views = static_cast<int>(state.range(0));
    Gfx::Surface client(1120, 650);
    const Gfx::Rect view{20, 80, 276, 336};
    int s = 0;
    for (auto _ : state) {
        for (int v = 0; v < views; ++v) {
            s = (s + 16) % 64;
            Gfx::Painter painter(client);
            painter.FillRect(view, 0xF0F0F0);
            CellView cv;
            cv.view = view;
            cv.scrollX = s % 49;
            cv.scrollY = (s / 2) % 49;
            DrawCellView(painter, {f.cells, kStandardSide, kStandardSide}, f.tiles, cv);
            DrawStandardSprites(painter, f.project, f.values, f.sprites, f.spriteImages, cv.scrollX, cv.scrollY, view,
                                false);
            benchmark::DoNotOptimize(client.Pixels().data());
        }
    }
    state.counters["views"] = views;
}
BENCHMARK(BM_ViewWithSprites)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
