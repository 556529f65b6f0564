/*
 * Runs the Python tools that produce and read the test data, and parses their tab-separated output
 * into Expected and Reading. The tool output collects in one scratch folder shared by the whole
 * process. Generated fills it on first use, Expect calls Generated and then parses the resulting
 * table once, and the two layout functions pick their numbers out of that parse. ReadMaps instead
 * runs its tools anew at each call. The other helpers convert and move raw bytes.
 */
#include "maps_fixture.h"

#include "tests/support/ToolRun.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace MapsFixture {

// Two digits make one byte, so "0aff" gives 10 and 255. A last odd digit is dropped, and std::stoi
// throws on a pair that does not start as a number.
Bytes Unhex(const std::string& hex)
{
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

namespace {

// An empty last field is not returned, because getline finds nothing after the final tab. An empty
// line gives no fields at all, which is why callers test for that before reading f[0].
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, '\t');)
        f.push_back(x);
    return f;
}

// The folder is made at the first call and lives until the program ends, so paths into it stay
// usable in every test.
TestSupport::ScratchFolder& Scratch()
{
    static TestSupport::ScratchFolder folder("mapsgen");
    return folder;
}

} // namespace

const std::string& Generated()
{
    static bool made = false;
    if (!made) {
        const std::string folder = Scratch().path();
        TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "all", "--out", folder, "--seed", "1"}, folder,
                             folder + "/tool.log");
        // Needs the game.json of the run before it. The last argument names the file that Expect
        // parses.
        TestSupport::RunTool(
            {TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/maps/expect_maps.py", folder + "/game.json"}, folder,
            folder + "/maps.tsv");
        // Set only after both runs, so an exception from either leaves the next call to start
        // again.
        made = true;
    }
    return Scratch().path();
}

const Expected& Expect()
{
    static std::unique_ptr<Expected> e;
    if (e)
        return *e;
    e = std::make_unique<Expected>();
    std::ifstream in(Generated() + "/maps.tsv");
    for (std::string line; std::getline(in, line);) {
        const auto f = Split(line);
        if (f.empty())
            continue;
        if (f[0] == "G") {
            e->grid = Unhex(f[1]);
        } else if (f[0] == "E") {
            e->editedGrid = Unhex(f[1]);
        } else if (f[0] == "F") {
            // Rows of one name collect in file order: the fields F, endFF, 12 append {12} to
            // forms["endFF"].
            std::vector<int> rows;
            for (std::size_t i = 2; i < f.size(); ++i)
                rows.push_back(std::stoi(f[i]));
            e->forms[f[1]].push_back(rows);
        } else if (f[0] == "T") {
            e->tiles[f[1]] = std::stoi(f[2]);
        } else if (f[0] == "V") {
            e->values[f[1]] = std::stoi(f[2]);
        } else if (f[0] == "R") {
            e->regions.push_back({std::stoi(f[1]), Unhex(f[2])});
        } else if (f[0] == "K") {
            e->kab = std::stoi(f[1]);
        } else if (f[0] == "M") {
            e->standard.push_back({std::stoi(f[2]), std::stoi(f[3]), Unhex(f[4])});
        } else if (f[0] == "H") {
            e->standardGaps.emplace_back(std::stoi(f[1]), std::stoi(f[2]));
        } else if (f[0] == "Q") {
            e->standardKab = std::stoi(f[1]);
        } else if (f[0] == "S") {
            e->standardSteps[f[1]] = f[2];
        } else if (f[0] == "P") {
            e->standardRegions.push_back({std::stoi(f[1]), Unhex(f[2])});
        }
    }
    return *e;
}

// Regions are laid down in order, so a later one wins where two overlap. Each must lie inside the
// image, since the copy does not grow it.
Bytes WithRegions(const Bytes& image, const std::vector<Region>& regions)
{
    Bytes out = image;
    for (const auto& r : regions)
        std::copy(r.bytes.begin(), r.bytes.end(), out.begin() + r.offset);
    return out;
}

// The initialisers follow the member order of the struct, and at() throws if the table lacks a
// name.
Maps::OverworldLayout Layout()
{
    const auto& v = Expect().values;
    return {v.at("OVERWORLDMAP_OFFSET"), v.at("OVERWORLDMAP_PTRADD"), v.at("OVERWORLDMAP_START"),
            v.at("OVERWORLDMAP_END"), v.at("OVERWORLDPALETTE_OFFSET")};
}

Maps::StandardMapLayout StandardLayout()
{
    const auto& v = Expect().values;
    return {v.at("MAP_OFFSET"), v.at("MAP_PTRADD"), v.at("MAP_START"), v.at("MAP_END"), v.at("MAP_COUNT")};
}

Reading ReadMaps(const std::string& romPath, const std::string& valuesPath)
{
    // Numbers the output files, maps1.json and maps1.json.tsv first, so a later reading does not
    // overwrite an earlier one.
    static int n = 0;
    const std::string folder = Scratch().path();
    const std::string json = folder + "/maps" + std::to_string(++n) + ".json";
    const std::string tsv = json + ".tsv";
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "maps", "--rom", romPath, "--values", valuesPath}, folder,
                         json);
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/maps/maps_report.py", json}, folder, tsv);
    Reading r;
    std::ifstream in(tsv);
    // The letters are those of maps_report.py and differ from the ones in Expect: S is a standard
    // map here, but a named step there.
    for (std::string line; std::getline(in, line);) {
        const auto f = Split(line);
        if (f.empty())
            continue;
        if (f[0] == "G")
            r.grid = Unhex(f[1]);
        else if (f[0] == "P")
            r.rows.push_back({std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6])});
        else if (f[0] == "X")
            r.reports.push_back({std::stoi(f[1]), f[2], std::stoi(f[3]), f.size() > 4 ? f[4] : ""});
        else if (f[0] == "S")
            r.standard.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), Unhex(f[5])});
        else if (f[0] == "Y")
            r.standardReports.push_back({std::stoi(f[1]), f[2], std::stoi(f[3]), f.size() > 4 ? f[4] : ""});
        else if (f[0] == "A")
            r.standardKab = std::stoi(f[1]);
    }
    return r;
}

// A file that cannot be opened reads as empty bytes, not as an error.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Existing files in the target make the copy throw, as no overwrite option is given.
void CopyFolder(const std::string& from, const std::string& to)
{
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

} // namespace MapsFixture
