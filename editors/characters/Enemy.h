#pragma once
// The enemy editor: each enemy's experience, gold, battle numbers, added effect, category,
// weaknesses and resistances, the byte named "Byte 15" (as eight flags or in hexadecimal), and the
// AI record it fights with (rates, spells, abilities; records may be shared). Beside it a usage
// window lists every battle domain, spiked square and talk routine that brings the enemy in, and
// "Edit Graphic" opens the battle pattern tables editor on the enemy's picture.
#include "editors/characters/EnemyBattleUsageData.h"
#include "editors/characters/UsageWindow.h"
#include "ui/ClearButton.h"
#include "ui/EditorWithBackground.h"
#include "ui/StrikeCheck.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CEnemy : public CEditorWithBackground {
public:
    explicit CEnemy(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CEnemy"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;

    void LoadValues();
    void LoadAI();
    void StoreAI();
    void UpdateByte15Display();
    bool UpdateUsageData(int enemy);

    bool viewUsage = false;
    int currentIndex = -1;
    // The IDC_AI row of the enemy on show: 0 "--none--", n AI record n - 1, -1 for an AI index the
    // project has no record for (the AI controls are off and no AI record is read or written).
    int currentAI = 0;
    bool byte15Flags = false; // the form byte 14 is laid out in on screen

    // The values LoadRom reads.
    int enemyOffset = -1, enemyBytes = -1, aiOffset = -1, aiCount = -1, enemyTextOffset = -1;
    int battleOffset = -1, battleBytes = -1, battleCount = -1;
    int bank0AOffset = -1, battleFormationsOffset = -1, battlePalettesOffset = -1, chaosTsaOffset = -1,
        fiendTsaOffset = -1, bank00Offset = -1, bank07Offset = -1, bank08Offset = -1;

    Characters::EnemyBattleUsageData m_usage;
    Characters::UsageWindow m_usageWindow{"Where is enemy %02X used?"};

private:
    void LoadRom();
    void LoadUsageRegions();
    void CheckTables(int enemies) const;
    void StartUsage();
    void OnSelchangeEnemyList();
    void OnSelchangeAi();
    void OnEditLabel();
    void OnEditPic();
    void OnSettings();
    void ShowUsage();
    std::int64_t EnemyRecord() const;
    std::int64_t AiRecord() const;

    int m_enemies = 0;
    int m_spellRows = 0;
    int m_abilityRows = 0;
    Characters::UseDataFormatter m_formatter;
    std::array<CStrikeCheck, 8> m_attackElements, m_effects, m_categories, m_weaknesses, m_resistances;
    CClearButton m_settingsButton;
};
