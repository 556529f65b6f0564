// The text tables ("HH=text" lines): any file is read into a table that already holds entries.
// Input: the table file.
#include "fuzz_support.h"

#include "project/VarnholdProject.h"

#include <array>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& file = FuzzSupport::ScratchFile("tbl");
    FuzzSupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    std::array<std::string, 256> table;
    table.fill("kept");
    std::ifstream in(file, std::ios::binary);
    CVarnholdProject::LoadTable(table, in);
    FUZZ_CHECK(!in.is_open());
    return 0;
}
