#pragma once
// The older editor's DAT file: a fixed binary layout of view settings and label groups.
// CVarnholdProject::ImportDat reads it into a project; this header holds the layout and the
// label writer it uses.
#include <cstddef>
#include <cstdint>
#include <string>

namespace DatLayout {

constexpr std::size_t kSize = 34713;
constexpr char kMagic[] = "VRH1";

constexpr std::size_t kTextViewInDTE = 1004; // 10 byte flags
constexpr std::size_t kTextViewInDTECount = 10;
constexpr std::size_t kShowLastClick = 1014;
constexpr std::size_t kDrawDomainGrid = 1015;
constexpr std::size_t kTintVariant = 33389;
constexpr std::size_t kTintTiles = 33390; // 9 rows of 128
constexpr std::size_t kTintTilesSize = 1152;
constexpr std::size_t kSmartTools = 34542;
constexpr std::size_t kSmartToolsSize = 171;

struct LabelGroup {
    const char* section;
    std::size_t offset;
    int count;
    int width;
};

// In the order in which the import writes them into the strings file.
constexpr LabelGroup kLabelGroups[] = {
    {"WEPMAGLABELS", 8952, 28, 21},         {"AILABELS", 9540, 44, 21},          {"SHOPLABELS", 10464, 70, 31},
    {"PATTERNTABLELABELS", 16602, 16, 41},  {"BACKDROPLABELS", 17258, 16, 11},   {"ONTELEPORTLABELS", 17434, 32, 31},
    {"NNTELEPORTLABELS", 18426, 64, 31},    {"NOTELEPORTLABELS", 20410, 16, 31}, {"TREASURELABELS", 20906, 256, 21},
    {"STDMAPLABELS", 26282, 61, 21},        {"TILESETLABELS", 27563, 8, 11},     {"SPRITELABELS", 27651, 208, 26},
    {"SPRITEGRAPHICLABELS", 33059, 30, 11}, {"BATTLELABELS", 12634, 128, 31},    {"DIALOGUELABELS", 1016, 256, 31},
};

} // namespace DatLayout

// Writes count records of width bytes each as the keys "0", "1", ... of the section: the prefix
// and ": " when the prefix is not empty, then the record's text up to its zero byte (at most the
// whole width). A line break in a record becomes a blank: the strings file holds one value a line.
void WriteLabelArray(const std::string& iniPath, const std::string& section, const std::uint8_t* first, int count,
                     int width, const std::string& prefix);
