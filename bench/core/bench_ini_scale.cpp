// How the ini file's cost grows with its size: every key of one section read, every key of it
// rewritten and saved, and one value of every section read, at 1,000, 10,000 and 100,000 keys.
// Goal: the cost per key (items_per_second) flat within 2x from 1,000 to 100,000.
#include "platform/os/IniFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/tolvane-bench-iniscale-XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

// One label group of n keys after a few other sections, as a large strings file holds it.
std::string LabelsFile(long n)
{
    const std::string file = Folder() + "/labels" + std::to_string(n) + ".strings";
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        for (int s = 0; s < 20; ++s)
            out << "[OTHER" << s << "LABELS]\r\n0=first\r\n1=second\r\n\r\n";
        out << "[BIGLABELS]\r\n";
        for (long i = 0; i < n; ++i)
            out << i << "=Label number " << i << "\r\n";
        out << "\r\n[LAST]\r\nx=1\r\n";
    }
    return file;
}

// n sections of a values file, each with its value, type and description.
std::string ValuesFile(long n)
{
    const std::string file = Folder() + "/values" + std::to_string(n) + ".values";
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        for (long i = 0; i < n; ++i)
            out << "[VALUE_" << i << "]\r\nvalue=0x" << std::hex << i << std::dec << "\r\ntype=hex32\r\ngroup=Group "
                << i / 50 << "\r\ndesc=Value number " << i << "\r\n\r\n";
    }
    return file;
}

void BM_IniReadEveryKeyOfASection(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string file = LabelsFile(n);
    for (auto _ : state) {
        const IniFile ini = IniFile::Load(file);
        std::size_t bytes = 0;
        for (long i = 0; i < n; ++i)
            bytes += ini.Read("BIGLABELS", std::to_string(i), "").size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IniReadEveryKeyOfASection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IniRewriteEveryKeyAndSave(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string file = LabelsFile(n);
    int round = 0;
    for (auto _ : state) {
        IniFile ini = IniFile::Load(file);
        ++round;
        for (long i = 0; i < n; ++i)
            if (!ini.SetValue("BIGLABELS", std::to_string(i), "Label " + std::to_string(round)))
                state.SkipWithError("a write was refused");
        // keys the group did not hold yet go in after its last one
        for (long i = n; i < n + 10; ++i)
            ini.SetValue("BIGLABELS", std::to_string(i), "new");
        if (!ini.Save())
            state.SkipWithError("the file was not saved");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IniRewriteEveryKeyAndSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IniReadOneValueOfEverySection(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string file = ValuesFile(n);
    for (auto _ : state) {
        const IniFile ini = IniFile::Load(file);
        std::size_t bytes = 0;
        for (long i = 0; i < n; ++i)
            bytes += ini.Read("value_" + std::to_string(i), "VALUE", "").size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IniReadOneValueOfEverySection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
