/*
 * Gathers the offsets and counts of the maps' data from a values file and moves that data between
 * a project's files and its ROM image. The values have to be read first, since they tell load and
 * save where each part lies. A Rom project goes as one binary; an Asm project goes as separate
 * includes and one inline table, with both directions using the same two lists. Other project
 * types end in an exception.
 */
#include "editors/maps/StandardMapStorage.h"

#include "core/asm_sourcemapping.h"
#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <filesystem>
#include <stdexcept>

namespace Maps {

namespace {

// Errors of a project of another kind name the editor's own source, as its log lines do.
constexpr char kEditorSource[] = "Maps";

// Gives -1 for an empty path, for anything but a regular file and for a size that cannot be read.
// The error_code forms keep the file system calls from throwing for these, so the caller can
// report the include by name.
long long IncludeSize(const CVarnholdProject& project, const std::string& file)
{
    std::error_code ec;
    const std::string path = GameSerializer::GetAsmFilePath(project, file);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return -1;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

} // namespace

StandardMapValues ReadStandardMapValues(const std::string& path)
{
    StandardMapValues v;
    v.itemPrice = Ini::ReadHex(path, "ITEMPRICE_OFFSET");
    v.spriteGraphicCount = Ini::ReadDec(path, "MAPSPRITEPATTERNTABLE_COUNT");
    v.spriteGraphics = Ini::ReadHex(path, "MAPSPRITEPATTERNTABLE_OFFSET");
    v.spritePicAssignment = Ini::ReadHex(path, "MAPSPRITE_PICASSIGNMENT");
    v.tilesetAssignment = Ini::ReadHex(path, "MAPTILESET_ASSIGNMENT");
    v.mapPalette = Ini::ReadHex(path, "MAPPALETTE_OFFSET");
    v.tilesetPatterns = Ini::ReadHex(path, "TILESETPATTERNTABLE_OFFSET");
    v.tilesetPaletteAssignment = Ini::ReadHex(path, "TILESETPALETTE_ASSIGNMENT");
    v.tilesetPatternAssignment = Ini::ReadHex(path, "TILESETPATTERNTABLE_ASSIGNMENT");
    v.tilesetTileData = Ini::ReadHex(path, "TILESET_TILEDATA");
    v.mapEnd = Ini::ReadHex(path, "MAP_END");
    v.mapStart = Ini::ReadHex(path, "MAP_START");
    v.mapCount = Ini::ReadDec(path, "MAP_COUNT");
    v.mapOffset = Ini::ReadHex(path, "MAP_OFFSET");
    v.mapPtrAdd = Ini::ReadHex(path, "MAP_PTRADD");
    v.nnTeleportCount = Ini::ReadDec(path, "NNTELEPORT_COUNT");
    v.onTeleportCount = Ini::ReadDec(path, "ONTELEPORT_COUNT");
    v.spriteCount = Ini::ReadDec(path, "MAPSPRITE_COUNT");
    v.sprites = Ini::ReadHex(path, "MAPSPRITE_OFFSET");
    v.battleDomain = Ini::ReadHex(path, "BATTLEDOMAIN_OFFSET");
    v.battleProbability = Ini::ReadHex(path, "BATTLEPROBABILITY_OFFSET");
    v.treasure = Ini::ReadHex(path, "TREASURE_OFFSET");
    v.battleRate = Ini::ReadHex(path, "MAPBATTLERATE_OFFSET");
    v.bank0A = Ini::ReadHex(path, "BANK0A_OFFSET");
    v.bank00 = Ini::ReadHex(path, "BANK00_OFFSET");
    v.bank02 = Ini::ReadHex(path, "BANK02_OFFSET");
    v.bank03 = Ini::ReadHex(path, "BANK03_OFFSET");
    v.bank04 = Ini::ReadHex(path, "BANK04_OFFSET");
    v.bank05 = Ini::ReadHex(path, "BANK05_OFFSET");
    v.bank06 = Ini::ReadHex(path, "BANK06_OFFSET");
    v.bank07 = Ini::ReadHex(path, "BANK07_OFFSET");
    v.bank01Data = Ini::ReadHex(path, "BINBANK01DATA_OFFSET");
    v.priceData = Ini::ReadHex(path, "BINPRICEDATA_OFFSET");
    // Sprite records lie 48 bytes apart per map and a slot takes 3, so a 17th slot would fall on
    // bytes 48..50, the first slot of the next map.
    if (v.spriteCount > kMaxMapSprites)
        ErrorLines::Throw<std::runtime_error>(
            "CMaps::LoadRom", "MAPSPRITE_COUNT is " + std::to_string(v.spriteCount) +
                                  "; a map's sprite records hold 16 slots, and more would overlap the next map's.");
    // Zero is accepted. Offsets are not judged here; the map model holds its records against the
    // image size when it loads a map.
    if (v.spriteCount < 0 || v.mapCount < 0 || v.nnTeleportCount < 0 || v.onTeleportCount < 0 ||
        v.spriteGraphicCount < 0)
        ErrorLines::Throw<std::runtime_error>("CMaps::LoadRom", "A count of the standard maps' values is negative.");
    return v;
}

// Load, the check before a save and the save itself all walk this list, so an entry added here
// takes part in all three. The domain and encounter rate files use the very offsets the map model
// reads from, so each file must begin where its table does.
std::vector<StandardMapInclude> StandardMapIncludes(const StandardMapValues& v)
{
    return {{"bank_0A.dat", v.bank0A},
            {"bank_00.dat", v.bank00},
            {"bank_02.dat", v.bank02},
            {"bank_03.dat", v.bank03},
            {"bank_04.dat", v.bank04},
            {"bank_05.dat", v.bank05},
            {"bank_06.dat", v.bank06},
            {"bank_07.dat", v.bank07},
            {"bin/bank_01_data.bin", v.bank01Data},
            {"bin/0B_8000_battledomaindata.bin", v.battleDomain},
            {"bin/0D_BB8E_pricedata.bin", v.priceData},
            {"bin/0B_8C00_mapencounterrates.bin", v.battleRate}};
}

// Ties the label to the offset where the map model reads and writes its 64 weight bytes. Load and
// save both take the mapping from here, so the table returns to the place it came from.
std::vector<asm_sourcemapping> StandardMapInlineMappings(const StandardMapValues& v)
{
    return {{asm_sourcetype::label,
             "lut_FormationWeight",
             std::vector<std::uint32_t>{static_cast<std::uint32_t>(v.battleProbability)},
             {}}};
}

void LoadStandardMapData(CVarnholdProject& project, const StandardMapValues& values)
{
    // Cleared before the type is looked at, so a refused type leaves no data of an earlier load
    // behind.
    project.ClearROM();
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        GameSerializer ser(project);
        // Each include fills its own place in the one image, from the offset its entry names.
        for (const StandardMapInclude& inc : StandardMapIncludes(values))
            ser.LoadAsmBin(inc.file, inc.offset);
        ser.LoadInline(kStandardMapInlineSource, StandardMapInlineMappings(values));
        return;
    }
    default:
        throw bad_vrhtype_exception(kEditorSource, __LINE__, "CMaps::LoadRom", operation_mode::reading,
                                    project.ProjectTypeName);
    }
}

void SaveStandardMapData(CVarnholdProject& project, const StandardMapValues& values)
{
    switch (project.ProjectTypeId) {
    // The whole image replaces the file, not just the maps' part, so project.ROM must hold a
    // complete load before this is called.
    case ProjectType::Rom: Io::save_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        const auto includes = StandardMapIncludes(values);
        // The whole list is checked before the first write. Checked inside the save loop instead,
        // a missing seventh file would be noticed only after six had been written.
        for (const StandardMapInclude& inc : includes)
            if (IncludeSize(project, inc.file) <= 0)
                ErrorLines::Throw<std::runtime_error>("CMaps::SaveRom", std::string("The include ") + inc.file +
                                                                            " is missing or empty; nothing was saved.");
        GameSerializer ser(project);
        // the inline place first: the library's refusal then leaves every include as it was
        ser.SaveInline(kStandardMapInlineSource, StandardMapInlineMappings(values));
        // The includes go out one after another with nothing to undo them, so a failure in this
        // loop leaves the earlier ones saved. Any check that can refuse a save belongs above it.
        for (const StandardMapInclude& inc : includes)
            ser.SaveAsmBin(inc.file, inc.offset);
        return;
    }
    default:
        throw bad_vrhtype_exception(kEditorSource, __LINE__, "CMaps::SaveRom", operation_mode::writing,
                                    project.ProjectTypeName);
    }
}

} // namespace Maps
