/*
 * Gives each test a private folder and helpers that write and read whole files in binary mode. The
 * byte versions go through the text versions, so both share one behaviour: writing throws on
 * failure, reading gives back what it got. The constructor stores the folder's canonical path,
 * from which file() builds its answers and the destructor clears up.
 */
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TestSupport {
namespace {

std::string BaseFolder()
{
    const char* env = std::getenv("TMPDIR");
    // Only an absolute TMPDIR counts; unset, empty or relative values give /tmp.
    std::string base = (env && *env == '/') ? env : "/tmp";
    // "/var/tmp//" becomes "/var/tmp", while a lone "/" stays.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

// A test may leave folders read-only; give them back to the owner so they can be emptied.
void MakeRemovable(const std::string& folder)
{
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    // The walk enters a folder only when it advances, so the rights added in the body are there in
    // time.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code ignored;
        // is_directory follows links, so the second test keeps a linked folder elsewhere from
        // having its rights changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

} // namespace

ScratchFolder::ScratchFolder(std::string_view name)
{
    std::string pattern = BaseFolder() + "/tolvane-" + std::string(name) + "-XXXXXX";
    // mkdtemp replaces the X's in place.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder from " + pattern);
    path_ = fs::canonical(pattern).string();
}

ScratchFolder::~ScratchFolder()
{
    MakeRemovable(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::file(std::string_view name) const
{
    return path_ + "/" + std::string(name);
}

void WriteText(const std::string& path, std::string_view text)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes, so a late write error still reaches the check below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

} // namespace TestSupport
