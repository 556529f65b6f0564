#include "project/asmdll_compatibility.h"

#include "core/AsmDllRequest.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "platform/os/RegularFile.h"
#include "project/LibraryHandle.h"
#include "project/VarnholdProject.h"
#include "project/asmdll_impl.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// "d.d.d.d": four parts of decimal digits.
bool IsVersionText(const std::string& text)
{
    int dots = 0;
    bool digit = false;
    for (char c : text) {
        if (c == '.') {
            if (!digit)
                return false;
            ++dots;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else {
            return false;
        }
    }
    return dots == 3 && digit;
}

// Libraries are a few megabytes; the version scan reads no more than this.
constexpr std::uint64_t kLargestLibrary = std::uint64_t{64} << 20;

pair_result<std::string> Failure(int code)
{
    return {false, AsmDllResultText(code)};
}

} // namespace

pair_result<std::string> GetDllAsmType(const std::string& library)
{
    LibraryHandle handle(library);
    if (!handle.Refusal().empty())
        return {false, handle.Refusal()};
    auto entry = reinterpret_cast<asmff1_getasmtype_fn>(handle.Symbol("asmff1_getasmtype"));
    if (!entry)
        return {false, "Can't retrieve DLL's asmtype - can't find the entrypoint for extension DLL '" + library + "'"};
    std::array<char, 64> buffer{};
    if (entry(buffer.data(), buffer.size()) != 0)
        return {false, "Unable to retrieve asmtype to DLL return buffer."};
    // A foreign library may fill the whole buffer without a zero byte.
    return {true, std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()))};
}

pair_result<std::string> GetFileVersionText(const std::string& file)
{
    const pair_result<std::string> failed{false, "Failed to retrieve version info from file '" + file + "'."};
    // A regular file only: a FIFO or a device such as /dev/zero would block or never end.
    Os::RegularFile in = Os::RegularFile::Open(file);
    if (!in.IsOpen())
        return failed;
    if (in.Size() > kLargestLibrary)
        return {false, "The library '" + file + "' is larger than 64 MiB; its version was not read."};
    const std::string_view tag = TIDEWELL_VERSION_TAG;
    constexpr std::size_t longest_version = 64;
    // Read in blocks; each block keeps the end of the one before, so a tag and its version that
    // straddle two blocks are still found whole.
    const std::size_t keep = tag.size() + longest_version + 1;
    std::vector<char> block(1 << 20);
    std::size_t held = 0;
    std::uint64_t read = 0;
    bool more = true;
    while (more) {
        // A file that grows while it is read is still read no further than the bound.
        std::size_t got = 0;
        while (held + got < block.size() && read < kLargestLibrary) {
            const ssize_t n = in.Read(block.data() + held + got,
                                      std::min<std::uint64_t>(block.size() - held - got, kLargestLibrary - read));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
            read += static_cast<std::uint64_t>(n);
        }
        more = held + got == block.size() && read < kLargestLibrary;
        const std::size_t total = held + got;
        const std::string_view bytes(block.data(), total);
        // The tag text itself may occur elsewhere (a reader of it, for one): take the first one that
        // is followed by a version text and its zero byte.
        for (std::size_t at = bytes.find(tag); at != std::string_view::npos; at = bytes.find(tag, at + 1)) {
            const std::size_t begin = at + tag.size();
            const std::size_t end = bytes.find('\0', begin);
            if (end == std::string_view::npos) {
                if (total - begin <= longest_version && more)
                    break; // may continue in the next block
                continue;
            }
            if (end - begin > longest_version)
                continue;
            std::string version(bytes.substr(begin, end - begin));
            if (IsVersionText(version))
                return {true, version};
        }
        if (total < keep)
            break;
        std::memmove(block.data(), block.data() + total - keep, keep);
        held = keep;
    }
    return failed;
}

bool IsAsmDll(const std::string& library)
{
    return IsAsmDll(LibraryHandle(library));
}

bool IsAsmDll(const LibraryHandle& handle)
{
    return handle.IsLoaded() && handle.Symbol("asmff1_getasmtype") && handle.Symbol("asmff1_load") &&
           handle.Symbol("asmff1_save");
}

std::string ReadAsmTypeVersion(const std::string& marker, const std::string& defaultValue)
{
    return Ini::ReadString(marker, "ASMTYPE", "ver", defaultValue);
}

void WriteAsmTypeVersion(const std::string& marker, const std::string& version)
{
    Ini::WriteString(marker, "ASMTYPE", "ver", version);
}

pair_result<std::string> CompareAsmType(const std::string& marker, const std::string& asm_type,
                                        const std::string& version)
{
    const std::string source_type = Paths::FileExists(marker) ? Paths::GetFileTitle(marker) : std::string();
    const std::string source_version = ReadAsmTypeVersion(marker, "");
    const bool same_type = source_type == asm_type;
    const bool same_version = source_version == version;
    if (same_type && same_version)
        return {true, ""};
    if (same_version)
        return Failure(9);
    if (same_type)
        return Failure(10);
    return Failure(11);
}

pair_result<std::string> CheckAsmDllCompatibility(int mode, const std::string& source, const std::string& library)
{
    // The library's own answer first: a library the trust check refuses is not read at all.
    const auto type = GetDllAsmType(library);
    if (!type.success || type.value.empty())
        return Failure(14);
    const auto version = GetFileVersionText(library);
    if (!version.success)
        return Failure(15);
    if (version.value.empty())
        return Failure(16);
    const std::string marker_name = type.value + ".asmtype";
    if (mode == 0)
        return CompareAsmType(Paths::Combine({source, marker_name}), type.value, version.value);
    if (mode == 1) {
        // Extracted into a fresh private folder, so no file left by anyone else is ever read.
        const std::string extracted = Io::ExtractToTemp(source, marker_name);
        const std::string marker = extracted.empty() ? std::string() : extracted;
        auto result = CompareAsmType(marker, type.value, version.value);
        if (!extracted.empty()) {
            Paths::FileDeleteIfExists(extracted);
            Paths::DirDeleteIfExists(std::filesystem::path(extracted).parent_path().string());
        }
        return result;
    }
    return Failure(4);
}

pair_result<std::string> CheckAsmFolderCompatibility(const std::string& folder, const std::string& library)
{
    return CheckAsmDllCompatibility(0, folder, library);
}

pair_result<std::string> CheckAsmArchiveCompatibility(const std::string& archive, const std::string& library)
{
    return CheckAsmDllCompatibility(1, archive, library);
}

pair_result<std::string> CheckProjectAsmDll(const CVarnholdProject& project)
{
    if (project.ProjectTypeId != ProjectType::Asm)
        return {false, "This is not an Assembly project."};
    return CheckAsmFolderCompatibility(Paths::Combine({project.ProjectFolder, "asm"}), project.AsmDllPath);
}

pair_result<std::string> CoerceAsmType(const std::string& project_file, const std::string& library)
{
    const std::string folder = Paths::Combine({Paths::GetDirectory(project_file), "asm"});
    const auto type = GetDllAsmType(library);
    if (!type.success)
        return Failure(14);
    const auto version = GetFileVersionText(library);
    if (!version.success)
        return Failure(15);
    if (version.value.empty())
        return Failure(16);
    const std::string marker = Paths::Combine({folder, type.value + ".asmtype"});
    // The old version names the backup; a marker from an archive must not lead it out of the folder.
    std::string old = ReadAsmTypeVersion(marker, "0");
    for (char& c : old)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    const std::string backup = Paths::Combine({folder, type.value + ".v" + old + ".asmtype"});
    if (Paths::FileExists(marker))
        Paths::FileRename(marker, backup);
    else if (!Paths::FileExists(backup))
        WriteAsmTypeVersion(backup, "");
    WriteAsmTypeVersion(marker, version.value);
    return {true, "Succeeded."};
}

pair_result<std::string> CoerceProjectAsmType(const CVarnholdProject& project)
{
    return CoerceAsmType(project.ProjectPath, project.AsmDllPath);
}
