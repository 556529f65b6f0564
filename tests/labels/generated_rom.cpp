/*
 * Runs two external tools over a folder and turns what they leave there into data a test can use.
 * Generate must come first: it makes the ROM files and then the flattened lists, and the two
 * readers find those files by their fixed names. Load fills a project in memory, while
 * ReadExpected parses the tab-separated lists into a map.
 */
#include "generated_rom.h"

#include "tests/support/ToolRun.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace GeneratedRom {

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

void Generate(const std::string& folder)
{
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "rom", "--out", folder, "--seed", "1"}, folder,
                         folder + "/tool.log");
    // Needs game.json from the run above; the output of this run becomes the lists file.
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/labels/expect_lists.py", folder + "/game.json"},
                         folder, folder + "/lists.tsv");
}

void Load(const std::string& folder, CVarnholdProject& project)
{
    const std::string rom = ReadAll(folder + "/game.nes");
    project.ROM.assign(rom.begin(), rom.end());
    project.ROMSize = static_cast<std::int64_t>(rom.size());
    project.ValuesPath = folder + "/game.values";
    project.StdTablePath = folder + "/game.std.tbl";
    project.DteTablePath = folder + "/game.dte.tbl";
    std::ifstream standard(project.StdTablePath, std::ios::binary);
    CVarnholdProject::LoadTable(project.StdTable, standard);
    std::ifstream dte(project.DteTablePath, std::ios::binary);
    CVarnholdProject::LoadTable(project.DteTable, dte);
    project.ProjectTypeId = ProjectType::Rom;
}

Expected ReadExpected(const std::string& folder)
{
    Expected expected;
    std::istringstream in(ReadAll(folder + "/lists.tsv"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string list, mode, value, text;
        std::getline(fields, list, '\t');
        std::getline(fields, mode, '\t');
        std::getline(fields, value, '\t');
        // Read without a delimiter, so a tab inside the text stays part of it.
        std::getline(fields, text);
        // Entries keep the order of the file; stoi throws on a value that is no number.
        expected[{list, mode}].emplace_back(text, std::stoi(value));
    }
    return expected;
}

} // namespace GeneratedRom
