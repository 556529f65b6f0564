// "asmtorom" and "romtoasm" over the generated prototype grown to about 1 MB of annotated source,
// measured against the real ca65 assembling the same files in the same run: the report gives each
// operation's median as a share of ca65's median, and the goal (in memory, each direction at most
// 1/10 of ca65, aiming for 1/20). The walks in memory also run over the sources repeated ten and a
// hundred times, to show how the cost grows with the source.
#include "asmio/data_functions.h"
#include "core/container_text.h"
#include "core/string_functions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Prototype {
    fs::path root;
    std::string varmap;
    std::map<std::string, std::string> payloads; // file -> mapping list
    std::size_t bytes = 0;
    // All the sources as one file (each closed by "|:endtable", so no region runs into the next).
    std::string one_file;
    std::string one_payload;
    std::size_t one_bytes = 0;
    // Parentheses are needed: they ask for 262160 zero bytes, where braces would be read as a list
    // of two values.
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(262160, 0);
};

Prototype proto;

// Runs a program to its end and returns its exit status, or -1 when it could not be started or was
// ended by a signal. Standard input is empty, standard output goes to the output file and standard
// error stays the parent's.
int run(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added, so the output path is resolved before the change of
    // folder; a relative one would be taken from the caller's folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // waitpid is reached only when the start succeeded, since rc holds an error number otherwise
    // and pid names no child.
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool setup()
{
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/tolvane-bench-asmio-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    proto.root = pattern;
    const fs::path log = proto.root / "log.txt";
    if (run({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "asm", "--out", (proto.root / "out").string(), "--seed", "1",
             "--scale", "5", "--no-zip"},
            proto.root, log) != 0)
        return false;
    const fs::path lines = proto.root / "expect.txt";
    if (run({TOLVANE_PYTHON, std::string(TOLVANE_SOURCE_DIR) + "/tests/asmio/expect_lines.py",
             (proto.root / "out/expect.json").string()},
            proto.root, lines) != 0)
        return false;
    std::istringstream in(read_file(lines));
    for (std::string line; std::getline(in, line);) {
        // V lines carry the varmap in the second field; F lines carry a file name and its mapping
        // list. Lines with another first field are passed over.
        auto f = Strings::Split(line, "\t");
        if (f[0] == "V")
            proto.varmap = f[1];
        else if (f[0] == "F") {
            proto.payloads[f[1]] = f[2];
            proto.bytes += fs::file_size(proto.root / "out/asm" / f[1]);
        }
    }
    // One write first, so that every later write leaves the sources as they are.
    for (const auto& [file, payload] : proto.payloads) {
        const std::string path = (proto.root / "out/asm" / file).string();
        quarn_functions::data::read_assembly_data(path, proto.varmap, payload, proto.image.data(), proto.image.size());
        quarn_functions::data::write_assembly_data(path, proto.varmap, payload, proto.image.data(), proto.image.size());
    }
    // Text and mappings are gathered in one pass, so both follow the map's order of file names.
    std::string text;
    std::vector<asm_sourcemapping> all;
    for (const auto& [file, payload] : proto.payloads) {
        // The leading line break closes a last line that has none, and the semicolon makes the
        // marker a comment to ca65. Each file grows by 14 bytes here, so one_bytes is counted
        // apart from bytes.
        text += read_file(proto.root / "out/asm" / file) + "\n; |:endtable\n";
        auto mappings = quarn_functions::parse_mappings(payload);
        all.insert(all.end(), mappings.begin(), mappings.end());
    }
    proto.one_file = (proto.root / "one_file.asm").string();
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the read below opens it.
    std::ofstream(proto.one_file, std::ios::binary) << text;
    proto.one_bytes = text.size();
    proto.one_payload = to_delimited_string(all);
    quarn_functions::data::read_assembly_data(proto.one_file, proto.varmap, proto.one_payload, proto.image.data(),
                                              proto.image.size());
    return !proto.payloads.empty();
}

// The median of each step's runs: on a shared machine a mean follows whatever else runs.
std::map<std::string, double> median_seconds;

// Times each pass with its own clock, next to the library's, and files the median under name for
// the report in main. The benchmark library may call a function several times with growing
// iteration counts; each call overwrites the entry, so the last one counts.
template <class Step>
void timed(benchmark::State& state, const std::string& name, Step step, std::size_t bytes = 0)
{
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A bytes of 0 stands for the size of all the separate files together.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes ? bytes : proto.bytes));
    std::sort(runs.begin(), runs.end());
    // With an even count this takes the upper of the two middle values: of 4 runs, the third
    // smallest.
    median_seconds[name] = runs.empty() ? 0 : runs[runs.size() / 2];
}

void BM_asmtorom(benchmark::State& state)
{
    // Silence the library's report lines: the prototype's refused places are logged on purpose.
    timed(state, "asmtorom", [] {
        for (const auto& [file, payload] : proto.payloads)
            quarn_functions::data::read_assembly_data((proto.root / "out/asm" / file).string(), proto.varmap, payload,
                                                      proto.image.data(), proto.image.size());
    });
}

void BM_romtoasm(benchmark::State& state)
{
    timed(state, "romtoasm", [] {
        for (const auto& [file, payload] : proto.payloads)
            quarn_functions::data::write_assembly_data((proto.root / "out/asm" / file).string(), proto.varmap, payload,
                                                       proto.image.data(), proto.image.size());
    });
}

void BM_asmtorom_one_file(benchmark::State& state)
{
    timed(
        state, "asmtorom one file",
        [] {
            quarn_functions::data::read_assembly_data(proto.one_file, proto.varmap, proto.one_payload,
                                                      proto.image.data(), proto.image.size());
        },
        proto.one_bytes);
}

void BM_romtoasm_one_file(benchmark::State& state)
{
    timed(
        state, "romtoasm one file",
        [] {
            quarn_functions::data::write_assembly_data(proto.one_file, proto.varmap, proto.one_payload,
                                                       proto.image.data(), proto.image.size());
        },
        proto.one_bytes);
}

// The same walks over sources already in memory: what the library itself costs, without the file
// system (reading the file, creating, flushing and renaming the work file).
// Each source also repeated ten and a hundred times: every place is then read and written as
// often, so the cost should grow with the repeat and no faster.
struct Loaded {
    std::string text;
    asm_varmap varmap;
    std::vector<asm_sourcemapping> mappings;
};
std::map<int, std::vector<Loaded>> loaded;
constexpr int repeats[] = {1, 10, 100};

// Runs after setup(), whose first write may have changed the files, so memory holds the same text
// the file benchmarks read.
void load_sources()
{
    for (int repeat : repeats)
        for (const auto& [file, payload] : proto.payloads) {
            const std::string text = read_file(proto.root / "out/asm" / file) + "\n; |:endtable\n";
            std::string repeated;
            repeated.reserve(text.size() * static_cast<std::size_t>(repeat));
            for (int i = 0; i < repeat; ++i)
                repeated += text;
            loaded[repeat].push_back({std::move(repeated), quarn_functions::parse_varmap(proto.varmap),
                                      quarn_functions::parse_mappings(payload)});
        }
}

// Builds the key under which a run is stored and by which main finds it again: asmtorom in memory
// for 1, asmtorom in memory x10 for 10.
std::string in_memory(const char* op, int repeat)
{
    return std::string(op) + " in memory" + (repeat == 1 ? "" : " x" + std::to_string(repeat));
}

void BM_asmtorom_in_memory(benchmark::State& state)
{
    const int repeat = static_cast<int>(state.range(0));
    timed(
        state, in_memory("asmtorom", repeat),
        [repeat] {
            for (const auto& source : loaded[repeat]) {
                SourceReader in(source.text);
                quarn_functions::data::read_assembly_source(in, source.varmap, source.mappings, proto.image);
            }
        },
        proto.bytes * static_cast<std::size_t>(repeat));
}

void BM_romtoasm_in_memory(benchmark::State& state)
{
    const int repeat = static_cast<int>(state.range(0));
    timed(
        state, in_memory("romtoasm", repeat),
        [repeat] {
            for (const auto& source : loaded[repeat]) {
                SourceReader in(source.text);
                SourceWriter out;
                out.Bind(&in);
                quarn_functions::data::save_assembly_source(in, out, source.varmap, source.mappings, proto.image);
                benchmark::DoNotOptimize(out.Text().data());
            }
        },
        proto.bytes * static_cast<std::size_t>(repeat));
}

// Starts one process per source file, so the median includes the start-up of ca65 for each. A
// failed assembly aborts, since a time from it would make the shares meaningless.
void BM_ca65(benchmark::State& state)
{
    timed(state, "ca65", [] {
        for (const auto& [file, payload] : proto.payloads)
            if (run({"ca65", file, "-o", (proto.root / (file + ".o")).string()}, proto.root / "out/asm",
                    proto.root / "ca65.txt") != 0)
                std::abort();
    });
}

BENCHMARK(BM_asmtorom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_romtoasm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_asmtorom_one_file)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_romtoasm_one_file)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each Arg must be one of repeats: loaded[repeat] would add an empty list for another number, and
// the step would time nothing.
BENCHMARK(BM_asmtorom_in_memory)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_romtoasm_in_memory)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time matters most here: the work is done in child processes, whose CPU time the default
// measure does not count.
BENCHMARK(BM_ca65)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!setup()) {
        std::fprintf(stderr, "could not generate the prototype\n");
        return 1;
    }
    load_sources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Gives 0 when ca65 was not run, for instance under a filter; the shares and goals below are
    // then left out.
    const double ca65 = median_seconds["ca65"];
    std::printf("\n%zu bytes of annotated source in %zu files; medians, ca65 %.2f ms in this run\n", proto.bytes,
                proto.payloads.size(), ca65 * 1e3);
    std::vector<std::string> ops = {"asmtorom", "romtoasm", "asmtorom one file", "romtoasm one file"};
    for (int repeat : repeats)
        for (const char* op : {"asmtorom", "romtoasm"})
            ops.push_back(in_memory(op, repeat));
    for (const std::string& op : ops) {
        const auto found = median_seconds.find(op);
        if (found == median_seconds.end() || found->second <= 0)
            continue;
        const double s = found->second;
        // Reads the factor back out of the name: in asmtorom in memory x10 the mark is at position
        // 18, and the text from 20 on gives 10. A name without the mark counts as one copy.
        const std::size_t x = op.find(" x") == std::string::npos ? 1 : std::stoul(op.substr(op.find(" x") + 2));
        const double bytes = (op.ends_with("one file") ? proto.one_bytes : proto.bytes) * static_cast<double>(x);
        std::printf("%-24s %9.2f ms  %7.1f MB/s", op.c_str(), s * 1e3, bytes / s / 1e6);
        // Only single copies compare with ca65, which assembled each file once. The repeats
        // compare with their own single copy, found through the first eight characters, the length
        // of both operation names; a cost that grows in step gives about 10 for x10.
        if (x == 1 && ca65 > 0)
            std::printf("  %5.1f%% of ca65 (1/%.0f)", 100.0 * s / ca65, ca65 / s);
        else if (x > 1 && median_seconds.count(in_memory(op.substr(0, 8).c_str(), 1)))
            std::printf("  %5.1f times the cost of one copy",
                        s / median_seconds[in_memory(op.substr(0, 8).c_str(), 1)]);
        std::printf("\n");
    }
    if (ca65 > 0)
        for (const char* op : {"asmtorom", "romtoasm"}) {
            // With ca65 at 200 ms, a median of 8 ms is a share of 0.04 and meets the aim, 15 ms
            // gives 0.075 and meets the goal, and 30 ms gives 0.15 and misses it.
            const double share = median_seconds[in_memory(op, 1)] / ca65;
            std::printf("goal %s in memory at most 1/10 of ca65 (aim 1/20): %s\n", op,
                        share <= 0.05   ? "met, with the aim"
                        : share <= 0.10 ? "met"
                                        : "missed");
        }
    // With an error code, a folder that cannot be removed does not throw and the run still returns
    // 0.
    std::error_code ec;
    fs::remove_all(proto.root, ec);
    return 0;
}
