// The overworld editor's map work at its start and at each save: decoding the 256 rows, counting
// the free bytes and encoding the map again (goal: under 1 ms together, release build), on the
// generated map and on maps whose distinct rows differ only at their end (the worst case of row
// sharing), with 2, 20 and 200 (and all 256) distinct rows.
#include "editors/maps/OverworldCodec.h"
#include "editors/maps/OverworldStorage.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Maps;

namespace {

struct Fixture {
    CVarnholdProject project;
    OverworldLayout layout;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("mapsbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->layout = ReadOverworldValues(x->project.ValuesPath).Layout();
        return x;
    }();
    return *f;
}

// Decode, count and encode, as a start followed by a save of a painted map does.
void RoundTrip(benchmark::State& state, std::vector<unsigned char>& rom, const OverworldLayout& layout)
{
    auto cells = std::make_unique<OverworldCells>();
    int free = 0;
    for (auto _ : state) {
        DecodeOverworldMap(rom, layout, *cells);
        free = OverworldFreeBytes(*cells, layout);
        if (free >= 0)
            EncodeOverworldMap(rom, layout, *cells);
        benchmark::DoNotOptimize(rom.data());
    }
    state.counters["free"] = free;
}

void BM_GeneratedMap(benchmark::State& state)
{
    Fixture& f = Get();
    std::vector<unsigned char> rom = f.project.ROM;
    RoundTrip(state, rom, f.layout);
}
BENCHMARK(BM_GeneratedMap)->Unit(benchmark::kMicrosecond);

// All 256 rows one tile but for their end: `distinct` rows that differ in the last cell (beyond 128
// of them, tiles being 7 bits, the cell before it tells the halves apart).
void BM_RowsDifferingInTheLastCell(benchmark::State& state)
{
    Fixture& f = Get();
    const int distinct = static_cast<int>(state.range(0));
    auto cells = std::make_unique<OverworldCells>();
    cells->fill(0x21);
    for (int y = 0; y < kOverworldSide; ++y) {
        const int k = y % distinct;
        (*cells)[static_cast<std::size_t>(y * kOverworldSide + 255)] = static_cast<std::uint8_t>(k & 0x7F);
        (*cells)[static_cast<std::size_t>(y * kOverworldSide + 254)] = static_cast<std::uint8_t>(0x21 + (k >> 7));
    }
    std::vector<unsigned char> rom = f.project.ROM;
    EncodeOverworldMap(rom, f.layout, *cells);
    RoundTrip(state, rom, f.layout);
}
BENCHMARK(BM_RowsDifferingInTheLastCell)->Arg(2)->Arg(20)->Arg(200)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
