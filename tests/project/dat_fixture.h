#pragma once
// Builds DAT files of the older editor for the import tests. The layout is written out here field
// by field in file order, independently of the reader, so a wrong offset on either side shows.
#include <cstdint>
#include <string>
#include <vector>

namespace DatFixture {

struct LabelGroup {
    std::string name;
    int count;
    int width;
};

// The label groups in the order in which they lie in the file.
const std::vector<LabelGroup>& groups();

// The text the import should find for record i of a group.
std::string label(const std::string& group, int index);

// The first SHOPLABELS record fills its whole width with no zero byte; BATTLELABELS record 1 holds
// a line break (what the strings file must receive instead is the test's business).
constexpr int kTintVariant = 17;
inline bool flag(int index)
{
    return index % 2 == 1;
}
inline std::uint8_t tint_tile(int k)
{
    return static_cast<std::uint8_t>(k % 9);
}
inline std::uint8_t smart_tool(int k)
{
    return static_cast<std::uint8_t>(255 - k);
}

struct Options {
    std::string magic = "VRH1";
    long size_change = 0; // bytes added to (or, when negative, cut from) the end
};

std::vector<std::uint8_t> make_dat(const Options& options = {});

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace DatFixture
