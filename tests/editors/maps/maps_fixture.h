#pragma once
// The fixture generator's output (seed 1: the ROM, its manifest, both demo projects) made once per
// test program, the overworld's expectations flattened by expect_maps.py, and the generator's own
// reading of any image ("maps") for what the program wrote.
#include "editors/maps/OverworldCodec.h"
#include "editors/maps/StandardMapCodec.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MapsFixture {

using Bytes = std::vector<std::uint8_t>;

// The folder with game.*, Demo/ and DemoAsm/.
const std::string& Generated();

struct Region {
    int offset = 0;
    Bytes bytes;
};

struct Expected {
    Bytes grid; // the generated map
    std::map<std::string, std::vector<std::vector<int>>> forms;
    std::map<std::string, int> tiles; // river, nofight, raise, teleport
    std::map<std::string, int> values;
    std::vector<Region> regions; // the write case's save
    int kab = 0;
    Bytes editedGrid; // the map the write case imports (game.owm)
    struct StandardMap {
        int offset = 0, size = 0;
        Bytes grid;
    };
    std::vector<StandardMap> standard;             // the generated standard maps
    std::vector<std::pair<int, int>> standardGaps; // offset, size of the bytes left free before a bank start
    int standardKab = 0;
    // the standard maps editor's write case: its parameters (the painted map's "grid" in hex) and
    // the regions of the image after its save
    std::map<std::string, std::string> standardSteps;
    std::vector<Region> standardRegions;
    int StandardStep(const std::string& name) const { return std::stoi(standardSteps.at(name)); }
};
const Expected& Expect();
// The image with the regions written over it, as a write case's save leaves it.
Bytes WithRegions(const Bytes& image, const std::vector<Region>& regions);

// The generator's reading of the overworld of an image.
struct RowInfo {
    int pointer = 0, offset = 0, length = 0, shared = -1, identical = -1;
};
struct Report {
    int row = 0;
    std::string kind;
    int offset = 0;
    std::string text;
};
struct StandardInfo {
    int map = 0, pointer = 0, offset = 0, size = 0;
    Bytes grid;
};
struct Reading {
    Bytes grid;
    std::vector<RowInfo> rows;
    std::vector<Report> reports;
    // the standard maps; a report's row is the map
    std::vector<StandardInfo> standard;
    std::vector<Report> standardReports;
    int standardKab = 0;
};
Reading ReadMaps(const std::string& romPath, const std::string& valuesPath);

Bytes ReadBytes(const std::string& path);
Bytes Unhex(const std::string& hex);
void WriteBytes(const std::string& path, const Bytes& bytes);
void CopyFolder(const std::string& from, const std::string& to);
Maps::OverworldLayout Layout();
Maps::StandardMapLayout StandardLayout();

} // namespace MapsFixture
