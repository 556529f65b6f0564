#pragma once
// The armor editor: each armor's evasion, defense, elemental resistances, the spell it casts, its
// price and the classes that may equip it.
#include "editors/text_items/EquipmentControls.h"
#include "editors/text_items/EquipmentTables.h"
#include "ui/EditorWithBackground.h"
#include "ui/StrikeCheck.h"

#include <array>

class QWidget;

class CArmor : public CEditorWithBackground {
public:
    explicit CArmor(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CArmor"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    int cur_armor = -1;

private:
    void LoadRom();
    void LoadValues();
    void OnSelchangeArmorlist();
    long long Record() const;

    TextItems::EquipmentTables m_tables;
    TextItems::EquipmentControls m_equip;
    std::array<CStrikeCheck, 8> m_resist;
};
