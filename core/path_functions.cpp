/*
 * Takes path texts apart, builds new ones, and puts checks in front of the Os file calls. The text
 * functions split through RootLength and Elements, which accept both separators, and rejoin
 * through Combine, which writes '/'. GetDirectory and GetParentDirectory also ask the disk whether
 * the path is a folder, so their answer can change with it. File and folder functions usually test
 * what a path is before handing it to Os. Listings come from Os::ListFolder: FindFiles filters
 * them with the wildcard matcher, while the shallow copy and update walk the result of GetFiles.
 */
#include "core/path_functions.h"

#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/string_functions.h"
#include "core/system_errors.h"
#include "platform/os/FileSystem.h"
#include "platform/os/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace Paths {
namespace {

bool IsSep(char c)
{
    return c == '/' || c == '\\';
}

// Counts the whole run of leading separators: 2 for "//a", 0 for "a". A length above zero is what
// GetParent and RemoveFileName take as the sign of an absolute path.
size_t RootLength(const std::string& path)
{
    size_t n = 0;
    while (n < path.size() && IsSep(path[n]))
        ++n;
    return n;
}

// The elements after the root; a trailing separator after at least one element adds ".".
std::vector<std::string> Elements(const std::string& path)
{
    std::vector<std::string> elements;
    size_t i = RootLength(path);
    while (i < path.size()) {
        size_t end = i;
        while (end < path.size() && !IsSep(path[end]))
            ++end;
        elements.push_back(path.substr(i, end - i));
        while (end < path.size() && IsSep(path[end]))
            ++end;
        i = end;
    }
    // "/a//b/" gives "a", "b" and ".", so GetFileName of a path with a trailing separator is "."
    // and GetParent is the folder itself. The root alone has no elements and gets no ".".
    if (!elements.empty() && IsSep(path.back()))
        elements.emplace_back(".");
    return elements;
}

// The path less its last element and the separators before it, never less than the root; a
// relative path of one element stays as it is.
std::string RemoveFileName(const std::string& path)
{
    const size_t root = RootLength(path);
    const auto elements = Elements(path);
    if (elements.empty() || (root == 0 && elements.size() == 1))
        return path;
    // Two steps backwards, first over the name, then over the separators before it: "/a//b"
    // shrinks to "/a//" and then to "/a". For "/b" the walk stops at the root and the answer is
    // "/".
    size_t i = path.size();
    while (i > root && !IsSep(path[i - 1]))
        --i;
    while (i > root && IsSep(path[i - 1]))
        --i;
    if (i <= root)
        return root ? "/" : std::string();
    return path.substr(0, i);
}

// Always returns false, so that a caller can log and leave in one statement. The error number is
// an argument because building the message could change errno.
bool LogFailure(const std::string& target, int error)
{
    TV_REPORT("Paths::DirShallowUpdate", "Replace path files for " + target + ": " + std::strerror(error));
    return false;
}

// Strictly older: the nanoseconds count only when the seconds are equal, and equal times answer
// false.
bool Older(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Folds only A to Z, whatever the locale; the bytes of a UTF-8 letter outside ASCII must match
// exactly.
bool LowerEqual(char a, char b)
{
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
}

// Matches the whole name, not a part of it. Each '*' is tried against ever longer stretches by
// recursion: for "a*c" and "abc" the rest "c" fails at "bc" and then matches at "c". Patterns with
// many stars can therefore take many steps.
bool Match(const char* p, const char* n)
{
    while (*p) {
        if (*p == '*') {
            while (*p == '*')
                ++p;
            if (!*p)
                return true;
            // The empty end of the name need not be tried: the rest of the pattern begins with
            // something other than '*', which needs at least one character.
            for (; *n; ++n)
                if (Match(p, n))
                    return true;
            return false;
        }
        if (!*n)
            return false;
        if (*p != '?' && !LowerEqual(*p, *n))
            return false;
        ++p;
        ++n;
    }
    return !*n;
}

// Appends the entries of one folder matching one pattern; false when the folder cannot be read.
bool DoGetFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& out)
{
    std::string search = folder;
    std::string name_pattern = pattern;
    const auto sep = pattern.find_last_of("/\\");
    if (sep != std::string::npos) {
        search = Combine({folder, pattern.substr(0, sep)});
        name_pattern = pattern.substr(sep + 1);
    }
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(search, entries))
        return false;
    // The kind of an entry is not looked at, so matching folders are added as well as files.
    for (const auto& e : entries)
        if (WildcardMatch(name_pattern, e.name))
            out.push_back(Combine({search, e.name}));
    return true;
}

} // namespace

// Joins with one '/' where neither side has one, and skips empty parts. A later part with a
// leading '/' does not restart the path: "a" and "/b" give "a/b". Separators already there are not
// merged, so "a/" and "/b" give "a//b".
std::string Combine(const std::vector<std::string>& parts)
{
    std::string result;
    for (std::string part : parts) {
        if (part.empty())
            continue;
        for (char& c : part)
            if (c == '\\')
                c = '/';
        if (!result.empty() && result.back() != '/' && part.front() != '/')
            result += '/';
        result += part;
    }
    return result;
}

std::string Combine(std::initializer_list<std::string> parts)
{
    // The explicit vector selects the other overload; passing the list on unchanged would call
    // this function again without end.
    return Combine(std::vector<std::string>(parts));
}

// Unlike Combine, this keeps empty parts and leaves the text of each part alone: "a", "" and "b"
// give "a//b".
std::string CombineUrl(std::initializer_list<std::string> parts)
{
    std::string result;
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            result += '/';
        result += part;
        first = false;
    }
    return result;
}

std::string GetFileName(const std::string& path)
{
    const auto elements = Elements(path);
    return elements.empty() ? std::string() : elements.back();
}

// The extension includes its dot and starts at the last one: "a.tar.gz" gives ".gz", and
// ".profile" is all extension. The names "." and ".." are excluded because their dots belong to
// the folder name.
std::string GetFileExtension(const std::string& path)
{
    const std::string name = GetFileName(path);
    if (name == "." || name == "..")
        return {};
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Title and extension always add up to the file name, which ReplaceFileTitle and ReplaceExtension
// depend on when they put a name together again.
std::string GetFileTitle(const std::string& path)
{
    const std::string name = GetFileName(path);
    return name.substr(0, name.size() - GetFileExtension(path).size());
}

// Works on the text alone: "/a/b" gives "/a", "a" gives an empty text, and "/" stays "/". The root
// goes back in as an element of its own, after which Combine adds no second separator.
std::string GetParent(const std::string& path)
{
    auto elements = Elements(path);
    const bool rooted = RootLength(path) > 0;
    if (elements.empty())
        return rooted ? "/" : std::string();
    elements.pop_back();
    if (rooted)
        elements.insert(elements.begin(), "/");
    return Combine(elements);
}

// An existing folder is its own directory; otherwise the last element is dropped. A text starting
// with '*' is cut at its last '/', or at its last '\' when it has no '/', and comes back whole
// when it has neither.
std::string GetDirectory(const std::string& path)
{
    if (path.empty())
        return {};
    if (IsDirectory(path))
        return StripTrailingSeparator(path);
    if (path[0] == '*') {
        auto pos = path.rfind('/');
        if (pos == std::string::npos)
            pos = path.rfind('\\');
        return pos == std::string::npos ? path : path.substr(0, pos);
    }
    return StripTrailingSeparator(RemoveFileName(path));
}

// For an existing folder this goes up one level, otherwise two: the file "/a/b/c.txt" first gives
// "/a/b" and then "/a".
std::string GetParentDirectory(const std::string& path)
{
    return GetParent(IsDirectory(path) ? path : RemoveFileName(path));
}

std::string ReplaceDirectory(const std::string& path, const std::string& folder)
{
    return Combine({folder, GetFileName(path)});
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const std::string ext = (extension.empty() || extension[0] != '.') ? "." + extension : extension;
    return Combine({GetParent(path), GetFileTitle(path) + ext});
}

// Keeps inner extensions unless the new title brings a dot of its own: for "a.tar.gz" the title
// "b" gives "b.tar.gz", while "b.x" gives "b.x.gz".
std::string ReplaceFileTitle(const std::string& path, const std::string& title)
{
    const std::string old_title = GetFileTitle(path);
    std::string new_title;
    const auto dot = old_title.find('.');
    if (dot == std::string::npos || title.find('.') != std::string::npos)
        new_title = title;
    else
        new_title = title + old_title.substr(dot);
    return Combine({GetParent(path), new_title + GetFileExtension(path)});
}

std::string StripTrailingSeparator(const std::string& text)
{
    // The root alone stays: "/" without its separator would be the current folder.
    if (text.size() > 1 && IsSep(text.back()))
        return text.substr(0, text.size() - 1);
    return text;
}

// A text that already holds a quote is returned unchanged, so quoting twice adds nothing.
std::string Quote(const std::string& text)
{
    if (text.find('"') != std::string::npos)
        return text;
    return "\"" + text + "\"";
}

std::string ToForwardSlashes(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string ToFileUrl(const std::string& path)
{
    if (path.rfind("file:///", 0) == 0)
        return path;
    std::string encoded;
    for (char c : ToForwardSlashes(path)) {
        switch (c) {
        case '%': encoded += "%25"; break;
        case ' ': encoded += "%20"; break;
        case '#': encoded += "%23"; break;
        case '?': encoded += "%3F"; break;
        default: encoded += c;
        }
    }
    return (!encoded.empty() && encoded[0] == '/' ? "file://" : "file:///") + encoded;
}

std::string GetFullPath(const std::string& path)
{
    // Backslashes are changed first, because Linux treats them as ordinary characters of a name.
    return Os::AbsolutePath(ToForwardSlashes(path));
}

std::string ResolveRelativePath(const std::string& base, const std::string& path)
{
    if (!path.empty() && IsSep(path[0]))
        return path;
    // Drops the first character unseen, so the path must begin with a marker such as the '.' in
    // "./lib/a", which leaves "lib/a". A path of fewer than two characters resolves to the base.
    std::string rest = path.size() < 2 ? std::string() : path.substr(1);
    if (!rest.empty() && IsSep(rest[0]))
        rest.erase(0, 1);
    return GetFullPath(Combine({base, rest}));
}

std::string ResolveProgramRelativePath(const std::string& path)
{
    return ResolveRelativePath(GetProgramFolder(), path);
}

std::string GetProgramFolder()
{
    const std::string program = Os::ProgramPath();
    return program.empty() ? std::string() : GetFullPath(GetParent(program));
}

std::string GetProgramName()
{
    return GetFileTitle(Os::ProgramPath());
}

std::string GetCurrentFolder()
{
    std::string folder = Os::CurrentFolder();
    if (folder.empty())
        throw SystemErrors::filesystem_text_error("current_path(): can't get current working directory");
    return folder;
}

std::string GetTempFolder()
{
    const std::string folder = Os::TempFolder::Path();
    if (folder.empty())
        throw SystemErrors::filesystem_text_error("temp_directory_path(): can't find temp directory");
    return folder + "/";
}

std::string GetTempFilePath(const std::string& suffix)
{
    // Called only for its exception when there is no temporary folder; the returned path is not
    // needed.
    GetTempFolder();
    return Os::TempFolder::CreateFile(suffix);
}

std::string CopyToTempFile(const std::string& file, const std::string& suffix)
{
    if (!IsFile(file))
        return {};
    // The temporary file exists from here on, so a failed copy has to delete it again. An empty
    // result covers a missing source too, but a missing temporary folder still throws.
    const std::string temp = GetTempFilePath(suffix);
    if (temp.empty())
        return {};
    if (!Os::CopyFile(file, temp)) {
        Os::DeleteFile(temp);
        return {};
    }
    return temp;
}

bool IsFile(const std::string& path)
{
    return Os::Kind(path) == Os::FileKind::File;
}
bool IsDirectory(const std::string& path)
{
    return Os::Kind(path) == Os::FileKind::Folder;
}
bool FileExists(const std::string& path)
{
    return IsFile(path);
}
bool DirExists(const std::string& path)
{
    return IsDirectory(path);
}

// False also means that the path is not a folder, so it does not prove that there is content.
bool DirIsEmpty(const std::string& path)
{
    if (!IsDirectory(path))
        return false;
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(path, entries))
        throw SystemErrors::filesystem_text_error("is_empty(p): invalid argument");
    return entries.empty();
}

std::uint32_t FileSize(const std::string& path)
{
    std::uint64_t size = 0;
    if (!Os::FileSize(path, size)) {
        TV_ERROR("Paths::FileSize", "Unable to retrieve size of file " + path);
        return 0;
    }
    return static_cast<std::uint32_t>(size);
}

bool FileCopy(const std::string& source, const std::string& target)
{
    // Copying a file onto itself, under any spelling, would empty it.
    if (!IsFile(source) || Os::SameFile(source, target))
        return false;
    return Os::CopyFile(source, target);
}

bool FileCopyToFolder(const std::string& file, const std::string& folder)
{
    if (!IsFile(file) || !IsDirectory(folder))
        return false;
    return Os::CopyNewFile(file, Combine({folder, GetFileName(file)}));
}

bool FileMove(const std::string& source, const std::string& target)
{
    if (!IsFile(source)) {
        TV_ERROR("Paths::FileMove", source + " is not a file path.");
        return false;
    }
    return Os::MoveFile(source, target);
}

bool FileMoveToFolder(const std::string& file, const std::string& folder)
{
    if (!IsFile(file)) {
        TV_ERROR("Paths::FileMoveToFolder", file + " is not a file path.");
        return false;
    }
    if (!IsDirectory(folder)) {
        TV_ERROR("Paths::FileMoveToFolder", folder + " is not a folder path.");
        return false;
    }
    return FileMove(file, Combine({folder, GetFileName(file)}));
}

bool FileRename(const std::string& source, const std::string& target)
{
    if (!IsFile(source))
        return false;
    // Two paths to the same file count as already renamed, and nothing is touched.
    if (Os::SameFile(source, target))
        return true;
    // One rename(2): the old target stays in place unless the new one replaces it.
    return Os::Rename(source, target);
}

// True for anything that is not a file, folders included, which are left in place. The result of
// clearing the read-only attribute is ignored, as the deletion itself decides the outcome.
bool FileDelete(const std::string& path, bool clear_read_only)
{
    if (!IsFile(path))
        return true;
    if (clear_read_only)
        Io::RemoveReadOnly(path);
    return Os::DeleteFile(path);
}

void FileDeleteIfExists(const std::string& path) noexcept
{
    // An exception leaving a noexcept function would end the program, so it is swallowed here, and
    // a failed deletion goes unreported.
    try {
        if (FileExists(path))
            FileDelete(path);
    } catch (...) {
    }
}

// An existing folder answers false, not true, so callers cannot use this to ensure that a folder
// is there.
bool DirCreate(const std::string& path)
{
    if (path.empty() || Os::KindNoFollow(path) != Os::FileKind::Missing || Os::IsSymlink(path))
        return false;
    return Os::CreateFolders(path);
}

bool DirDelete(const std::string& path)
{
    if (path.empty())
        return false;
    return Os::RemoveTree(path);
}

void DirDeleteIfExists(const std::string& path) noexcept
{
    try {
        if (DirExists(path))
            DirDelete(path);
    } catch (...) {
    }
}

bool DirRecreate(const std::string& path)
{
    if (path.empty())
        return false;
    const bool deleted = DirDelete(path);
    bool created = DirCreate(path);
    // Up to three more attempts, 10 ms apart. DirCreate refuses a path that still exists, so an
    // old folder that could not be removed makes these fail too.
    for (int retry = 0; !created && retry < 3; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        created = DirCreate(path);
    }
    return deleted && created;
}

bool DirMove(const std::string& source, const std::string& target)
{
    if (!IsDirectory(source))
        return false;
    return Os::MoveFolder(source, target);
}

bool DirShallowCopy(const std::string& source, const std::string& target)
{
    if (!IsDirectory(source))
        return false;
    bool ok = true;
    for (const auto& file : GetFiles(source, [](const std::string&) { return true; }))
        ok = FileCopyToFolder(file, target) && ok;
    return ok;
}

// Copies files that are missing in the target or older there, without entering subfolders. The
// first failure ends the run, and files copied before it stay.
bool DirShallowUpdate(const std::string& source, const std::string& target)
{
    if (!IsDirectory(source))
        return false;
    for (const auto& file : GetFiles(source, [](const std::string&) { return true; })) {
        const std::string target_file = ReplaceDirectory(file, target);
        if (Os::Kind(target_file) != Os::FileKind::Missing) {
            if (Os::SameFile(file, target_file))
                return LogFailure(target_file, EEXIST);
            timespec source_time{}, target_time{};
            // The second call runs only if the first succeeded, and errno is read straight after
            // the failing one.
            if (!Os::ModifiedTime(file, source_time) || !Os::ModifiedTime(target_file, target_time))
                return LogFailure(target_file, errno);
            if (!Older(target_time, source_time))
                continue;
        }
        if (!Os::CopyFile(file, target_file))
            return LogFailure(target_file, errno);
    }
    return true;
}

std::vector<std::string> GetFiles(const std::string& folder, const std::function<bool(const std::string&)>& predicate)
{
    std::vector<std::string> files;
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
        return files;
    for (const auto& e : entries) {
        const std::string path = Combine({folder, e.name});
        // Entries listed as Other get a second look by path through IsFile, so one that leads to a
        // regular file is not lost.
        const bool regular = e.kind == Os::FileKind::File || (e.kind == Os::FileKind::Other && IsFile(path));
        if (regular && predicate(path))
            files.push_back(path);
    }
    return files;
}

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*") // the old wildcard rule: every name, with or without a dot
        return true;
    return Match(pattern.c_str(), name.c_str());
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& patterns)
{
    std::vector<std::string> result;
    for (const auto& pattern : Strings::Split(patterns, ";"))
        DoGetFiles(folder, pattern, result);
    // The results of DoGetFiles are ignored above; this extra listing only decides whether to warn
    // about the base folder. An unreadable subfolder named in a pattern just adds nothing.
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
        TV_WARNING("Paths::DoGetFiles", "Unable to search the folder " + folder);
    return result;
}

} // namespace Paths
