/*
 * Collects, for the armor, weapon and attack editors, where their tables start and how an assembly
 * project stores them, then tests those places against the loaded image. Each Read function fills
 * one EquipmentTables from the values file. Its storage member is what LoadItemEditorData and
 * SaveItemEditorData take. The matching Check function needs the final image size, so it belongs
 * after the load. All failures surface as exceptions that name the value concerned.
 */
#include "editors/text_items/EquipmentTables.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "editors/text_items/AttackCodec.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "project/VarnholdProject.h"

#include <cstdio>
#include <stdexcept>

namespace TextItems {

namespace {

// The least record size each editor can work with. The configured size may be larger, because it
// also serves as the distance from one record to the next.
constexpr int kArmorBytesUsed = 4;
constexpr int kWeaponBytesUsed = 8;
constexpr long long kGraphicBytes = 64;

// Describes one label of the inline source file by a single ROM offset, narrowed to the 32 bits
// the mapping holds.
asm_sourcemapping PermissionTable(const char* label, long long offset)
{
    return {asm_sourcetype::label, label, {static_cast<std::uint32_t>(offset)}, {}};
}

// Refuses only sizes below the minimum: with 4 bytes used, a size of 3 throws while 4 or 6 passes.
// Without this, reading the last fields of a record would run into the next one.
void CheckRecordBytes(const char* value, int bytes, int used)
{
    if (bytes >= used)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "The value %s (%d) is smaller than the %d bytes of a record the editor uses.",
                  value, bytes, used);
    ErrorLines::Throw<std::runtime_error>("TextItems::CheckRecordBytes", text);
}

} // namespace

EquipmentTables ReadArmorTables(const CVarnholdProject& project)
{
    const std::string& values = project.ValuesPath;
    EquipmentTables t;
    t.records = Ini::ReadHex(values, "ARMOR_OFFSET");
    t.recordBytes = Ini::ReadDec(values, "ARMOR_BYTES");
    t.prices = Ini::ReadHex(values, "ARMORPRICE_OFFSET");
    t.permissions = Ini::ReadHex(values, "ARMORPERMISSIONS_OFFSET");
    // A ROM project leaves storage empty, since its image is loaded and saved whole.
    if (project.ProjectTypeId == ProjectType::Asm) {
        // The armor include is placed at the record offset itself, so the file's first byte
        // becomes byte 0 of record 0.
        t.storage.includes = {{"bank_0A.dat", Ini::ReadHex(values, "BANK0A_OFFSET")},
                              {"bin/0C_8140_armordata.bin", t.records},
                              {"bin/0D_BB8E_pricedata.bin", Ini::ReadHex(values, "BINPRICEDATA_OFFSET")}};
        t.storage.inlineSource = "bank_0E.asm";
        // The permission words are inline data in the source file, not part of an include, so they
        // travel as a mapping.
        t.storage.mappings = {PermissionTable("lut_ArmorPermissions", t.permissions)};
    }
    return t;
}

EquipmentTables ReadWeaponTables(const CVarnholdProject& project)
{
    const std::string& values = project.ValuesPath;
    EquipmentTables t;
    t.classCount = Ini::ReadDec(values, "CLASS_COUNT");
    t.records = Ini::ReadHex(values, "WEAPON_OFFSET");
    t.recordBytes = Ini::ReadDec(values, "WEAPON_BYTES");
    t.prices = Ini::ReadHex(values, "WEAPONPRICE_OFFSET");
    t.permissions = Ini::ReadHex(values, "WEAPONPERMISSIONS_OFFSET");
    t.graphics = Ini::ReadHex(values, "WEAPONMAGICGRAPHIC_OFFSET");
    if (project.ProjectTypeId == ProjectType::Asm) {
        t.storage.includes = {{"bank_0A.dat", Ini::ReadHex(values, "BANK0A_OFFSET")},
                              {"bin/bank_09_gfxdata.bin", Ini::ReadHex(values, "BINBANK09GFXDATA_OFFSET")},
                              {"bin/0C_8000_weapondata.bin", t.records},
                              {"bin/0D_BB8E_pricedata.bin", Ini::ReadHex(values, "BINPRICEDATA_OFFSET")}};
        t.storage.inlineSource = "bank_0E.asm";
        t.storage.mappings = {PermissionTable("lut_WeaponPermissions", t.permissions)};
    }
    return t;
}

EquipmentTables ReadAttackTables(const CVarnholdProject& project)
{
    const std::string& values = project.ValuesPath;
    EquipmentTables t;
    t.records = Ini::ReadHex(values, "ATTACK_OFFSET");
    t.recordBytes = Ini::ReadDec(values, "ATTACK_BYTES");
    const long long bank0A = Ini::ReadHex(values, "BANK0A_OFFSET");
    const long long magic = Ini::ReadHex(values, "MAGIC_OFFSET");
    // Attacks have no inline places: mappings stays empty, and both load and save then skip the
    // inline step.
    if (project.ProjectTypeId == ProjectType::Asm)
        t.storage.includes = {{"bank_0A.dat", bank0A}, {"bin/0C_81E0_magicdata.bin", magic}};
    return t;
}

void CheckArmorTables(const EquipmentTables& t, int count, long long romSize)
{
    CheckRecordBytes("ARMOR_BYTES", t.recordBytes, kArmorBytesUsed);
    // The cast comes before the multiplication so that the product is formed in 64 bits. With 40
    // records of 4 bytes the table needs 160 bytes, and its price and permission words 80 bytes
    // each.
    CheckEditorRange("ARMOR_OFFSET", t.records, static_cast<long long>(count) * t.recordBytes, romSize);
    CheckEditorRange("ARMORPRICE_OFFSET", t.prices, 2LL * count, romSize);
    CheckEditorRange("ARMORPERMISSIONS_OFFSET", t.permissions, 2LL * count, romSize);
}

void CheckWeaponTables(const EquipmentTables& t, int count, int graphics, long long romSize)
{
    CheckRecordBytes("WEAPON_BYTES", t.recordBytes, kWeaponBytesUsed);
    CheckEditorRange("WEAPON_OFFSET", t.records, static_cast<long long>(count) * t.recordBytes, romSize);
    CheckEditorRange("WEAPONPRICE_OFFSET", t.prices, 2LL * count, romSize);
    CheckEditorRange("WEAPONPERMISSIONS_OFFSET", t.permissions, 2LL * count, romSize);
    // The graphics have their own count, independent of the number of weapons: 10 graphics need
    // 640 bytes.
    CheckEditorRange("WEAPONMAGICGRAPHIC_OFFSET", t.graphics, kGraphicBytes * graphics, romSize);
}

void CheckAttackTables(const EquipmentTables& t, int count, long long romSize)
{
    CheckRecordBytes("ATTACK_BYTES", t.recordBytes, kAttackBytesUsed);
    CheckEditorRange("ATTACK_OFFSET", t.records, static_cast<long long>(count) * t.recordBytes, romSize);
}

} // namespace TextItems
