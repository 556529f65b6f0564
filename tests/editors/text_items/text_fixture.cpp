/*
 * Runs the fixture generator and expect_text.py, then turns the resulting tab-separated text into
 * typed expectations. Expect calls Generated for the folder, splits each line of text.tsv into
 * fields, and lets the first field choose which list the record joins. Both keep their result in a
 * function-local static, so later calls return the same object.
 */
#include "text_fixture.h"

#include "tests/support/ToolRun.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace TextFixture {

namespace {

// Two digits make one byte, so "4a6f" gives 0x4a, 0x6f; a lone "-" stands for no bytes, and an odd
// last digit is dropped.
std::vector<std::uint8_t> Unhex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string Text(const std::string& hex)
{
    const auto b = Unhex(hex);
    return {b.begin(), b.end()};
}

// A trailing empty field is lost: "T", "1", "0" and an empty text split into three fields, not
// four.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

} // namespace

const std::string& Generated()
{
    static std::unique_ptr<TestSupport::ScratchFolder> folder;
    if (!folder) {
        folder = std::make_unique<TestSupport::ScratchFolder>("textgen");
        TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "all", "--out", folder->path(), "--seed", "1"},
                             folder->path(), folder->path() + "/tool.log");
        // Must follow the generator run, whose game.json it takes as input.
        TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/text_items/expect_text.py",
                              folder->path() + "/game.json"},
                             folder->path(), folder->path() + "/text.tsv");
    }
    return folder->path();
}

const Expected& Expect()
{
    static std::unique_ptr<Expected> e;
    if (e)
        return *e;
    e = std::make_unique<Expected>();
    std::ifstream in(Generated() + "/text.tsv");
    for (std::string line; std::getline(in, line);) {
        const auto f = Split(line);
        if (f.empty())
            continue;
        if (f[0] == "T") {
            // An empty text leaves no fourth field, hence the size test.
            e->lists[std::stoi(f[1])].push_back(Text(f.size() > 3 ? f[3] : ""));
        } else if (f[0] == "E") {
            EditCase c;
            c.name = Text(f[1]);
            c.group = std::stoi(f[2]);
            c.entry = std::stoi(f[3]);
            c.action = f[4];
            // Only typed text is hex-encoded; other actions keep the field as written.
            c.arg = c.action == "type" ? Text(f[5]) : f[5];
            c.refused = f[6];
            c.over = std::stoi(f[7]);
            c.character = f[8] == "-" ? "" : Text(f[8]);
            c.position = std::stoi(f[9]);
            c.kab = std::stoi(f[10]);
            c.blockOffset = std::stoi(f[11]);
            c.block = Unhex(f[12]);
            c.tableOffset = std::stoi(f[13]);
            c.table = Unhex(f[14]);
            e->edits.push_back(c);
        } else if (f[0] == "S") {
            e->session.push_back({std::stoi(f[1]), std::stoi(f[2]), Text(f.size() > 3 ? f[3] : "")});
        } else if (f[0] == "R") {
            e->regions.push_back({std::stoi(f[1]), Unhex(f[2])});
        }
    }
    return *e;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    // Binary mode keeps line-end bytes unchanged; a file that cannot be opened yields an empty
    // vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyFolder(const std::string& from, const std::string& to)
{
    // Throws if a file already exists at the destination, since no overwrite option is given.
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

} // namespace TextFixture
