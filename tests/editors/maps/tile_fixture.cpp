/*
 * Supplies the tile tests with a generated game and with expected values worked out by a separate
 * Python script. Generated runs both tools once per process, Expect parses the resulting table
 * once, and LoadRomProject fills a project from the same folder, so the image and the expectations
 * belong together. EditCase turns the parsed edits into squares to click and into the image that
 * should result.
 */
#include "tile_fixture.h"

#include "tests/support/ToolRun.h"
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace TileFixture {
namespace {

// Reads tab-separated rows whose first field gives the kind; rows of another kind are skipped.
// Edit and change rows share the entry under their name, which is created on first use, so either
// may come first.
Expected Parse(const std::string& text)
{
    Expected e;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string kind;
        std::getline(f, kind, '\t');
        if (kind == "region") {
            Region r;
            std::string offset, tiles, pixels;
            std::getline(f, r.name, '\t');
            std::getline(f, offset, '\t');
            std::getline(f, tiles, '\t');
            std::getline(f, pixels);
            r.offset = std::stoll(offset);
            r.tiles = std::stoi(tiles);
            // One digit per pixel: the character '3' becomes the value 3.
            for (char c : pixels)
                r.pixels.push_back(static_cast<std::uint8_t>(c - '0'));
            e.regions.push_back(std::move(r));
        } else if (kind == "edit") {
            std::string name, key, value;
            std::getline(f, name, '\t');
            std::getline(f, key, '\t');
            std::getline(f, value);
            e.edits[name].params[key] = value;
        } else if (kind == "change") {
            std::string name, offset, hex;
            std::getline(f, name, '\t');
            std::getline(f, offset, '\t');
            std::getline(f, hex);
            std::vector<std::uint8_t> bytes;
            // Two hex digits make a byte, so "0fa0" gives 0x0F and 0xA0.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            e.edits[name].changes.emplace_back(std::stoll(offset), std::move(bytes));
        } else if (kind == "past") {
            PastTable p;
            long long offset = 0;
            f >> p.tileset >> p.tile >> p.quarter >> p.pattern >> offset;
            p.offset = offset;
            e.pastTable.push_back(p);
        }
    }
    return e;
}

} // namespace

// "3,4;5,6" gives (3, 4) and (5, 6). An absent key gives an empty list, and a piece without a
// comma is passed over.
std::vector<std::pair<int, int>> EditCase::Squares(const std::string& key) const
{
    std::vector<std::pair<int, int>> out;
    std::istringstream in(params.count(key) ? params.at(key) : std::string());
    for (std::string pair; std::getline(in, pair, ';');)
        if (const auto comma = pair.find(','); comma != std::string::npos)
            out.emplace_back(std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1)));
    return out;
}

// Works on its own copy of the image. Each change must lie inside it, as the copy overwrites bytes
// and does not grow the vector; where changes overlap, the later one wins.
std::vector<std::uint8_t> EditCase::Apply(std::vector<std::uint8_t> image) const
{
    for (const auto& [offset, bytes] : changes)
        std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    return image;
}

// The order matters: the second tool reads the game.json in the folder that the first one fills.
// The static pointer keeps the folder object for the rest of the process, so the returned path
// stays usable.
const std::string& Generated()
{
    static const std::unique_ptr<TestSupport::ScratchFolder> folder = [] {
        auto f = std::make_unique<TestSupport::ScratchFolder>("tiles");
        TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "rom", "--out", f->path(), "--seed", "1"}, f->path(),
                             f->file("tool.log"));
        TestSupport::RunTool(
            {TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/maps/expect_tiles.py", f->file("game.json")}, f->path(),
            f->file("tiles.tsv"));
        return f;
    }();
    return folder->path();
}

const Expected& Expect()
{
    static const Expected expected = Parse(TestSupport::ReadText(Generated() + "/tiles.tsv"));
    return expected;
}

void LoadRomProject(CVarnholdProject& project)
{
    const std::vector<std::uint8_t> rom = TestSupport::ReadBytes(Generated() + "/game.nes");
    project.ROM.assign(rom.begin(), rom.end());
    project.ROMSize = static_cast<std::int64_t>(rom.size());
    // This points into the folder shared by all callers, so a test that writes values there would
    // change them for the tests after it.
    project.ValuesPath = Generated() + "/game.values";
    project.ProjectTypeId = ProjectType::Rom;
}

} // namespace TileFixture
