/*
 * Moves the overworld data between the project's ROM image and its files. The offsets come from a
 * values file and drive both directions: OverworldIncludes and OverworldInlineMappings turn them
 * into one list of places that load and save share, so what is read from a place returns to the
 * same place. A ROM project moves its image whole, whereas an assembly project goes through
 * GameSerializer, piece by piece. ReadOverworldValues has to run first, since the other functions
 * take its result.
 */
#include "editors/maps/OverworldStorage.h"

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
constexpr char kEditorSource[] = "OverworldMap.cpp";

// Gives the size in bytes, 0 for an empty file and -1 when the path is empty, is no regular file
// or can't be measured. The caller therefore needs the single test "<= 0" to catch both missing
// and empty includes.
long long IncludeSize(const CVarnholdProject& project, const std::string& file)
{
    // The error_code overloads report a file system failure through ec instead of throwing, so it
    // ends as -1 here and the save can raise its own message with the include's name.
    std::error_code ec;
    const std::string path = GameSerializer::GetAsmFilePath(project, file);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return -1;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

} // namespace

OverworldValues ReadOverworldValues(const std::string& path)
{
    OverworldValues v;
    v.transparentColour = Ini::ReadRgb(path, "TRANSPARENTCOLOR");
    v.paletteAssignment = Ini::ReadHex(path, "OVERWORLDPALETTE_ASSIGNMENT");
    v.palette = Ini::ReadHex(path, "OVERWORLDPALETTE_OFFSET");
    v.tileData = Ini::ReadHex(path, "OVERWORLD_TILEDATA");
    v.mapOffset = Ini::ReadHex(path, "OVERWORLDMAP_OFFSET");
    v.mapPtrAdd = Ini::ReadHex(path, "OVERWORLDMAP_PTRADD");
    v.patternAssignment = Ini::ReadHex(path, "OVERWORLDPATTERNTABLE_ASSIGNMENT");
    v.patternTable = Ini::ReadHex(path, "OVERWORLDPATTERNTABLE_OFFSET");
    // The count is read with ReadDec, unlike the offsets around it, which use ReadHex; a changed
    // reader would take the same digits for another number.
    v.backdropCount = Ini::ReadDec(path, "BATTLEBACKDROP_COUNT");
    v.backdropAssignment = Ini::ReadHex(path, "BATTLEBACKDROPASSIGNMENT_OFFSET");
    v.mapmanPalette = Ini::ReadHex(path, "MAPMANPALETTE_OFFSET");
    v.mapmanGraphic = Ini::ReadHex(path, "MAPMANGRAPHIC_OFFSET");
    v.battlePatternTable = Ini::ReadHex(path, "BATTLEPATTERNTABLE_OFFSET");
    v.backdropPalette = Ini::ReadHex(path, "BATTLEBACKDROPPALETTE_OFFSET");
    v.battleDomain = Ini::ReadHex(path, "BATTLEDOMAIN_OFFSET");
    v.battleProbability = Ini::ReadHex(path, "BATTLEPROBABILITY_OFFSET");
    v.mapEnd = Ini::ReadHex(path, "OVERWORLDMAP_END");
    v.mapStart = Ini::ReadHex(path, "OVERWORLDMAP_START");
    v.rateLand = Ini::ReadHex(path, "OWBATTLERATE_LAND_OFFSET");
    v.rateSea = Ini::ReadHex(path, "OWBATTLERATE_SEA_OFFSET");
    // The names stand in the order of v.coords: start, ship, airship, bridge, canal. The loop
    // pairs them by index, so a reordered name would put one marker's offset under another.
    const char* coords[] = {"COORD_STARTING_OFFSET", "COORD_SHIP_OFFSET", "COORD_AIRSHIP_OFFSET", "COORD_BRIDGE_OFFSET",
                            "COORD_CANAL_OFFSET"};
    for (std::size_t i = 0; i < v.coords.size(); ++i)
        v.coords[i] = Ini::ReadHex(path, coords[i]);
    v.bank00 = Ini::ReadHex(path, "BANK00_OFFSET");
    v.bank02 = Ini::ReadHex(path, "BANK02_OFFSET");
    v.bank07 = Ini::ReadHex(path, "BANK07_OFFSET");
    v.bank08 = Ini::ReadHex(path, "BANK08_OFFSET");
    v.bank01Data = Ini::ReadHex(path, "BINBANK01DATA_OFFSET");
    return v;
}

// Pairs each include with the image offset where its bytes belong. Load and save both walk this
// list, so an entry added here is loaded, checked for size and saved without further changes.
std::vector<OverworldInclude> OverworldIncludes(const OverworldValues& v)
{
    return {{"bank_00.dat", v.bank00},
            {"bank_02.dat", v.bank02},
            {"bank_07.dat", v.bank07},
            {"bank_08.dat", v.bank08},
            {"bin/bank_01_data.bin", v.bank01Data},
            {"bin/0B_8000_battledomaindata.bin", v.battleDomain}};
}

std::vector<asm_sourcemapping> OverworldInlineMappings(const OverworldValues& v)
{
    // A mapping takes a list of offsets; each of these places has just one, so the helper wraps it
    // in a one-element vector.
    const auto at = [](int offset) { return std::vector<std::uint32_t>{static_cast<std::uint32_t>(offset)}; };
    return {{asm_sourcetype::opval, "op_OwBattleRateLand", at(v.rateLand), {}},
            {asm_sourcetype::opval, "op_OwBattleRateSea", at(v.rateSea), {}},
            {asm_sourcetype::label, "lut_FormationWeight", at(v.battleProbability), {}}};
}

void LoadOverworldData(CVarnholdProject& project, const OverworldValues& values)
{
    // An assembly load fills only the places listed for it, so clearing first keeps bytes of an
    // earlier project from remaining in between.
    project.ClearROM();
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        GameSerializer ser(project);
        for (const OverworldInclude& inc : OverworldIncludes(values))
            ser.LoadAsmBin(inc.file, inc.offset);
        ser.LoadInline(kOverworldInlineSource, OverworldInlineMappings(values));
        return;
    }
    default:
        throw bad_vrhtype_exception(kEditorSource, __LINE__, "COverworldMap::LoadRom", operation_mode::reading,
                                    project.ProjectTypeName);
    }
}

void SaveOverworldData(CVarnholdProject& project, const OverworldValues& values)
{
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::save_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        const auto includes = OverworldIncludes(values);
        // The loop finishes over all the includes before the serializer is created, so a missing
        // last include stops the save as early as a missing first one.
        for (const OverworldInclude& inc : includes)
            if (IncludeSize(project, inc.file) <= 0)
                ErrorLines::Throw<std::runtime_error>("COverworldMap::SaveRom",
                                                      std::string("The include ") + inc.file +
                                                          " is missing or empty; nothing was saved.");
        GameSerializer ser(project);
        // the inline places first: the library's refusal then leaves every include as it was
        ser.SaveInline(kOverworldInlineSource, OverworldInlineMappings(values));
        for (const OverworldInclude& inc : includes)
            ser.SaveAsmBin(inc.file, inc.offset);
        return;
    }
    default:
        // Same exception as on loading, but with the writing mode and the SaveRom name, so the
        // message tells which direction was refused.
        throw bad_vrhtype_exception(kEditorSource, __LINE__, "COverworldMap::SaveRom", operation_mode::writing,
                                    project.ProjectTypeName);
    }
}

} // namespace Maps
