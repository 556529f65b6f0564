// The text editor's work on the generated ROM project: decoding every entry of the fourteen
// groups (goal: under 5 ms), and storing every entry back through the block relocation, then
// writing the working ROM (goal: under 20 ms).
#include "core/io_functions.h"
#include "editors/text_items/TextBlock.h"
#include "editors/text_items/TextCodec.h"
#include "editors/text_items/TextGroupTable.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "tests/labels/generated_rom.h"

#include <benchmark/benchmark.h>

using namespace TextItems;

namespace {

struct Fixture {
    CVarnholdProject project;
    std::string folder;
    GroupTable table;
    std::vector<unsigned char> original;
};

Fixture& Get()
{
    static Fixture* f = [] {
        auto* x = new Fixture;
        x->folder = Os::TempFolder::CreateFolder("textbench");
        GeneratedRom::Generate(x->folder);
        GeneratedRom::Load(x->folder, x->project);
        x->table = ReadGroupTable(x->project.ValuesPath, false);
        x->original = x->project.ROM;
        x->project.WorkRomPath = x->folder + "/work.nes";
        return x;
    }();
    return *f;
}

const TextTable& TableOf(const CVarnholdProject& p, int group)
{
    return p.TextViewInDTE[group] ? p.DteTable : p.StdTable;
}

void BM_DecodeEveryGroup(benchmark::State& state)
{
    Fixture& f = Get();
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (int g = 0; g < kGroupCount; ++g) {
            const TextBlock block(f.project, f.table.Get(g));
            for (int k = 0; k < f.table.Get(g).count; ++k) {
                const auto bytes = block.TextAt(block.ShownOffset(k));
                std::string box = ToBoxText(DecodeBytes(*bytes, TableOf(f.project, g)));
                benchmark::DoNotOptimize(box);
                ++entries;
            }
        }
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_DecodeEveryGroup)->Unit(benchmark::kMillisecond);

void BM_StoreEveryGroupAndSave(benchmark::State& state)
{
    Fixture& f = Get();
    std::size_t stored = 0;
    for (auto _ : state) {
        f.project.ROM = f.original;
        stored = 0;
        for (int g = 0; g < kGroupCount; ++g) {
            TextBlock block(f.project, f.table.Get(g));
            const TextTable& table = TableOf(f.project, g);
            for (int k = 0; k < f.table.Get(g).count; ++k) {
                const auto bytes = block.TextAt(block.ShownOffset(k));
                const Encoded e = EncodeText(ToBoxText(DecodeBytes(*bytes, table)), table);
                if (e.ok && block.Store(k, e.bytes, [] { return true; }).status == StoreStatus::Stored)
                    ++stored;
            }
        }
        Io::save_binary(f.project.WorkRomPath, f.project.ROM);
    }
    state.counters["stored"] = static_cast<double>(stored);
}
BENCHMARK(BM_StoreEveryGroupAndSave)->Unit(benchmark::kMillisecond);

// The free-space count every click makes: the relocation range's highest target. A count far
// beyond the image costs no more than the slots the image holds.
void BM_LastTargetOfAWildCount(benchmark::State& state)
{
    Fixture& f = Get();
    TextGroup g = f.table.Get(Dialogue);
    g.relocCount = static_cast<int>(state.range(0));
    const TextBlock block(f.project, g);
    for (auto _ : state)
        benchmark::DoNotOptimize(block.LastTarget());
}
BENCHMARK(BM_LastTargetOfAWildCount)->Arg(1000)->Arg(100000)->Arg(50000000)->Unit(benchmark::kMicrosecond);

} // namespace
