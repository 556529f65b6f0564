#pragma once
// The fixture generator's ROM (seed 1) and what its manifest says of the graphics regions: each
// region's offset and decoded pixels, and the tileset pattern numbers it puts past the table.
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

class CVarnholdProject;

namespace TileFixture {

struct Region {
    std::string name;
    std::int64_t offset = 0;
    int tiles = 0;
    std::vector<std::uint8_t> pixels; // 64 a tile
};

struct PastTable {
    int tileset = 0, tile = 0, quarter = 0, pattern = 0;
    std::int64_t offset = 0;
};

// One write case of the generator: what the user does (numbers by name; squares as (row, column))
// and the bytes the image holds afterwards where it changed.
struct EditCase {
    std::map<std::string, std::string> params;
    std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> changes;
    int Int(const std::string& key) const { return std::stoi(params.at(key)); }
    std::vector<std::pair<int, int>> Squares(const std::string& key) const;
    // The image with the changes made.
    std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> image) const;
};

struct Expected {
    std::vector<Region> regions;
    std::vector<PastTable> pastTable;
    std::map<std::string, EditCase> edits;
};

// The folder with game.*; generated once per test program.
const std::string& Generated();
const Expected& Expect();
// The generated ROM as a ROM project in memory, with the values and the palette of the folder.
void LoadRomProject(CVarnholdProject& project);

} // namespace TileFixture
