/*
 * Imports view settings and label texts from a fixed-layout binary file into the project. The
 * steps share one message string: a failing step fills it, the later reading and writing steps run
 * only while it is empty, and an empty message at the end means success. Settings go into the
 * project's fields in memory, while labels go from the buffer to the strings file through
 * WriteLabelArray.
 */
#include "project/dat_import.h"

#include "core/ini_functions.h"
#include "core/path_functions.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

void WriteLabelArray(const std::string& iniPath, const std::string& section, const std::uint8_t* first, int count,
                     int width, const std::string& prefix)
{
    std::vector<std::string> labels;
    // A negative count would become a huge size here; clamped to 0 it leaves the list empty, and
    // the loop does not run either.
    labels.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const auto* record = reinterpret_cast<const char*>(first + static_cast<std::ptrdiff_t>(i) * width);
        // A text that fills its whole record has no zero byte, so the search must stop at width.
        std::string text(record, strnlen(record, static_cast<std::size_t>(width)));
        std::replace(text.begin(), text.end(), '\r', ' ');
        std::replace(text.begin(), text.end(), '\n', ' ');
        labels.push_back(std::move(text));
    }
    // One rewrite of the strings file for the whole group.
    Ini::WriteLabels(iniPath, section, labels, count, prefix);
}

pair_result<std::string> CVarnholdProject::ImportDat(const std::string& datPath)
{
    std::string message;
    if (!Paths::FileExists(ProjectPath))
        message = "cannot find the project file '" + ProjectPath + "'";

    std::ifstream file(datPath, std::ios::binary);
    if (!file)
        message = "unable to open the DAT file '" + datPath + "'";

    std::vector<std::uint8_t> dat;
    if (message.empty()) {
        file.seekg(0, std::ios::end);
        const auto size = static_cast<unsigned long>(file.tellg());
        file.seekg(0, std::ios::beg);
        // The last block ends at 34542 + 171 = 34713, which is kSize, so this one test covers the
        // fixed offsets read below. A longer file passes and its extra bytes are not read.
        if (size < DatLayout::kSize) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "Expected the DAT file to have as least %lu bytes, but the file instead has %lu",
                          static_cast<unsigned long>(DatLayout::kSize), size);
            message = text;
        }
    }
    if (message.empty()) {
        dat.resize(DatLayout::kSize);
        file.read(reinterpret_cast<char*>(dat.data()), static_cast<std::streamsize>(dat.size()));
        if (!file || std::memcmp(dat.data(), DatLayout::kMagic, 4) != 0) {
            message = "Varnhold DAT format not recpgnized for the file '" + datPath + "'";
        } else {
            // Only grows the list: entries beyond the ten flags keep their values.
            if (TextViewInDTE.size() < DatLayout::kTextViewInDTECount)
                TextViewInDTE.resize(DatLayout::kTextViewInDTECount);
            for (std::size_t i = 0; i < DatLayout::kTextViewInDTECount; ++i)
                TextViewInDTE[i] = dat[DatLayout::kTextViewInDTE + i] != 0;
            ShowLastClick = dat[DatLayout::kShowLastClick] != 0;
            DrawDomainGrid = dat[DatLayout::kDrawDomainGrid] != 0;
            TintVariant = dat[DatLayout::kTintVariant];
            // copy_n does not enlarge its target, so TintTiles must already hold 1152 elements and
            // SmartTools 171.
            std::copy_n(dat.begin() + DatLayout::kTintTiles, DatLayout::kTintTilesSize, TintTiles.begin());
            std::copy_n(dat.begin() + DatLayout::kSmartTools, DatLayout::kSmartToolsSize, SmartTools.begin());
        }
    }
    if (message.empty()) {
        if (!Paths::FileExists(StringsPath)) {
            message = "cannot write DAT strings to non-existent strings file '" + StringsPath + "'";
        } else {
            for (const auto& g : DatLayout::kLabelGroups)
                WriteLabelArray(StringsPath, g.section, dat.data() + g.offset, g.count, g.width, "");
        }
    }
    return {message.empty(), message};
}
