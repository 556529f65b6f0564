/*
 * Cuts a fuzz input into texts, puts them in scratch files and lends them to library calls as
 * request blocks. Scratch paths are kept in static maps, so later inputs reuse the same files and
 * folders. All request blocks share one static list of allocations, which a request empties when
 * it is destroyed. Any failure here ends in Fail(), which does not return.
 */
#include "fuzz_support.h"

#include "platform/os/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

// The sanitizers' own report line: it reaches the log even when libFuzzer has closed the target's
// standard error (-close_fd_mask).
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

namespace FuzzSupport {

std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Stops one short of count, so further separators stay in the last part: with count 2, "a",
    // "b" and "c" joined by separators give "a" and "b\n====\nc".
    while (parts.size() + 1 < count) {
        const std::size_t next = text.find(part_separator, at);
        if (next == std::string_view::npos)
            break;
        parts.emplace_back(text.substr(at, next - at));
        at = next + part_separator.size();
    }
    parts.emplace_back(at <= text.size() ? text.substr(at) : std::string_view());
    parts.resize(std::max(parts.size(), count));
    return parts;
}

const std::string& ScratchFile(const std::string& suffix)
{
    static std::map<std::string, std::string> files;
    // An empty path marks a suffix not made yet. Map entries stay put when others are added, so
    // references returned earlier remain valid.
    auto& path = files[suffix];
    if (path.empty()) {
        path = Os::TempFolder::CreateFile(suffix);
        if (path.empty())
            Fail("cannot make a scratch file in the private temporary folder");
    }
    return path;
}

const std::string& ScratchFolder(const std::string& suffix)
{
    static std::map<std::string, std::string> folders;
    auto& path = folders[suffix];
    if (path.empty()) {
        path = Os::TempFolder::CreateFolder(suffix);
        if (path.empty())
            Fail("cannot make a scratch folder in the private temporary folder");
    }
    return path;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write a scratch file");
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

std::vector<std::unique_ptr<char[]>>& Allocations()
{
    static std::vector<std::unique_ptr<char[]>> blocks;
    return blocks;
}

char* Allocate(std::size_t count)
{
    // Growing the vector moves the owning pointers, not the blocks, so texts handed out before
    // keep their addresses.
    Allocations().push_back(std::make_unique<char[]>(count));
    return Allocations().back().get();
}

} // namespace

LibraryRequest::LibraryRequest(const std::string& varmap, const std::string& payload, const std::string& asm_path,
                               const std::string& dialogue_ini)
    : varmap_(varmap), payload_(payload), asm_path_(asm_path), dialogue_ini_(dialogue_ini)
{}

LibraryRequest::~LibraryRequest()
{
    // Frees the blocks of every request, not just this one, so copy a response out first.
    Allocations().clear();
}

AsmDllRequest* LibraryRequest::Block()
{
    // The block borrows the members' characters and is valid only while this object lives.
    block_ = AsmDllRequest{
        &Allocate, varmap_.c_str(), payload_.c_str(), asm_path_.c_str(), dialogue_ini_.c_str(), nullptr, 0, nullptr};
    return &block_;
}

std::string LibraryRequest::Response() const
{
    // The explicit length keeps zero bytes inside the response; a null response gives an empty
    // string.
    return block_.response ? std::string(block_.response, block_.response_length) : std::string();
}

void Fail(std::string_view what)
{
    const std::string line = "fuzz invariant broken: " + std::string(what);
    // The weak symbol is null when no sanitizer runtime is linked in.
    if (__sanitizer_report_error_summary)
        __sanitizer_report_error_summary(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace FuzzSupport
