#pragma once
// What the fuzz targets share: cutting one input into the parts a target feeds to several
// readers, and a scratch file in the process's private temporary folder (the only place a target
// may write to).
#include "core/AsmDllRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzSupport {

// The line that separates the parts of one input.
inline constexpr std::string_view part_separator = "\n====\n";

// The input cut at each separator; always at least `count` parts (missing ones are empty), the
// last part holding whatever follows.
std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count);

// A file "<n>.<suffix>" in the private temporary folder, made once per suffix for the whole run;
// aborts when the folder cannot be made, since a target must not write anywhere else.
const std::string& ScratchFile(const std::string& suffix);
// A folder "<n>.<suffix>" in the private temporary folder, made once per suffix.
const std::string& ScratchFolder(const std::string& suffix);

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// A request block for the assembly source library's exports, with an allocator whose texts live
// until the next Reset().
struct LibraryRequest {
    LibraryRequest(const std::string& varmap, const std::string& payload, const std::string& asm_path,
                   const std::string& dialogue_ini);
    ~LibraryRequest();
    LibraryRequest(const LibraryRequest&) = delete;
    LibraryRequest& operator=(const LibraryRequest&) = delete;
    // The request block, its out fields cleared.
    AsmDllRequest* Block();
    std::string Response() const;

private:
    std::string varmap_, payload_, asm_path_, dialogue_ini_;
    AsmDllRequest block_{};
};

// A broken invariant: prints what broke and aborts, which libFuzzer reports as a crash.
[[noreturn]] void Fail(std::string_view what);

} // namespace FuzzSupport

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::FuzzSupport::Fail(#condition);                                                                           \
    } while (false)
