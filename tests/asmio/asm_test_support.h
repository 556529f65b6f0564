#pragma once
// Small helpers shared by the assembly source library's tests: the private scratch folder, whole
// files, the ROM layout of the test prototype, and running the cc65 tools without a shell.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace asmtest {

namespace fs = std::filesystem;

inline std::string data_dir()
{
    return std::string(TOLVANE_SOURCE_DIR) + "/tests/asmio/data";
}

inline std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

using TestSupport::ScratchFolder;

// Runs a program found on PATH with an argument vector in a folder; its exit code (-1 when it
// could not be started). Output goes to a log file in that folder.
inline int run_tool(const std::vector<std::string>& argv, const fs::path& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (folder / "tool.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The test prototype: 16 banks of 16 KB behind a 16-byte header; bank 0B starts at 180240.
inline constexpr std::size_t rom_size = 262160;
inline constexpr std::uint32_t bank_0B = 180240;

inline const char* proto_varmap = "map<3>{HP_START=35, ITEM_HERB=16, lut_A=36864}";
inline const char* proto_payload =
    "vec<10>[1 HP_GAIN vec<1>[180241] vec<0>[], 1 HP_CMP vec<1>[180245] vec<1>[HP_START], "
    "2 FAST_FLAG vec<1>[16] vec<0>[], 1 BIN_VAL vec<1>[180249] vec<0>[], 3 CLASS_STATS vec<1>[180254] vec<0>[], "
    "4 lut_Words vec<1>[180262] vec<3>[, lut_A, ITEM_HERB], 4 lut_Far vec<1>[180268] vec<0>[], "
    "6 lut_Single vec<1>[180271] vec<0>[], 6 lut_Inline vec<1>[180273] vec<0>[], "
    "4 NextLabel vec<1>[180274] vec<0>[]]";

// The first offset the prototype's payload gives the named place: proto_offset("HP_GAIN") is 180241.
inline std::uint32_t proto_offset(const std::string& name)
{
    const std::string payload = proto_payload;
    const std::string key = " " + name + " vec<";
    const std::size_t at = payload.find(key);
    const std::size_t open = at == std::string::npos ? at : payload.find('[', at);
    if (open == std::string::npos)
        throw std::invalid_argument("the prototype's payload has no place " + name);
    return static_cast<std::uint32_t>(std::stoul(payload.substr(open + 1)));
}

// The branch after HP_CMP that FAST_FLAG's cond swaps between BNE and BEQ.
inline constexpr std::uint32_t fast_flag_branch = bank_0B + 6;

// Assembles the prototype's banks found in `folder` into do1.nes there; empty on failure.
inline std::vector<std::uint8_t> build_rom(const fs::path& folder, const std::vector<std::string>& banks)
{
    std::vector<std::string> link = {"ld65", "-C", "nes.cfg", "-o", "do1.nes"};
    for (const auto& bank : banks) {
        if (run_tool({"ca65", bank + ".asm", "-o", bank + ".o"}, folder) != 0)
            return {};
        link.push_back(bank + ".o");
    }
    if (run_tool(link, folder) != 0)
        return {};
    std::string rom = read_file(folder / "do1.nes");
    return std::vector<std::uint8_t>(rom.begin(), rom.end());
}

inline void copy_prototype(const fs::path& to)
{
    for (const auto& entry : fs::directory_iterator(data_dir() + "/proto"))
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

} // namespace asmtest
