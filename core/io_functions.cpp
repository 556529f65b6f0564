#include "core/io_functions.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "core/system_errors.h"
#include "platform/os/FileSystem.h"
#include "platform/os/SaveFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

namespace Io {
namespace {

int RemoveAttributesBelow(const std::string& folder)
{
    std::vector<Os::FolderEntry> entries;
    if (!Os::ListFolder(folder, entries))
        return 1;
    int failures = 0;
    for (const auto& e : entries) {
        // Links (and anything else that is not a file or folder) are left alone: an unpacked tree
        // must never change a file outside itself.
        if (e.kind != Os::FileKind::File && e.kind != Os::FileKind::Folder)
            continue;
        const std::string path = folder + "/" + e.name;
        if (Os::IsReadOnly(path) && !Os::ClearReadOnly(path))
            ++failures;
        if (e.kind == Os::FileKind::Folder)
            failures += RemoveAttributesBelow(path);
    }
    return failures;
}

} // namespace

void load_binary(const std::string& path, std::vector<std::uint8_t>& data)
{
    data.clear();
    const auto fail = [&path, &data]() {
        data.clear();
        const std::string message = "Can't open the file " + path;
        SystemErrors::ThrowStreamFailure("Io::load_binary", message);
    };
    // A folder opens as a stream on Linux, and its size reads as -1.
    if (!Paths::IsFile(path))
        fail();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        fail();
    const std::streamoff size = in.tellg();
    if (size < 0)
        fail();
    data.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size))
        fail();
}

void save_binary(const std::string& path, const std::vector<std::uint8_t>& data)
{
    // A fresh name beside the target, created exclusively: nothing planted under a name the save
    // could be expected to use is ever written through. A full disk must never let a short file
    // replace a good one: every write and the flush to disk are checked before the rename.
    Os::SaveFile file(path);
    if (!file.Open())
        throw std::runtime_error("Can't set up write to temp file - " + file.WorkPath());
    if (!file.Write(std::span<const std::uint8_t>(data)) || !file.Flush())
        ErrorLines::Throw<std::runtime_error>("Io::save_binary", "Failed to write working temp file " +
                                                                     file.WorkPath() + ": " +
                                                                     std::strerror(file.Error()));
    if (!file.Commit())
        ErrorLines::Throw<std::runtime_error>("Io::save_binary",
                                              "Failed to save working temp file to assembly binary " + path);
}

bool RemoveAttributes(const std::string& path)
{
    // A link is never followed, not even as the path itself: its target may lie anywhere.
    const Os::FileKind kind = Os::KindNoFollow(path);
    if (kind != Os::FileKind::File && kind != Os::FileKind::Folder)
        return false;
    if (Os::IsReadOnly(path) && !Os::ClearReadOnly(path))
        return false;
    int failures = 0;
    if (kind == Os::FileKind::Folder && !path.empty() && path[0] != '.')
        failures = RemoveAttributesBelow(path);
    if (failures > 0) {
        TV_ERROR("Io::RemoveAttributes",
                 "Failed to remove atttributes from " + std::to_string(failures) + " file entries.");
        return false;
    }
    return true;
}

bool RemoveReadOnly(const std::string& path)
{
    return RemoveAttributes(path);
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (static_cast<unsigned char>(raw[i]) == 0xFF)
            break;
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}

namespace testing {
void SetSaveWriteFunction(WriteFunction function)
{
    Os::testing::SetSaveFileWrite(function);
}
} // namespace testing

} // namespace Io
