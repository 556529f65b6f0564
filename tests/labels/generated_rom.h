#pragma once
// The fixture generator's ROM (seed 1) as a ROM project in memory, with the name lists its
// manifest expects, for the oracle test and the benchmark.
#include "project/VarnholdProject.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace GeneratedRom {

// (list name, "plain" or "indexed") -> the expected entries, in order.
using Expected = std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, int>>>;

// Generates the ROM and the flattened lists into the folder; throws when the generator fails.
void Generate(const std::string& folder);
// Fills the project as loading a ROM project of that folder would: ROM image, values file,
// both text tables, default view settings, type rom.
void Load(const std::string& folder, CVarnholdProject& project);
// The manifest's name lists, flattened by expect_lists.py.
Expected ReadExpected(const std::string& folder);

} // namespace GeneratedRom
