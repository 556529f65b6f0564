#include "core/io_archive.h"

#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/os/ProcessRunner.h"
#include "platform/os/TempFolder.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Io {
namespace {

// Io reports under its one source name, whichever file holds the code.
void LogError(std::string_view function, std::string_view message, int line = __builtin_LINE())
{
    ErrorLines::Error("io_functions", line, function, message);
}

// 7-Zip is waited for to the end; a run that takes longer than this is killed and has failed.
constexpr int kArchiveTimeoutMs = 120000;

std::string Absolute(const std::string& path)
{
    return Paths::GetFullPath(path);
}

bool IsAbsoluteEntry(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    return path.size() >= 2 && path[1] == ':'; // a drive, from an archive made elsewhere
}

bool HasParentElement(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Prototypes and projects are a few megabytes: more than this unpacked is a bomb that would fill
// the disk.
constexpr std::uint64_t kMaxUnpackedSize = std::uint64_t{1} << 30;

struct ListingEntry {
    std::string path;
    std::string attributes;  // zip, 7z: "A -rw-r--r--"
    std::string mode;        // tar and others: "lrwxrwxrwx"
    std::string link_target; // "Symbolic Link =" or "Hard Link ="
    std::uint64_t size = 0;
    bool has_size = false; // a "Size = " line with digits
    bool folder = false;   // "Folder = +"
};

std::uint64_t ParseSize(const std::string& text)
{
    std::uint64_t size = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        if (size > (UINT64_MAX - 9) / 10)
            return UINT64_MAX;
        size = size * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return size;
}

std::vector<ListingEntry> ParseListing(const std::string& listing)
{
    std::vector<ListingEntry> entries;
    const auto lines = Strings::Split(listing, "\n");
    bool in_entries = false;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!in_entries) {
            in_entries = line == "----------";
            continue;
        }
        if (line.rfind("Path = ", 0) == 0) {
            entries.push_back({line.substr(7), {}, {}, {}, 0, false, false});
            continue;
        }
        if (entries.empty())
            continue;
        ListingEntry& entry = entries.back();
        if (line.rfind("Attributes = ", 0) == 0)
            entry.attributes = line.substr(13);
        else if (line.rfind("Mode = ", 0) == 0)
            entry.mode = line.substr(7);
        else if (line.rfind("Symbolic Link = ", 0) == 0 && line.size() > 16)
            entry.link_target = line.substr(16);
        else if (line.rfind("Hard Link = ", 0) == 0 && line.size() > 12)
            entry.link_target = line.substr(12);
        else if (line.rfind("Size = ", 0) == 0) {
            entry.size = ParseSize(line.substr(7));
            entry.has_size = line.size() > 7 && line[7] >= '0' && line[7] <= '9';
        } else if (line == "Folder = +")
            entry.folder = true;
    }
    return entries;
}

// The Unix mode 7-Zip shows as "Mode =" or as the last word of the attributes, such as
// "lrwxrwxrwx"; an entry that names a link target is a link whatever its mode says.
bool IsLinkOrSpecial(const ListingEntry& entry)
{
    if (!entry.link_target.empty())
        return true;
    for (const std::string& text : {entry.attributes, entry.mode}) {
        const auto pos = text.find_last_of(' ');
        const std::string mode = pos == std::string::npos ? text : text.substr(pos + 1);
        if (mode.size() == 10 && std::strchr("lcbpsh", mode[0]) != nullptr)
            return true;
    }
    return false;
}

// Why the archive may not be extracted, from its listing; empty when it may.
std::string TooLarge(const std::string& archive, std::uint64_t limit)
{
    return "Refusing the archive " + archive + ": it unpacks to more than " +
           (limit == kMaxUnpackedSize ? std::string("1 GiB") : std::to_string(limit) + " bytes") + ".";
}

// A stream format (bzip2, xz, ...) names no entry and no size: what it unpacks to is known only
// once it is unpacked, so it is refused like an archive that declares too much.
std::string ListingRefusal(const std::string& archive, const std::string& listing, std::uint64_t limit)
{
    const auto entries = ParseListing(listing);
    if (entries.empty())
        return "Refusing the archive " + archive + ": its listing names no entry.";
    std::uint64_t unpacked = 0;
    for (const auto& entry : entries) {
        if (IsAbsoluteEntry(entry.path) || HasParentElement(entry.path) || IsLinkOrSpecial(entry))
            return "Refusing the archive " + archive + ": unsafe entry " + entry.path;
        if (!entry.has_size)
            return "Refusing the archive " + archive + ": the entry " + entry.path + " declares no size.";
        unpacked = entry.size > limit - unpacked ? limit + 1 : unpacked + entry.size;
        if (unpacked > limit)
            return TooLarge(archive, limit);
    }
    return {};
}

// The bytes of the files below the folder, counted up to the first one past the limit.
std::uint64_t TreeBytes(const std::string& folder, std::uint64_t limit)
{
    std::uint64_t total = 0;
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
        return 0;
    for (const auto& e : entries) {
        const std::string path = folder + "/" + e.name;
        struct stat st {};
        if (e.kind == Os::FileKind::Folder)
            total += TreeBytes(path, limit - std::min(total, limit));
        else if (::lstat(path.c_str(), &st) == 0)
            total += static_cast<std::uint64_t>(st.st_size);
        if (total > limit)
            break;
    }
    return total;
}

// Everything below the folder is a regular file or a folder; links and special files are not. A
// file with a second hard link could be a file outside the tree under another name.
bool TreeIsPlain(const std::string& folder)
{
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
        return false;
    for (const auto& e : entries) {
        const std::string path = folder + "/" + e.name;
        if (e.kind == Os::FileKind::Folder) {
            if (!TreeIsPlain(path))
                return false;
        } else if (e.kind != Os::FileKind::File || Os::LinkCount(path) != 1) {
            return false;
        }
    }
    return true;
}

// The nearest folder at or above the path that exists.
std::string ExistingAncestor(std::string path)
{
    while (!path.empty() && path != "/" && !Paths::IsDirectory(path))
        path = Paths::GetParent(path);
    return path.empty() ? "." : path;
}

// A fresh folder ".<name>.unzip-XXXXXX" (mode 0700) in the nearest existing folder above the
// target, on the same file system, so that it can be renamed into place.
std::string MakeStagingFolder(const std::string& folder)
{
    const std::string parent = ExistingAncestor(Paths::GetParent(folder));
    std::string name = ".";
    name += Paths::GetFileName(folder);
    name += ".unzip-XXXXXX";
    std::string pattern = Paths::Combine({parent, name});
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

bool MoveContents(const std::string& from, const std::string& to)
{
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(from, entries))
        return false;
    for (const auto& e : entries)
        if (::rename((from + "/" + e.name).c_str(), (to + "/" + e.name).c_str()) != 0)
            return false;
    return true;
}

// The staging folder was made private (0700); in place it gets the mode a new folder would get.
bool SetUsualFolderMode(const std::string& folder)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(folder.c_str(), 0777 & ~mask) == 0;
}

} // namespace

std::string Find7za()
{
    const std::string local = Paths::Combine({Paths::GetProgramFolder(), "7za"});
    if (Os::IsExecutableFile(local))
        return local;
    return Os::FindInSearchPath("7za");
}

bool Run7za(const std::vector<std::string>& arguments, const std::string& stdout_path)
{
    return Run7za(arguments, stdout_path, nullptr);
}

bool Run7za(const std::vector<std::string>& arguments, const std::string& stdout_path,
            const std::function<bool()>& keep_going)
{
    Os::ProcessRequest request;
    request.program = Find7za();
    if (request.program.empty()) {
        LogError("Io::Run7za", "7za was found neither in the program folder nor on the search path.");
        return false;
    }
    request.args = arguments;
    const std::string folder = Paths::GetProgramFolder();
    if (Paths::IsDirectory(folder))
        request.working_folder = folder;
    request.stdout_path = stdout_path;
    request.timeout_ms = kArchiveTimeoutMs;
    request.keep_going = keep_going;
    const Os::ProcessResult result = Os::RunProcess(request);
    if (!result.started) {
        LogError("Io::Run7za", "Unable to start " + request.program + ": " + std::strerror(result.error));
        return false;
    }
    if (result.timed_out) {
        LogError("Io::Run7za", "7za did not finish in time and was stopped.");
        return false;
    }
    if (result.stopped)
        return false;
    return result.exit_code == 0;
}

std::string ListingRefusal(const std::string& archive, const std::string& listing)
{
    return ListingRefusal(archive, listing, kMaxUnpackedSize);
}

std::vector<std::string> ListingEntryPaths(const std::string& listing)
{
    std::vector<std::string> paths;
    for (const auto& entry : ParseListing(listing))
        paths.push_back(entry.path);
    return paths;
}

bool Unzip(const std::string& archive, const std::string& folder)
{
    return UnzipWithin(archive, folder, kMaxUnpackedSize);
}

bool UnzipWithin(const std::string& archive, const std::string& folder, std::uint64_t limit)
{
    bool empty = true;
    try {
        empty = !Paths::IsDirectory(folder) || Paths::DirIsEmpty(folder);
    } catch (const std::exception&) {
        empty = false;
    }
    if (!empty) {
        LogError("Io::Unzip", "Can't unzip into a non-empty directory.");
        return false;
    }
    if (Os::KindNoFollow(folder) != Os::FileKind::Missing && !Paths::IsDirectory(folder))
        return false;
    const std::string listing = ListArchive(archive);
    if (listing.empty()) {
        LogError("Io::Unzip", "Unable to list the archive " + archive);
        return false;
    }
    if (const std::string refusal = ListingRefusal(archive, listing, limit); !refusal.empty()) {
        LogError("Io::Unzip", refusal);
        return false;
    }
    const std::string target = Absolute(folder);
    const std::string staging = MakeStagingFolder(target);
    if (staging.empty()) {
        LogError("Io::Unzip", "Unable to create a staging folder beside " + target);
        return false;
    }
    // A listing can lie about the sizes (a gzip stream states its own): the staging folder is
    // watched and the extraction stopped once it holds more than the limit.
    bool tooLarge = false;
    bool ok = Run7za({"x", "-y", "-o" + staging, "--", Absolute(archive)}, {}, [&] {
        tooLarge = TreeBytes(staging, limit) > limit;
        return !tooLarge;
    });
    if (!tooLarge && TreeBytes(staging, limit) > limit) {
        tooLarge = true; // done before it was first looked at
        ok = false;
    }
    if (tooLarge)
        LogError("Io::Unzip", TooLarge(archive, limit));
    if (ok && !TreeIsPlain(staging)) {
        LogError("Io::Unzip", "Refusing the archive " + archive + ": it holds links or special files.");
        ok = false;
    }
    if (ok) {
        if (Paths::IsDirectory(target))
            ok = MoveContents(staging, target);
        else
            ok = Os::CreateFolders(Paths::GetParent(target)) && Os::MoveFolder(staging, target) &&
                 SetUsualFolderMode(target);
    }
    Os::RemoveTree(staging);
    return ok && Paths::IsDirectory(target);
}

bool Zip(const std::string& archive, const std::string& folder)
{
    const std::string target = Absolute(archive);
    if (!Paths::IsDirectory(folder))
        return false;
    // 7za writes into a fresh private folder beside the archive, so no file or link of a name it
    // could be expected to use is ever touched; the old archive is replaced only by a complete new one.
    std::string work = Paths::Combine({Paths::GetParent(target), "." + Paths::GetFileName(target) + ".zip-XXXXXX"});
    if (!::mkdtemp(work.data()))
        return false;
    const std::string temp = Paths::Combine({work, Paths::GetFileName(target)});
    const bool ran = Run7za({"a", "-tzip", "-r", "-y", "--", temp, Absolute(folder) + "/*"});
    const bool moved = ran && Os::KindNoFollow(temp) == Os::FileKind::File && Paths::FileMove(temp, target);
    Os::RemoveTree(work);
    return moved && Paths::IsFile(target);
}

std::string ListArchive(const std::string& archive)
{
    const std::string temp = Paths::GetTempFilePath("tmp");
    if (temp.empty())
        return {};
    std::string listing;
    if (Run7za({"l", "-slt", "--", Absolute(archive)}, temp))
        listing = ReadTextFile(temp);
    Paths::FileDeleteIfExists(temp);
    return listing;
}

int FindInArchive(const std::string& archive, const std::vector<std::string>& names)
{
    // The file name of a file entry, in any letter case, ends in the name: "proj.do1rom.bak" or a
    // folder "x.do1rom/" is no project file.
    std::vector<std::string> files;
    for (const auto& entry : ParseListing(ListArchive(archive))) {
        if (entry.folder)
            continue;
        const auto slash = entry.path.find_last_of("/\\");
        files.push_back(Strings::ToLower(slash == std::string::npos ? entry.path : entry.path.substr(slash + 1)));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string lower = Strings::ToLower(names[i]);
        for (const auto& file : files)
            if (file.size() > lower.size() && file.ends_with(lower))
                return static_cast<int>(i);
    }
    return -1;
}

std::string ExtractFile(const std::string& archive, const std::string& folder, const std::string& entry)
{
    // The entry is a plain name: "e" drops folders, so a name with a folder part cannot arrive.
    if (entry.empty() || entry == "." || entry == ".." || entry.find_first_of("/\\") != std::string::npos)
        return {};
    const std::string listing = ListArchive(archive);
    if (listing.empty())
        return {};
    if (const std::string refusal = ListingRefusal(archive, listing, kMaxUnpackedSize); !refusal.empty()) {
        LogError("Io::ExtractFile", refusal);
        return {};
    }
    // -spd: the name is a name, not a wildcard; -y and stdin from /dev/null: never a prompt.
    if (!Run7za({"e", "-y", "-spd", "-o" + Absolute(folder), "--", Absolute(archive), entry}))
        return {};
    const std::string path = Paths::Combine({folder, entry});
    return Os::KindNoFollow(path) == Os::FileKind::File ? path : std::string();
}

std::string ExtractToTemp(const std::string& archive, const std::string& entry)
{
    Paths::GetTempFolder();
    const std::string folder = Os::TempFolder::CreateFolder("extract");
    if (folder.empty())
        return {};
    return ExtractFile(archive, folder, entry);
}

} // namespace Io
