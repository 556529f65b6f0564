#pragma once
// Where the weapon, armor and special attack editors find their tables: the values each reads,
// the includes and inline places of an assembly project, and the start-up check that every table
// lies inside the image for the records listed.
#include "editors/text_items/ItemEditorStorage.h"

class CVarnholdProject;

namespace TextItems {

struct EquipmentTables {
    long long records = 0;     // record 0
    int recordBytes = 0;       // size of one record
    long long prices = 0;      // price word of record 0 (weapons, armor)
    long long permissions = 0; // permission word of record 0 (weapons, armor)
    long long graphics = 0;    // weapon graphic 0, 64 bytes each (weapons)
    int classCount = 0;        // CLASS_COUNT (weapons)
    ItemEditorStorage storage;
};

// Read the values (the includes' only for an assembly project). Throws on a missing value.
EquipmentTables ReadArmorTables(const CVarnholdProject& project);
EquipmentTables ReadWeaponTables(const CVarnholdProject& project);
EquipmentTables ReadAttackTables(const CVarnholdProject& project);

// After the image is filled: a record size below the bytes an editor uses, or a table of `count`
// records (`graphics` graphics) that leaves the image, throws std::runtime_error naming the value.
void CheckArmorTables(const EquipmentTables& tables, int count, long long romSize);
void CheckWeaponTables(const EquipmentTables& tables, int count, int graphics, long long romSize);
void CheckAttackTables(const EquipmentTables& tables, int count, long long romSize);

} // namespace TextItems
