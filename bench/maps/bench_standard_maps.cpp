// The standard maps editor's map work at each map load and save: KAB over every map and the
// recompression of map 0 grown by 100 bytes with every other map behind it moving (goal: under
// 1 ms together, release build), on the generated game (61 maps) and on synthetic areas of 6, 60
// and 600 maps, to show how the cost grows with the maps behind the edited one.
#include "editors/maps/StandardMapCodec.h"
#include "editors/maps/StandardMapStorage.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

using namespace Maps;

namespace {

struct Fixture {
    CVarnholdProject project;
    StandardMapLayout layout;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        const std::string folder = Os::TempFolder::CreateFolder("stdmapsbench");
        GeneratedRom::Generate(folder);
        GeneratedRom::Load(folder, x->project);
        x->layout = ReadStandardMapValues(x->project.ValuesPath).Layout();
        return x;
    }();
    return *f;
}

// Map 0 with spots in its runs until its encoding is 100 bytes longer.
StandardCells Grown(const std::vector<unsigned char>& rom, const StandardMapLayout& layout)
{
    StandardCells cells{};
    ReadStandardMap(rom, layout, 0, cells);
    int added = 0;
    for (std::size_t i = 1; i + 1 < cells.size() && added < 100; ++i)
        if (cells[i - 1] == cells[i] && cells[i] == cells[i + 1] && cells[i] != 0x7F) {
            const StandardCells before = cells;
            cells[i] = static_cast<std::uint8_t>((cells[i] + 1) % 0x7F);
            added = EncodedStandardMapSize(cells) - EncodedStandardMapSize(before) + added;
            i += 2;
        }
    return cells;
}

// KAB, then the grown map stored and the original stored back (the second move restores the image).
void KabAndCompress(benchmark::State& state, std::vector<unsigned char>& rom, const StandardMapLayout& layout)
{
    StandardCells original{};
    ReadStandardMap(rom, layout, 0, original);
    const StandardCells grown = Grown(rom, layout);
    int kab = 0;
    for (auto _ : state) {
        kab = StandardFreeBytes(rom, layout, 0, &grown);
        CompressStandardMap(rom, layout, 0, grown);
        CompressStandardMap(rom, layout, 0, original);
        benchmark::DoNotOptimize(rom.data());
    }
    state.counters["kab"] = kab;
    state.counters["grown by"] = EncodedStandardMapSize(grown) - EncodedStandardMapSize(original);
}

void BM_GeneratedGame(benchmark::State& state)
{
    Fixture& f = Get();
    std::vector<unsigned char> rom = f.project.ROM;
    KabAndCompress(state, rom, f.layout);
}
BENCHMARK(BM_GeneratedGame)->Unit(benchmark::kMicrosecond);

// count maps of 16 runs of 256 cells (33 bytes each) back to back, no bank starts.
void BM_SyntheticArea(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    StandardCells cells{};
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<std::uint8_t>(i / 256 % 0x7E);
    const auto stream = EncodeStandardMap(cells);
    const int table = 0, start = 2 * count;
    const int end = start + count * static_cast<int>(stream.size()) + 4096;
    std::vector<unsigned char> rom(static_cast<std::size_t>(end));
    for (int m = 0; m < count; ++m) {
        const int at = start + m * static_cast<int>(stream.size());
        std::copy(stream.begin(), stream.end(), rom.begin() + at);
        rom[static_cast<std::size_t>(table + 2 * m)] = static_cast<std::uint8_t>((at - start) & 0xFF);
        rom[static_cast<std::size_t>(table + 2 * m + 1)] = static_cast<std::uint8_t>((at - start) >> 8);
    }
    const StandardMapLayout layout{table, start, start, end, count, 0, 0};
    if (count * static_cast<int>(stream.size()) > 0xFFFF) {
        state.SkipWithError("area too large for 16-bit pointers");
        return;
    }
    KabAndCompress(state, rom, layout);
}
BENCHMARK(BM_SyntheticArea)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

} // namespace
