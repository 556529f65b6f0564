#pragma once
// The special attack editor: each enemy attack's accuracy, target, elements, and either its damage
// or the ailments it inflicts. A radio or the target box the user leaves alone keeps its bytes as
// loaded, so an attack of another type or target round-trips.
#include "editors/text_items/EquipmentTables.h"
#include "ui/EditorWithBackground.h"
#include "ui/StrikeCheck.h"

#include <array>

class QWidget;

class CAttack : public CEditorWithBackground {
public:
    explicit CAttack(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CAttack"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    // 0 damage, 1 negative effect: which radio is checked and which group shows.
    void SetEffectMode(int mode);

    int m_attack = -1; // the attack on show

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    void LoadRom();
    void LoadValues();
    void OnSelchangeList();
    void ShowGroups(bool damage, bool effect);

    TextItems::EquipmentTables m_tables;
    int m_count = 0;
    std::array<CStrikeCheck, 8> m_elements;
    std::array<CStrikeCheck, 8> m_effects;
    bool m_damageChecked = false, m_effectChecked = false, m_targetClicked = false;
};
