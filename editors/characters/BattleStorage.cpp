/*
 * Moves the battle editor's data between the project and its ROM image, and checks that the tables
 * fit. The values file supplies the offsets: Read collects them, and the include lists look theirs
 * up again at each load and save. Loading fills the image first and checks the ranges afterwards,
 * against the size it then has. An assembly project gets a list of binary includes, extended for
 * the usage view; for other projects the list stays empty and the shared item editor functions do
 * the rest.
 */
#include "editors/characters/BattleStorage.h"

#include "core/asm_sourcemapping.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "editors/text_items/ItemEditorStorage.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <stdexcept>

namespace Characters {

namespace {

// These sizes have to match what BattlePreview.cpp reads: one byte per tile cell for the boss
// arrangements (8 x 8 or 14 x 12), 16 attribute bytes, and 128 tiles of 16 bytes in a pattern
// table. If they differ, the range checks cover the wrong bytes.
constexpr int kFiends = 4;
constexpr int kFiendCells = 64;
constexpr int kChaosCells = 14 * 12;
constexpr int kAttributeBytes = 16;
constexpr int kPatternTableBytes = 2048;

// The includes the editor loads and saves, in that order.
std::vector<TextItems::IncludeAt> EditorIncludes(const std::string& values)
{
    const auto at = [&](const char* name) { return static_cast<long long>(Ini::ReadHex(values, name)); };
    return {{"bank_07.dat", at("BANK07_OFFSET")},
            {"bank_08.dat", at("BANK08_OFFSET")},
            {"bank_0A.dat", at("BANK0A_OFFSET")},
            {"bin/0B_8400_battleformations.bin", at("BINBATTLEFORMATIONS_OFFSET")},
            {"bin/0C_8F20_battlepalettes.bin", at("BINBATTLEPALETTES_OFFSET")},
            {"bin/0B_9420_chaostsa.bin", at("BINCHAOSTSA_OFFSET")},
            {"bin/0B_92E0_fiendtsa.bin", at("BINFIENDTSA_OFFSET")},
            {"bin/0B_94E0_enemynames.bin", at("BINENEMYNAMES_OFFSET")},
            {"bank_00.dat", at("BANK00_OFFSET")}};
}

// The save writes the includes in its own order: the palettes before the formations.
std::vector<TextItems::IncludeAt> SaveOrder(std::vector<TextItems::IncludeAt> includes)
{
    // Positions 3 and 4 are the formations and the palettes in EditorIncludes, so inserting or
    // moving an entry there means changing these indexes too.
    std::swap(includes[3], includes[4]);
    return includes;
}

} // namespace

BattleEditorValues BattleEditorValues::Read(const std::string& v)
{
    BattleEditorValues out;
    out.battleCount = Ini::ReadDec(v, "BATTLE_COUNT");
    out.battleOffset = Ini::ReadHex(v, "BATTLE_OFFSET");
    out.battleBytes = Ini::ReadHex(v, "BATTLE_BYTES");
    out.patternTableCount = Ini::ReadDec(v, "BATTLEPATTERNTABLE_COUNT");
    // The results of this and similar bare reads are dropped; they are made so that a missing or
    // mistyped value throws here, before any data is loaded.
    Ini::ReadHex(v, "ENEMYTEXT_OFFSET");
    Ini::ReadHex(v, "ENEMYTEXT_PTRADD");
    Ini::ReadDec(v, "ENEMY_COUNT");
    out.tables = ReadPreviewTables(v);
    out.transparentColour = Ini::ReadRgb(v, "TRANSPARENTCOLOR");
    Ini::ReadHex(v, "BANK_SIZE");
    Ini::ReadHex(v, "BINPRICEDATA_OFFSET");
    // Called for its lookups alone: it reads the offset of each include, so a bad one is reported
    // now and not halfway through a load or save.
    EditorIncludes(v);
    return out;
}

void CheckBattleEditorTables(const BattleEditorValues& v, long long size)
{
    using TextItems::CheckEditorRange;
    // DecodeBattle and StoreBattle need 16 bytes per record. A larger value is accepted, and
    // Record() then steps over the extra bytes.
    if (v.battleBytes < kBattleBytesUsed)
        ErrorLines::Throw<std::runtime_error>("Characters::CheckBattleEditorTables",
                                              "The value BATTLE_BYTES (" + std::to_string(v.battleBytes) +
                                                  ") is smaller than the 16 bytes of a battle record.");
    // Has to precede the range checks, where a negative count would make the length negative.
    if (v.battleCount < 0 || v.patternTableCount < 0)
        ErrorLines::Throw<std::runtime_error>("Characters::CheckBattleEditorTables",
                                              "BATTLE_COUNT and BATTLEPATTERNTABLE_COUNT must not be negative.");
    CheckEditorRange("BATTLE_OFFSET", v.battleOffset, static_cast<long long>(v.battleCount) * v.battleBytes, size);
    // Covers 64 palettes, 256 bytes. A record's palette byte can go up to 255 and so point past
    // this range; the preview handles that with its own check on each byte.
    CheckEditorRange("BATTLEPALETTE_OFFSET", v.tables.battlePalettes, 4LL * kBattlePaletteCount, size);
    CheckEditorRange("BATTLEPATTERNTABLE_OFFSET", v.tables.patternTables,
                     static_cast<long long>(v.patternTableCount) * kPatternTableBytes, size);
    CheckEditorRange("CHAOSDRAW_TABLE", v.tables.chaosDraw, kChaosCells, size);
    CheckEditorRange("CHAOSPALETTE_TABLE", v.tables.chaosPalette, kAttributeBytes, size);
    if (v.tables.fiendShift < 0)
        ErrorLines::Throw<std::runtime_error>("Characters::CheckBattleEditorTables",
                                              "The value FIENDDRAW_SHIFT must not be negative.");
    // The length runs to the end of the fourth fiend: three shifts plus its 64 cells. A shift of
    // 0x50, for example, needs 3 * 80 + 64 = 304 bytes. It may be smaller than the cells, in which
    // case the fiends' ranges overlap.
    CheckEditorRange("FIENDDRAW_TABLE", v.tables.fiendDraw, (kFiends - 1) * v.tables.fiendShift + kFiendCells, size);
    CheckEditorRange("FIENDPALETTE_TABLE", v.tables.fiendPalette, (kFiends - 1) * v.tables.fiendShift + kAttributeBytes,
                     size);
}

void LoadBattleEditorData(CVarnholdProject& project, const BattleEditorValues& values, bool viewUsage)
{
    const std::string& v = project.ValuesPath;
    TextItems::ItemEditorStorage storage;
    const bool assembly = project.ProjectTypeId == ProjectType::Asm;
    if (assembly) {
        storage.includes = EditorIncludes(v);
        // These regions serve the usage index alone. They are added to this call's local list, so
        // SaveBattleEditorData, which builds its own, doesn't write them back.
        if (viewUsage) {
            const auto at = [&](const char* name) { return static_cast<long long>(Ini::ReadHex(v, name)); };
            const long long probability = at("BATTLEPROBABILITY_OFFSET");
            storage.includes.insert(storage.includes.end(),
                                    {{"bank_04.dat", at("BANK04_OFFSET")},
                                     {"bank_05.dat", at("BANK05_OFFSET")},
                                     {"bank_06.dat", at("BANK06_OFFSET")},
                                     {"bin/0B_8000_battledomaindata.bin", at("BATTLEDOMAIN_OFFSET")},
                                     {"bin/0E_95D5_objectdata.bin", at("TALKROUTINEDATA_OFFSET")},
                                     {"bin/0C_8520_enemydata.bin", at("ENEMY_OFFSET")}});
            storage.inlineSource = "bank_0F.asm";
            // Ties the label in the inline source to its place in the image, taken from
            // BATTLEPROBABILITY_OFFSET.
            storage.mappings = {
                {asm_sourcetype::label, "lut_FormationWeight", {static_cast<std::uint32_t>(probability)}, {}}};
        }
    }
    TextItems::LoadItemEditorData(project, storage, "CBattle::LoadRom");
    // Must follow the load above, which clears the image and would wipe the talk data.
    if (assembly && viewUsage)
        GameSerializer(project).LoadTalkDataIntoRom("bank_0E.asm");
    CheckBattleEditorTables(values, static_cast<long long>(project.ROM.size()));
}

void SaveBattleEditorData(CVarnholdProject& project)
{
    TextItems::ItemEditorStorage storage;
    // The list is built from the editor's nine includes whether or not the usage view is on.
    if (project.ProjectTypeId == ProjectType::Asm)
        storage.includes = SaveOrder(EditorIncludes(project.ValuesPath));
    TextItems::SaveItemEditorData(project, storage, "CBattle::SaveRom");
}

} // namespace Characters
