// Ini writes and reads at the sizes a project really has: creating a project writes about 1,300
// label keys into a new strings file, and every editor load reads a few dozen typed values from a
// values file of some 300 sections. Goals: under 20 ms and under 2 ms.
#include "core/ini_functions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string MakeFolder()
{
    std::string pattern = "/tmp/tolvane-bench-ini-XXXXXX";
    return ::mkdtemp(pattern.data());
}

void BM_NumberedLabelsIntoNewStringsFile(benchmark::State& state)
{
    std::string dir = MakeFolder();
    std::string file = dir + "/project.strings";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
        if (!Ini::WriteNumberedLabels(file, "ENEMYLABELS", 1300, "Enemy"))
            state.SkipWithError("the labels were not written");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NumberedLabelsIntoNewStringsFile)->Unit(benchmark::kMillisecond);

void BM_FiftyTypedReadsFromValuesFile(benchmark::State& state)
{
    std::string dir = MakeFolder();
    std::string file = dir + "/project.values";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 300; ++i) {
            const char* type = i % 3 == 0 ? "uint16" : i % 3 == 1 ? "hex16" : "rgb";
            std::string value = i % 3 == 0 ? std::to_string(i) : "0x" + std::to_string(1000 + i);
            out << "[VALUE_" << i << "_OFFSET]\r\nvalue=" << value << "\r\ntype=" << type << "\r\ngroup=Group "
                << i / 20 << "\r\ndesc=Offset of table number " << i << " in the ROM image\r\n\r\n";
        }
    }
    for (auto _ : state) {
        long sum = 0;
        for (int n = 0; n < 50; ++n) {
            int i = (n * 6) % 300; // spread over the whole file
            std::string name = "VALUE_" + std::to_string(i) + "_OFFSET";
            sum += i % 3 == 0   ? Ini::ReadDec(file, name)
                   : i % 3 == 1 ? Ini::ReadHex(file, name)
                                : Ini::ReadRgb(file, name);
        }
        benchmark::DoNotOptimize(sum);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FiftyTypedReadsFromValuesFile)->Unit(benchmark::kMillisecond);

} // namespace
