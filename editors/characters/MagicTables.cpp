/*
 * Gathers the offsets and counts of the magic tables from the project's values, checks them
 * against the image size, and moves the data between the image and the project's files.
 * ReadMagicTables comes first, since its result drives the rest; LoadMagicData then fills the
 * image, CheckMagicTables tests it once the numbers of entries and graphics are known, and
 * SaveMagicData writes it back. Loading and saving use the same include list and the same inline
 * mappings, so data returns to the place it came from.
 */
#include "editors/characters/MagicTables.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "editors/text_items/TextStorage.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Characters {

namespace {

constexpr const char* kSlotNames[kOutOfBattleSlots] = {"MG_CURE", "MG_CUR2", "MG_CUR3", "MG_CUR4", "MG_HEAL",
                                                       "MG_HEL3", "MG_HEL2", "MG_PURE", "MG_LIFE", "MG_LIF2",
                                                       "MG_WARP", "MG_SOFT", "MG_EXIT"};
constexpr const char* kMessagesSource = "bank_0C.asm";
constexpr const char* kPermissionsSource = "bank_0E.asm";

// Names the value in the error, for example "The value CLASS_COUNT (14) is above the 12 the magic
// editor handles." snprintf cuts an overlong text at the buffer's end.
void Refuse(const char* value, long long n, int most)
{
    char text[160];
    std::snprintf(text, sizeof text, "The value %s (%lld) is above the %d the magic editor handles.", value, n, most);
    ErrorLines::Throw<std::runtime_error>("Characters::ReadMagicTables", text);
}

// Shared by load and save, so both address the same label and offset; the same holds for
// PermissionMapping.
std::vector<asm_sourcemapping> MessageMapping(const MagicTables& t)
{
    return {{asm_sourcetype::label, "lut_MagicBattleMessages", {static_cast<std::uint32_t>(t.messages)}, {}}};
}

std::vector<asm_sourcemapping> PermissionMapping(const MagicTables& t)
{
    return {{asm_sourcetype::table, "lut_MagicPermissions", {static_cast<std::uint32_t>(t.permissions)}, {}}};
}

} // namespace

MagicTables ReadMagicTables(const CVarnholdProject& project)
{
    const std::string& v = project.ValuesPath;
    MagicTables t;
    t.classCount = Ini::ReadDec(v, "CLASS_COUNT");
    t.records = Ini::ReadHex(v, "MAGIC_OFFSET");
    t.recordBytes = Ini::ReadDec(v, "MAGIC_BYTES");
    t.magicCount = Ini::ReadDec(v, "MAGIC_COUNT");
    t.prices = Ini::ReadHex(v, "MAGICPRICE_OFFSET");
    const long long messageTexts = Ini::ReadHex(v, "BATTLEMESSAGETEXT_START");
    const long long nothingHappens = Ini::ReadHex(v, "NOTHINGHAPPENS_OFFSET");
    t.permissions = Ini::ReadHex(v, "MAGICPERMISSIONS_OFFSET");
    t.messages = Ini::ReadHex(v, "BATTLEMESSAGE_OFFSET");
    t.graphics = Ini::ReadHex(v, "WEAPONMAGICGRAPHIC_OFFSET");
    t.oobCount = Ini::ReadDec(v, "OOBMAGIC_COUNT");
    // The project's own symbol wins over the values file. Slot ids are mgStart + entry, so a wrong
    // start would match slots to the wrong spells.
    const auto symbol = project.VariablesAndConstants.find("MG_START");
    t.mgStart = symbol != project.VariablesAndConstants.end() ? symbol->second : Ini::ReadHex(v, "MG_START");
    // Reads all 13 slots even when oobCount is smaller; later loops stop at oobCount.
    for (int j = 0; j < kOutOfBattleSlots; ++j)
        t.oobSpellOffsets[j] = Ini::ReadHex(v, kSlotNames[j]);
    // The result is dropped, because the pairs read below are fixed by kRangePairNames and not by
    // this count.
    Ini::ReadDec(v, "OOBMAGICRANGE_COUNT");
    for (int k = 0; k < kRangePairs; ++k)
        t.oobRanges[k] = {Ini::ReadHex(v, std::string("MGRANGEMIN_") + kRangePairNames[k]),
                          Ini::ReadHex(v, std::string("MGRANGEMAX_") + kRangePairNames[k])};
    const long long bank0A = Ini::ReadHex(v, "BANK0A_OFFSET");
    const long long gfx = Ini::ReadHex(v, "BINBANK09GFXDATA_OFFSET");
    const long long priceData = Ini::ReadHex(v, "BINPRICEDATA_OFFSET");
    // oobSpellOffsets has exactly 13 places and is indexed up to oobCount, so a larger count would
    // read past its end.
    if (t.oobCount > kOutOfBattleSlots)
        Refuse("OOBMAGIC_COUNT", t.oobCount, kOutOfBattleSlots);
    if (t.classCount > kMagicClasses)
        Refuse("CLASS_COUNT", t.classCount, kMagicClasses);
    // The order matters: SaveMagicData starts at index 1, so the first element is loaded but not
    // written. A new include that must be saved has to come after it.
    t.includes = {{"bank_0A.dat", bank0A},
                  {"bin/bank_09_gfxdata.bin", gfx},
                  {"bin/0C_81E0_magicdata.bin", t.records},
                  {"bin/0D_BB8E_pricedata.bin", priceData},
                  {"bin/0B_8C40_battlemessages.bin", messageTexts},
                  {"bin/0B_8FEC_nothinghappens.bin", nothingHappens}};
    return t;
}

// The offsets come from editable values, so this has to pass before entries are read or written
// through them. The first table that fails ends the check.
void CheckMagicTables(const MagicTables& t, int entries, int graphics, bool outOfBattle, long long romSize)
{
    using TextItems::CheckEditorRange;
    if (t.recordBytes < kMagicBytesUsed) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The value MAGIC_BYTES (%d) is smaller than the %d bytes of a record the editor uses.",
                      t.recordBytes, kMagicBytesUsed);
        ErrorLines::Throw<std::runtime_error>("Characters::CheckMagicTables", text);
    }
    // Price and message exist for spells only. With a magicCount of 64, a list of 70 entries gives
    // 64 and a list of 50 gives 50; a negative number becomes 0.
    const int spells = std::max(0, std::min(t.magicCount, entries));
    CheckEditorRange("MAGIC_OFFSET", t.records, static_cast<long long>(entries) * t.recordBytes, romSize);
    CheckEditorRange("MAGICPRICE_OFFSET", t.prices, 2LL * spells, romSize);
    CheckEditorRange("BATTLEMESSAGE_OFFSET", t.messages, spells, romSize);
    // Covers all 12 classes, 96 bytes, whatever classCount says, because PasteFields copies the
    // permissions of all 12.
    CheckEditorRange("MAGICPERMISSIONS_OFFSET", t.permissions, 8LL * kMagicClasses, romSize);
    // the preview shows graphic g and the one after it
    CheckEditorRange("WEAPONMAGICGRAPHIC_OFFSET", t.graphics, graphics > 0 ? kGraphicBytes * (graphics + 1) : 0,
                     romSize);
    // Without the out-of-battle part its offsets stay unchecked, so the slots and heal amounts
    // must not be accessed then.
    if (!outOfBattle)
        return;
    // Must keep the order of kSlotNames, which filled oobSpellOffsets; otherwise an error would
    // name the wrong value.
    static constexpr const char* slots[kOutOfBattleSlots] = {"MG_CURE", "MG_CUR2", "MG_CUR3", "MG_CUR4", "MG_HEAL",
                                                             "MG_HEL3", "MG_HEL2", "MG_PURE", "MG_LIFE", "MG_LIF2",
                                                             "MG_WARP", "MG_SOFT", "MG_EXIT"};
    for (int j = 0; j < t.oobCount; ++j)
        CheckEditorRange(slots[j], t.oobSpellOffsets[j], 1, romSize);
    // Minimum and maximum are separate single bytes with offsets of their own, so each is checked
    // alone.
    for (int k = 0; k < kRangePairs; ++k) {
        CheckEditorRange(std::string("MGRANGEMIN_") + kRangePairNames[k], t.oobRanges[k].first, 1, romSize);
        CheckEditorRange(std::string("MGRANGEMAX_") + kRangePairNames[k], t.oobRanges[k].second, 1, romSize);
    }
}

// Clearing comes first because an assembly project fills only the places of its includes and
// inline tables; bytes elsewhere must not linger from an earlier load.
void LoadMagicData(CVarnholdProject& project, const MagicTables& t)
{
    project.ClearROM();
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        GameSerializer ser(project);
        for (const auto& [file, offset] : t.includes)
            ser.LoadAsmBin(file, static_cast<int>(offset));
        ser.LoadInline(kMessagesSource, MessageMapping(t));
        ser.LoadInline(kPermissionsSource, PermissionMapping(t));
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CMagic::LoadRom", operation_mode::reading,
                                    project.ProjectTypeName);
    }
}

// A ROM project writes the whole image, including changes made outside the magic tables, such as
// edited graphics. An assembly project writes only its includes and the two inline tables.
void SaveMagicData(CVarnholdProject& project, const MagicTables& t)
{
    switch (project.ProjectTypeId) {
    case ProjectType::Rom: Io::save_binary(project.WorkRomPath, project.ROM); return;
    case ProjectType::Asm: {
        // every include written must be there, so that a failure touches no file
        for (std::size_t k = 1; k < t.includes.size(); ++k)
            if (TextItems::IncludeSize(project, t.includes[k].first) <= 0)
                ErrorLines::Throw<std::runtime_error>("CMagic::SaveRom",
                                                      "The include " + t.includes[k].first +
                                                          " is missing or empty; nothing was saved.");
        // Reached only when the loop above found each include to be written present and not empty.
        GameSerializer ser(project);
        for (std::size_t k = 1; k < t.includes.size(); ++k)
            ser.SaveAsmBin(t.includes[k].first, static_cast<int>(t.includes[k].second));
        // Messages and permissions live in source files and not in binary includes, so they need
        // this separate step; without it, edits to them would be lost in an assembly project.
        ser.SaveInline(kMessagesSource, MessageMapping(t));
        ser.SaveInline(kPermissionsSource, PermissionMapping(t));
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CMagic::SaveRom", operation_mode::writing,
                                    project.ProjectTypeName);
    }
}

} // namespace Characters
