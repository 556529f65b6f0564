/*
 * Edits the enemy records and the AI records they refer to, inside the project's ROM image in
 * memory. The start reads the offsets and the image, fills the lists and shows the first enemy; a
 * change of selection first stores the controls into the record they came from and then loads the
 * new one. currentIndex and currentAI name the records on show, so they may change only after that
 * store. SaveRom writes the image to the project's files and reads no control itself. An optional
 * usage index, with its own window, follows the selected enemy.
 */
#include "editors/characters/Enemy.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "editors/characters/EnemyCodec.h"
#include "editors/characters/FieldText.h"
#include "editors/characters/EnemyPicture.h"
#include "editors/characters/UsageIncluders.h"
#include "editors/characters/UseDataText.h"
#include "editors/maps/BattlePatternTables.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/GameSerializer.h"
#include "project/VarnholdProject.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/EnemyEditorSettings.h"
#include "ui/EnemyEditorSettingsDlg.h"
#include "ui/ui_helpers.h"

#include <QWidget>

#include <stdexcept>

using namespace Characters;

namespace {

// In these tables the position counts: id k is attached to box k of the matching member array, and
// the labels are handed out in the same order. Reordering one moves a flag to another check box.
constexpr int kAtkElemIds[8] = {IDC_ATKELEM1, IDC_ATKELEM2, IDC_ATKELEM3, IDC_ATKELEM4,
                                IDC_ATKELEM5, IDC_ATKELEM6, IDC_ATKELEM7, IDC_ATKELEM8};
constexpr int kEffectIds[8] = {IDC_EFF1, IDC_EFF2, IDC_EFF3, IDC_EFF4, IDC_EFF5, IDC_EFF18, IDC_EFF19, IDC_EFF20};
constexpr int kCategoryIds[8] = {IDC_CAT1, IDC_CAT2, IDC_CAT3, IDC_CAT4, IDC_CAT5, IDC_CAT6, IDC_CAT7, IDC_CAT8};
constexpr int kWeakIds[8] = {IDC_WEAK1, IDC_WEAK2, IDC_WEAK3, IDC_WEAK4, IDC_WEAK5, IDC_WEAK6, IDC_WEAK7, IDC_WEAK8};
constexpr int kResistIds[8] = {IDC_RES1, IDC_RES2, IDC_RES3, IDC_RES4, IDC_RES5, IDC_RES6, IDC_RES7, IDC_RES8};
constexpr int kSpellIds[kAiSpells] = {IDC_AI_MAGIC1, IDC_AI_MAGIC2, IDC_AI_MAGIC3, IDC_AI_MAGIC4,
                                      IDC_AI_MAGIC5, IDC_AI_MAGIC6, IDC_AI_MAGIC7, IDC_AI_MAGIC8};
constexpr int kAbilityIds[kAiAbilities] = {IDC_AI_ABILITY1, IDC_AI_ABILITY2, IDC_AI_ABILITY3, IDC_AI_ABILITY4};
// The word edits, then the byte edits in kEnemyDecimalBytes order (6, 8-13, 17).
constexpr int kWordIds[kEnemyWords] = {IDC_EXP, IDC_GOLD, IDC_HP};
// Entry i shows fields.bytes[i] in both LoadValues and StoreValues, so a change of order here must
// be matched in kEnemyDecimalBytes.
constexpr int kByteIds[kEnemyDecimalBytes.size()] = {IDC_MORALE, IDC_AGILITY, IDC_DEF,      IDC_HITS,
                                                     IDC_HITPCT, IDC_STR,     IDC_CRITICAL, IDC_MAGDEF};
// Row 0 of the AI, spell and ability combos. It shifts the real entries by one, so entry n stands
// at row n + 1.
constexpr const char* kNone = "--none--";

// The pointers lead to the dialog's own member boxes, in array order; the vector owns nothing.
std::vector<CStrikeCheck*> Boxes(std::array<CStrikeCheck, 8>& boxes)
{
    std::vector<CStrikeCheck*> out;
    for (auto& box : boxes)
        out.push_back(&box);
    return out;
}

std::vector<Gui::Control> Controls(Gui::Dialog& dialog, const int (&ids)[8])
{
    std::vector<Gui::Control> out;
    for (int id : ids)
        out.push_back(dialog.Get<Gui::Control>(id));
    return out;
}

// Read afresh at each call, so a change made in the settings dialog is seen by the next caller
// without being passed along.
EnemyEditorSettings ReadSettings(CVarnholdProject* project)
{
    EnemyEditorSettings settings(project);
    settings.Read();
    return settings;
}

// A table the editor reads, against the image as loaded: a short working ROM or a wrong value
// ends the start naming the value.
void CheckTable(const CVarnholdProject& project, const char* value, std::int64_t offset, std::int64_t count)
{
    try {
        project.CheckRomRange(offset, count);
    } catch (const std::exception& e) {
        ErrorLines::Throw<std::runtime_error>("CEnemy::LoadRom", std::string(value) + ": " + e.what());
    }
}

} // namespace

// Only the handlers are connected here. The project's data and the controls are first touched in
// OnInitDialog.
CEnemy::CEnemy(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_ENEMY, parent, resources), m_settingsButton(IDPNG_GEARSM, "PNG")
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_ENEMYLIST, LBN_SELCHANGE, [this] { OnSelchangeEnemyList(); });
    On(IDC_AI, CBN_SELCHANGE, [this] { OnSelchangeAi(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
    On(IDC_EDITPIC, BN_CLICKED, [this] { OnEditPic(); });
    On(IDC_CLASSES_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
    On(IDC_ENEMY_BTN_VIEWUSE, BN_CLICKED, [this] { ShowUsage(); });
}

// Fills the image from the working ROM or from the assembly project's files. The offsets must be
// read first, since each assembly file is placed in the image at its own offset, and viewUsage
// must already be set, since it decides whether the usage regions are loaded too.
void CEnemy::LoadRom()
{
    CVarnholdProject& p = *m_proj;
    p.ClearROM();
    const std::string& values = p.ValuesPath;
    enemyOffset = Ini::ReadHex(values, "ENEMY_OFFSET");
    enemyBytes = Ini::ReadDec(values, "ENEMY_BYTES");
    aiOffset = Ini::ReadHex(values, "AI_OFFSET");
    aiCount = Ini::ReadDec(values, "AI_COUNT");
    enemyTextOffset = Ini::ReadHex(values, "ENEMYTEXT_OFFSET");
    battleOffset = Ini::ReadHex(values, "BATTLE_OFFSET");
    // Read as hexadecimal, unlike ENEMY_BYTES and the counts: a value of 10 means 16 bytes, the
    // least that CheckTables accepts.
    battleBytes = Ini::ReadHex(values, "BATTLE_BYTES");
    battleCount = Ini::ReadDec(values, "BATTLE_COUNT");
    bank0AOffset = Ini::ReadHex(values, "BANK0A_OFFSET");
    battleFormationsOffset = Ini::ReadHex(values, "BINBATTLEFORMATIONS_OFFSET");
    battlePalettesOffset = Ini::ReadHex(values, "BINBATTLEPALETTES_OFFSET");
    chaosTsaOffset = Ini::ReadHex(values, "BINCHAOSTSA_OFFSET");
    fiendTsaOffset = Ini::ReadHex(values, "BINFIENDTSA_OFFSET");
    bank00Offset = Ini::ReadHex(values, "BANK00_OFFSET");
    bank07Offset = Ini::ReadHex(values, "BANK07_OFFSET");
    // pattern tables 8 to 15 lie in bank 08: Edit Graphic shows and changes them too
    bank08Offset = Ini::ReadHex(values, "BANK08_OFFSET");
    switch (p.ProjectTypeId) {
    case ProjectType::Rom: Io::load_binary(p.WorkRomPath, p.ROM); break;
    case ProjectType::Asm: {
        GameSerializer ser(p);
        ser.LoadAsmBin("bank_0A.dat", bank0AOffset);
        ser.LoadAsmBin("bin/0C_9020_aidata.bin", aiOffset);
        ser.LoadAsmBin("bin/0B_8400_battleformations.bin", battleFormationsOffset);
        ser.LoadAsmBin("bin/0B_94E0_enemynames.bin", enemyTextOffset);
        ser.LoadAsmBin("bin/0C_8520_enemydata.bin", enemyOffset);
        ser.LoadAsmBin("bank_00.dat", bank00Offset);
        ser.LoadAsmBin("bank_07.dat", bank07Offset);
        ser.LoadAsmBin("bank_08.dat", bank08Offset);
        ser.LoadAsmBin("bin/0C_8F20_battlepalettes.bin", battlePalettesOffset);
        ser.LoadAsmBin("bin/0B_9420_chaostsa.bin", chaosTsaOffset);
        ser.LoadAsmBin("bin/0B_92E0_fiendtsa.bin", fiendTsaOffset);
        // These regions serve only the usage index, so a project opened without the usage view
        // need not have them read.
        if (viewUsage) {
            const Gui::WaitCursor wait;
            LoadUsageRegions();
        }
        break;
    }
    default:
        // Another project type ends the start here; OnInitDialog catches the exception and shows
        // its text.
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CEnemy::LoadRom", operation_mode::reading, p.ProjectTypeName);
    }
}

// The regions the usage index reads in an assembly project; they are never saved.
void CEnemy::LoadUsageRegions()
{
    CVarnholdProject& p = *m_proj;
    const std::string& values = p.ValuesPath;
    const int bank04 = Ini::ReadHex(values, "BANK04_OFFSET");
    const int bank05 = Ini::ReadHex(values, "BANK05_OFFSET");
    const int bank06 = Ini::ReadHex(values, "BANK06_OFFSET");
    const int domains = Ini::ReadHex(values, "BATTLEDOMAIN_OFFSET");
    const int weights = Ini::ReadHex(values, "BATTLEPROBABILITY_OFFSET");
    const int talkData = Ini::ReadHex(values, "TALKROUTINEDATA_OFFSET");
    GameSerializer ser(p);
    ser.LoadAsmBin("bank_04.dat", bank04);
    ser.LoadAsmBin("bank_05.dat", bank05);
    ser.LoadAsmBin("bank_06.dat", bank06);
    ser.LoadAsmBin("bin/0E_95D5_objectdata.bin", talkData);
    ser.LoadAsmBin("bin/0B_8000_battledomaindata.bin", domains);
    // The weights are not in a binary file of their own: they are read from the assembly source,
    // found by their label, and placed at the offset from the values file.
    asm_sourcemapping weightTable;
    weightTable.type = asm_sourcetype::label;
    weightTable.name = "lut_FormationWeight";
    weightTable.offsets = {static_cast<std::uint32_t>(weights)};
    ser.LoadInline("bank_0F.asm", {weightTable});
    ser.LoadTalkDataIntoRom("bank_0E.asm");
}

// Runs before any record is decoded. The record sizes come first, because a table can lie wholly
// inside the image and still have records too short for the fields read from them. A size larger
// than needed is accepted, as the size is only the step from one record to the next.
void CEnemy::CheckTables(int enemies) const
{
    if (enemyBytes < kEnemyBytesUsed)
        ErrorLines::Throw<std::runtime_error>("CEnemy::LoadRom", "ENEMY_BYTES is " + std::to_string(enemyBytes) +
                                                                     "; an enemy record needs " +
                                                                     std::to_string(kEnemyBytesUsed) + " bytes.");
    if (battleBytes < 16)
        ErrorLines::Throw<std::runtime_error>("CEnemy::LoadRom", "BATTLE_BYTES is " + std::to_string(battleBytes) +
                                                                     "; a battle record needs 16 bytes.");
    // The products are widened to 64 bits before multiplying, so a huge count or size from the
    // values file cannot overflow an int and pass as a small range.
    CheckTable(*m_proj, "ENEMY_OFFSET", enemyOffset, static_cast<std::int64_t>(enemies) * enemyBytes);
    CheckTable(*m_proj, "AI_OFFSET", aiOffset, static_cast<std::int64_t>(aiCount) * kAiBytes);
    CheckTable(*m_proj, "BATTLE_OFFSET", battleOffset, static_cast<std::int64_t>(battleCount) * battleBytes);
}

bool CEnemy::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    // The base class has already given up on the dialog, so nothing here may load data or touch
    // controls.
    if (InitAborted())
        return true;
    try {
        // The settings come before LoadRom, which looks at viewUsage to choose the regions to
        // load.
        const EnemyEditorSettings settings = ReadSettings(m_proj);
        byte15Flags = settings.Byte15AsFlags;
        viewUsage = settings.ViewUsage;
        LoadRom();
        const Ui::RedrawGuard quiet(Window());

        for (int k = 0; k < 8; ++k) {
            m_attackElements[k].Attach(*this, kAtkElemIds[k]);
            m_effects[k].Attach(*this, kEffectIds[k]);
            m_categories[k].Attach(*this, kCategoryIds[k]);
            m_weaknesses[k].Attach(*this, kWeakIds[k]);
            m_resistances[k].Attach(*this, kResistIds[k]);
        }
        m_settingsButton.Attach(*this, IDC_CLASSES_SETTINGS);

        // the hexadecimal form of Byte 15 takes the place of the flags
        const int dy = Get<Gui::Control>(IDC_ATKELEM1).WindowRect().top() -
                       Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).WindowRect().top();
        // Both controls move by the same distance, which brings the detail text level with the
        // first flag and keeps the edit's place relative to it.
        Ui::MoveControlBy(Item(IDC_ENEMY_STATIC_BYTE15DETAIL), 0, dy);
        Ui::MoveControlBy(Item(IDC_UNKNOWN), 0, dy);

        Ui::SetControlLabels(Controls(*this, kCategoryIds), Editorlabels::LoadEnemyCategoryLabels(*m_proj));
        Ui::SetControlLabels(Controls(*this, kEffectIds), Editorlabels::LoadAilEffectLabels(*m_proj));
        const auto elements = Editorlabels::LoadElementLabels(*m_proj);
        Ui::SetControlLabels(Controls(*this, kWeakIds), elements);
        Ui::SetControlLabels(Controls(*this, kResistIds), elements);
        Ui::SetControlLabels(Controls(*this, kAtkElemIds), elements);

        auto list = Get<Gui::ListBox>(IDC_ENEMYLIST);
        // The number of enemies comes from the list of names, so the tables can be checked only
        // once the list is filled.
        m_enemies = Ui::LoadListBox(list, Ingametext::LoadEnemyEntries(*m_proj, false));
        CheckTables(m_enemies);
        const auto spells = Ingametext::LoadMagicEntries(*m_proj, false);
        const auto abilities = Ingametext::LoadAttackEntries(*m_proj, false);
        for (int id : kSpellIds) {
            auto combo = Get<Gui::ComboBox>(id);
            // The + 1 counts the "--none--" row inserted next: 64 spells give 65 rows. DecodeAi
            // receives this count along with the record.
            m_spellRows = Ui::LoadCombo(combo, spells) + 1;
            combo.InsertString(0, kNone);
        }
        for (int id : kAbilityIds) {
            auto combo = Get<Gui::ComboBox>(id);
            m_abilityRows = Ui::LoadCombo(combo, abilities) + 1;
            combo.InsertString(0, kNone);
        }
        auto ai = Get<Gui::ComboBox>(IDC_AI);
        const std::vector<std::string> aiNames = GetNodeNames(Editorlabels::LoadAILabels(*m_proj));
        // The shorter of the two counts wins. With 44 AI records and 40 labels, 40 rows are added.
        for (int i = 0; i < aiCount && i < static_cast<int>(aiNames.size()); ++i)
            ai.InsertString(i, aiNames[static_cast<std::size_t>(i)]);
        // Inserted last, it pushes the names down by one: AI record 0 ends at row 1, which is why
        // AiRecord subtracts 1.
        ai.InsertString(0, kNone);

        if (viewUsage)
            StartUsage();
        // Asked again instead of using an else, because StartUsage clears viewUsage when the index
        // or its window fails.
        if (!viewUsage)
            Get<Gui::Control>(IDC_ENEMY_BTN_VIEWUSE).ShowWindow(SW_HIDE);

        // -1 means that no enemy is on show. It stays so when the list is empty, and StoreValues
        // then returns without writing.
        currentIndex = -1;
        if (m_enemies > 0) {
            list.SetCurSel(0);
            currentIndex = list.GetCurSel();
            LoadValues();
            if (viewUsage)
                UpdateUsageData(currentIndex);
        }
        m_title.text = "Enemies";
        m_title.startColour = 0;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
    } catch (const std::exception& ex) {
        // Any failure above, from a missing region to a table outside the image, closes the editor
        // with its message instead of leaving it open on half-loaded data.
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + ex.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    Ui::CenterOnParent(Window());
    // beside the editor where it now stands
    if (m_usageWindow.IsCreated())
        m_usageWindow.Place(*this, IDC_ENEMYLIST);
    return true;
}

// The usage index and its window; a failure only switches the usage view off for this run.
void CEnemy::StartUsage()
{
    try {
        const Gui::WaitCursor wait;
        m_usage.Load(m_proj);
        m_formatter = EnemyUseFormatter(UseLabels::Load(*m_proj));
        m_usageWindow.Create(*this, IDC_ENEMYLIST);
    } catch (const std::exception& ex) {
        // Clearing the flag hides the View Usage button and stops the refresh on each selection,
        // while the enemy editor itself goes on starting.
        viewUsage = false;
        Gui::Prompts::MessageBox(std::string("Enemy usage data was unable to load an will be unavailable:\n") +
                                     ex.what(),
                                 MB_OK, {}, Window());
    }
}

// Needs currentIndex to be 0 or more. With a table at 0x1000 and records of 20 bytes, enemy 3
// starts at 0x1000 + 60 = 0x103C. The step is enemyBytes, even where fewer bytes are decoded.
std::int64_t CEnemy::EnemyRecord() const
{
    return enemyOffset + static_cast<std::int64_t>(currentIndex) * enemyBytes;
}

// currentAI is a combo row, so row 1 is record 0. Row 0 would give an address before the table;
// LoadAI and StoreAI both rule it out before they call this.
std::int64_t CEnemy::AiRecord() const
{
    return aiOffset + static_cast<std::int64_t>(currentAI - 1) * kAiBytes;
}

// Shows the record of currentIndex, which must be valid. The controls are overwritten without
// being stored, so a caller that changes the enemy has to call StoreValues first.
void CEnemy::LoadValues()
{
    const EnemyFields fields = DecodeEnemy(m_proj->GetRomBytes(EnemyRecord(), kEnemyBytesUsed), aiCount, byte15Flags);
    for (int w = 0; w < kEnemyWords; ++w)
        Get<Gui::Edit>(kWordIds[w]).SetText(fields.words[w]);
    for (std::size_t i = 0; i < kEnemyDecimalBytes.size(); ++i)
        Get<Gui::Edit>(kByteIds[i]).SetText(fields.bytes[i]);
    // Set before LoadAI, which takes the AI record to show from currentAI and not from the combo.
    currentAI = fields.aiRow;
    Get<Gui::ComboBox>(IDC_AI).SetCurSel(currentAI);
    LoadAI();
    // both forms of byte 14 hold it; the settings say which one shows
    Ui::SetCheckBitsAndRedraw(fields.byte15Flags, Boxes(m_attackElements));
    Get<Gui::Edit>(IDC_UNKNOWN).SetText(fields.byte15Hex);
    UpdateByte15Display();
    Ui::SetCheckBitsAndRedraw(fields.ailments, Boxes(m_effects));
    Ui::SetCheckBitsAndRedraw(fields.category, Boxes(m_categories));
    Ui::SetCheckBitsAndRedraw(fields.weakness, Boxes(m_weaknesses));
    Ui::SetCheckBitsAndRedraw(fields.resistance, Boxes(m_resistances));
}

// Writes the controls into the image in memory; no file changes until SaveRom. The AI record is
// stored as well, since its edits belong to the same screen.
void CEnemy::StoreValues()
{
    if (currentIndex < 0)
        return;
    if (currentAI > 0)
        StoreAI();
    EnemyFields fields;
    for (int w = 0; w < kEnemyWords; ++w)
        fields.words[w] = Get<Gui::Edit>(kWordIds[w]).GetText();
    for (std::size_t i = 0; i < kEnemyDecimalBytes.size(); ++i)
        fields.bytes[i] = Get<Gui::Edit>(kByteIds[i]).GetText();
    fields.aiRow = Get<Gui::ComboBox>(IDC_AI).GetCurSel();
    // Both forms of the byte are handed over, and this flag tells StoreEnemy which of them is on
    // show. UpdateByte15Display keeps it in step with the visible controls.
    fields.byte15AsFlags = byte15Flags;
    fields.byte15Flags = static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_attackElements)));
    fields.byte15Hex = Get<Gui::Edit>(IDC_UNKNOWN).GetText();
    fields.ailments = static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_effects)));
    fields.category = static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_categories)));
    fields.weakness = static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_weaknesses)));
    fields.resistance = static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_resistances)));
    StoreEnemy(m_proj->GetRomBytes(EnemyRecord(), kEnemyBytesUsed), fields);
}

// Shows the AI record of currentAI, or disables and empties its controls when the enemy has none.
void CEnemy::LoadAI()
{
    const bool on = currentAI > 0;
    for (int id : {IDC_AI_MAGICRATE, IDC_AI_ABILITYRATE, IDC_EDITLABEL})
        Get<Gui::Control>(id).Enable(on);
    for (int id : kSpellIds)
        Get<Gui::Control>(id).Enable(on);
    for (int id : kAbilityIds)
        Get<Gui::Control>(id).Enable(on);
    // Clearing the fields keeps the values of the AI shown before from appearing to belong to an
    // enemy without one.
    if (!on) {
        Get<Gui::Edit>(IDC_AI_MAGICRATE).SetText("");
        Get<Gui::Edit>(IDC_AI_ABILITYRATE).SetText("");
        for (int id : kSpellIds)
            Get<Gui::ComboBox>(id).SetCurSel(0);
        for (int id : kAbilityIds)
            Get<Gui::ComboBox>(id).SetCurSel(0);
        return;
    }
    const AiFields fields = DecodeAi(m_proj->GetRomBytes(AiRecord(), kAiBytes), m_spellRows, m_abilityRows);
    Get<Gui::Edit>(IDC_AI_MAGICRATE).SetText(fields.magicRate);
    Get<Gui::Edit>(IDC_AI_ABILITYRATE).SetText(fields.abilityRate);
    for (int k = 0; k < kAiSpells; ++k)
        Get<Gui::ComboBox>(kSpellIds[k]).SetCurSel(fields.spellRows[k]);
    for (int k = 0; k < kAiAbilities; ++k)
        Get<Gui::ComboBox>(kAbilityIds[k]).SetCurSel(fields.abilityRows[k]);
}

// Writes to the record of currentAI, which is still the old one while OnSelchangeAi handles a new
// choice. Several enemies can name the same AI record, so an edit here changes it for all of them.
void CEnemy::StoreAI()
{
    if (currentAI <= 0)
        return;
    AiFields fields;
    fields.magicRate = Get<Gui::Edit>(IDC_AI_MAGICRATE).GetText();
    fields.abilityRate = Get<Gui::Edit>(IDC_AI_ABILITYRATE).GetText();
    for (int k = 0; k < kAiSpells; ++k)
        fields.spellRows[k] = Get<Gui::ComboBox>(kSpellIds[k]).GetCurSel();
    for (int k = 0; k < kAiAbilities; ++k)
        fields.abilityRows[k] = Get<Gui::ComboBox>(kAbilityIds[k]).GetCurSel();
    StoreAi(m_proj->GetRomBytes(AiRecord(), kAiBytes), fields);
}

// Switches between the check boxes and the hexadecimal edit. On entry byte15Flags still tells
// which form was in use, and the settings tell which is wanted; when they differ, the value on
// screen is carried over, so unsaved edits survive the switch.
void CEnemy::UpdateByte15Display()
{
    const EnemyEditorSettings settings = ReadSettings(m_proj);
    const bool flags = settings.Byte15AsFlags;
    for (int id : kAtkElemIds)
        Get<Gui::Control>(id).ShowWindow(flags ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_UNKNOWN).ShowWindow(flags ? SW_HIDE : SW_SHOW);
    Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).ShowWindow(flags ? SW_HIDE : SW_SHOW);
    if (flags) {
        Get<Gui::Control>(IDC_ENEMY_GROUP_BYTE15).SetText("Byte 15: " + settings.Byte15Name + " Flags");
        Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).SetText("");
        // Only the low byte fits the eight boxes: an entry of 1A5 sets them from A5.
        if (!byte15Flags)
            Ui::SetCheckBitsAndRedraw(HexFieldValue(Get<Gui::Edit>(IDC_UNKNOWN).GetText(), 0xFFFFFFFFu) & 0xFF,
                                      Boxes(m_attackElements));
    } else {
        Get<Gui::Control>(IDC_ENEMY_STATIC_BYTE15DETAIL).SetText(settings.Byte15Name);
        Get<Gui::Control>(IDC_ENEMY_GROUP_BYTE15).SetText("Byte 15 (hex)");
        if (byte15Flags)
            Get<Gui::Edit>(IDC_UNKNOWN)
                .SetText(Byte15Text(static_cast<std::uint8_t>(Ui::GetCheckBits(Boxes(m_attackElements)))));
    }
    // Changed last, because the tests above compare the old form with the new one.
    byte15Flags = flags;
}

// The formatter is empty until StartUsage has loaded the index and the labels; without it there is
// nothing to show and the result is false.
bool CEnemy::UpdateUsageData(int enemy)
{
    if (!m_formatter)
        return false;
    return m_usageWindow.Refresh(m_usage, enemy, EnemyIncluder(*m_proj, battleOffset, battleBytes), m_formatter,
                                 "CEnemy::UpdateUsageData");
}

void CEnemy::OnSelchangeEnemyList()
{
    // The controls still hold the enemy that was selected before, and currentIndex still names it,
    // so its edits are stored before the index moves on.
    if (currentIndex != -1)
        StoreValues();
    currentIndex = Get<Gui::ListBox>(IDC_ENEMYLIST).GetCurSel();
    if (currentIndex < 0)
        return;
    LoadValues();
    if (viewUsage)
        UpdateUsageData(currentIndex);
}

// The AI fields are stored under the old row before the new row's record replaces them on screen.
// The enemy's own link to its AI is written later, when StoreValues reads the combo.
void CEnemy::OnSelchangeAi()
{
    if (currentAI > 0)
        StoreAI();
    currentAI = Get<Gui::ComboBox>(IDC_AI).GetCurSel();
    LoadAI();
}

void CEnemy::OnEditLabel()
{
    // Row 0 is "--none--" and has no label to edit, and a missing selection is below 0. For the
    // others, row 1 stands for label 0.
    const int row = Get<Gui::ComboBox>(IDC_AI).GetCurSel();
    if (row <= 0)
        return;
    std::string label = Editorlabels::LoadAILabel(*m_proj, row - 1).name;
    auto combo = Get<Gui::ComboBox>(IDC_AI);
    // The writer takes the row by value and ignores the index it is called with, since the label
    // to write is already fixed by the row.
    const auto writer = [row](CVarnholdProject& project, int, std::string text) {
        Editorlabels::WriteAILabel(project, row - 1, text);
    };
    EditLabelDialog(*m_proj, -1, label, writer, row, nullptr, &combo);
}

void CEnemy::OnEditPic()
{
    OnSave();
    const int enemy = Get<Gui::ListBox>(IDC_ENEMYLIST).GetCurSel();
    // An enemy record is not asked for its picture: the search goes through the battle records for
    // one that places this enemy, and the pattern table, picture kind and palettes come from
    // there. An enemy in no battle therefore has no picture to open.
    const auto picture = FindEnemyPicture(m_proj->ROM, battleOffset, battleCount, battleBytes, enemy);
    if (!picture) {
        Gui::Prompts::MessageBox("Enemy is not placed in any battles.\nCould not find enemy pic", MB_ICONERROR, {},
                                 Window());
        return;
    }
    CBattlePatternTables tables(Window());
    // The graphic editor gets the same project, so it works on the image this editor has loaded,
    // and SaveRom covers the graphics and palette regions too.
    tables.m_proj = m_proj;
    tables.patternTable = picture->patternTable;
    tables.pictureKind = picture->pictureKind;
    tables.palette1 = picture->palette1;
    tables.palette2 = picture->palette2;
    tables.DoModal();
}

void CEnemy::OnSettings()
{
    // Read before the dialog runs, as the old value is needed to tell whether the choice changed.
    const bool oldViewUsage = ReadSettings(m_proj).ViewUsage;
    CEnemyEditorSettingsDlg dlg(Window());
    dlg.m_proj = m_proj;
    if (dlg.DoModal() != IDOK)
        return;
    // The form of Byte 15 changes at once. The usage view cannot, because its regions, index and
    // window are set up only during the start; the member viewUsage keeps its value and the
    // messages below announce the restart.
    UpdateByte15Display();
    const bool newViewUsage = ReadSettings(m_proj).ViewUsage;
    if (oldViewUsage && !newViewUsage)
        Gui::Prompts::MessageBox("View Usage will be hidden when you restart the editor.", MB_OK, {}, Window());
    else if (!oldViewUsage && newViewUsage)
        Gui::Prompts::MessageBox("View Usage will be available when you restart the editor.", MB_OK, {}, Window());
}

// Reached from a button that is hidden when the usage view is off or failed to start, so the
// window has been created by then.
void CEnemy::ShowUsage()
{
    m_usageWindow.Show();
}

// Saves the image as it stands, so the controls must have been stored before. For an assembly
// project the list matches the files LoadRom loads, each from the same offset; a region added to
// one list belongs in the other, or its edits are lost or an unloaded region overwrites its file.
void CEnemy::SaveRom()
{
    CVarnholdProject& p = *m_proj;
    switch (p.ProjectTypeId) {
    case ProjectType::Rom: Io::save_binary(p.WorkRomPath, p.ROM); return;
    case ProjectType::Asm: {
        // the usage regions are read only
        GameSerializer ser(p);
        ser.SaveAsmBin("bank_0A.dat", bank0AOffset);
        ser.SaveAsmBin("bin/0C_9020_aidata.bin", aiOffset);
        ser.SaveAsmBin("bin/0B_8400_battleformations.bin", battleFormationsOffset);
        ser.SaveAsmBin("bin/0B_94E0_enemynames.bin", enemyTextOffset);
        ser.SaveAsmBin("bin/0C_8520_enemydata.bin", enemyOffset);
        ser.SaveAsmBin("bank_00.dat", bank00Offset);
        ser.SaveAsmBin("bank_07.dat", bank07Offset);
        ser.SaveAsmBin("bank_08.dat", bank08Offset);
        ser.SaveAsmBin("bin/0C_8F20_battlepalettes.bin", battlePalettesOffset);
        ser.SaveAsmBin("bin/0B_9420_chaostsa.bin", chaosTsaOffset);
        ser.SaveAsmBin("bin/0B_92E0_fiendtsa.bin", fiendTsaOffset);
        return;
    }
    default:
        throw bad_vrhtype_exception(__FILE__, __LINE__, "CEnemy::SaveRom", operation_mode::writing, p.ProjectTypeName);
    }
}
