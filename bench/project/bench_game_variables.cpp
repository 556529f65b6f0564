// Loading an assembly project's symbol map: 2,000 definitions over the two include files, in the
// shapes the game's files use (hex and decimal numbers, names, sums and products, parentheses).
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A minimal assembly project in a temporary folder: a values file and two include files, with the
// project fields set directly instead of through LoadProject. Both include streams close when the
// constructor returns, so their text is on disk before a load.
struct IncludeProject {
    fs::path folder;
    CVarnholdProject project;

    IncludeProject()
    {
        std::string pattern = (fs::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::create_directories(folder / "asm");
        std::ofstream(folder / "p.values") << "[PREFIX_FILTER]\r\nvalue=str[]{ C_ V_ }\r\n"
                                           << "[RAM_NAMES]\r\nvalue=str[]{ ITEM_COUNT }\r\n";
        std::ofstream constants(folder / "asm/constants.inc");
        constants << "ITEM_COUNT = $10 ; number of items\n";
        // Each group of four starts with a number that the next two build on: C_4 = $94 (148), C_5
        // = C_4 + 1 = 149, C_6 = (C_4 + 16) * 2 = 328, C_7 = 7. References point only backwards,
        // to lines already written.
        for (int i = 0; i < 1000; ++i) {
            switch (i % 4) {
            // The hex flag stays set on the stream, so without std::dec the following names and
            // numbers would come out in hex.
            case 0: constants << "C_" << i << " = $" << std::hex << (i * 37) << std::dec << "   ; a constant\n"; break;
            case 1: constants << "C_" << i << " = C_" << (i - 1) << " + 1\n"; break;
            case 2: constants << "C_" << i << " = (C_" << (i - 2) << " + ITEM_COUNT) * 2\n"; break;
            default: constants << "C_" << i << " = " << i << "\n"; break;
            }
            if (i % 10 == 0)
                constants << "; section " << i << "\n";
        }
        std::ofstream variables(folder / "asm/variables.inc");
        // Addresses run from $6000 to $63e7, one per name.
        for (int i = 0; i < 1000; ++i)
            variables << "V_" << i << " = $" << std::hex << (0x6000 + i) << std::dec << " ; RAM\n";
        project.ProjectTypeId = ProjectType::Asm;
        project.ProjectFolder = folder.string();
        project.ValuesPath = (folder / "p.values").string();
    }
    ~IncludeProject()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_LoadVariablesAndConstants(benchmark::State& state)
{
    IncludeProject p;
    for (auto _ : state) {
        if (!p.project.LoadVariablesAndConstants(nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.project.VariablesAndConstants);
    }
    // Counts what the project holds after the last load.
    state.counters["definitions"] = static_cast<double>(p.project.VariablesAndConstants.size());
}
BENCHMARK(BM_LoadVariablesAndConstants)->Unit(benchmark::kMillisecond);

} // namespace
