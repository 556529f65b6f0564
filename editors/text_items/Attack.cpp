/*
 * Edits one special attack at a time, where a single record byte means either damage or ailment
 * bits, depending on the effect type. LoadValues turns a record into controls and flags,
 * SetEffectMode switches between the two meanings, and StoreValues gathers everything into an
 * AttackControls for StoreAttack to encode. m_attack names the record on show and must change only
 * after that record has been stored. The flags remember what was loaded or clicked, so that types
 * and targets the controls cannot express are kept.
 */
#include "editors/text_items/Attack.h"

#include "editors/text_items/AttackCodec.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <string>
#include <vector>

using namespace TextItems;

namespace {

// Position k in these arrays is also the position in m_elements and m_effects, so ids, labels and
// check bits must keep the same order.
constexpr int kElementIds[8] = {IDC_ELEM1, IDC_ELEM2, IDC_ELEM3, IDC_ELEM4, IDC_ELEM5, IDC_ELEM6, IDC_ELEM7, IDC_ELEM8};
constexpr int kEffectIds[8] = {IDC_EFF1, IDC_EFF2, IDC_EFF3, IDC_EFF4, IDC_EFF5, IDC_EFF6, IDC_EFF7, IDC_EFF8};

} // namespace

CAttack::CAttack(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_ATTACK, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_ATTACKLIST, LBN_SELCHANGE, [this] { OnSelchangeList(); });
    On(IDC_EFF_DAMAGE, BN_CLICKED, [this] { SetEffectMode(0); });
    On(IDC_EFF_EFFECT, BN_CLICKED, [this] { SetEffectMode(1); });
    // Records the click itself, not the state of the box: an unchecked box alone cannot tell
    // target 2 from another value such as 0.
    On(IDC_TARGET, BN_CLICKED, [this] { m_targetClicked = true; });
}

void CAttack::LoadRom()
{
    m_tables = ReadAttackTables(*m_proj);
    LoadItemEditorData(*m_proj, m_tables.storage, "CAttack::LoadRom");
}

bool CAttack::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        // The tables must be read before they can be checked, and checked before LoadValues reads
        // the first record.
        LoadRom();
        for (int k = 0; k < 8; ++k) {
            m_elements[k].Attach(*this, kElementIds[k]);
            m_effects[k].Attach(*this, kEffectIds[k]);
        }
        auto list = Get<Gui::ListBox>(IDC_ATTACKLIST);
        // The number of names loaded decides how many records CheckAttackTables has to vouch for.
        m_count = Ui::LoadListBox(list, Ingametext::LoadAttackEntries(*m_proj, false));
        CheckAttackTables(m_tables, m_count, static_cast<long long>(m_proj->ROM.size()));
        std::vector<Gui::Control> elements, effects;
        for (int k = 0; k < 8; ++k) {
            elements.push_back(Get<Gui::Control>(kElementIds[k]));
            effects.push_back(Get<Gui::Control>(kEffectIds[k]));
        }
        Ui::SetControlLabels(elements, Editorlabels::LoadElementLabels(*m_proj));
        Ui::SetControlLabels(effects, Editorlabels::LoadAilEffectLabels(*m_proj));
        // Stays -1 when the list is empty, which turns StoreValues into a no-op.
        m_attack = -1;
        if (m_count > 0) {
            list.SetCurSel(0);
            m_attack = list.GetCurSel();
            LoadValues();
        }
        m_title.text = "Attacks";
        m_title.startColour = 0;
        m_title.endColour = 0x20E0FF;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CAttack::OnPaint(Gui::Canvas& canvas)
{
    CEditorWithBackground::OnPaint(canvas);
}

void CAttack::ShowGroups(bool damage, bool effect)
{
    // Both arguments may be false: an attack of type 2 shows neither the damage field nor the
    // ailment boxes.
    Get<Gui::Control>(IDC_DAMAGETEXT).ShowWindow(damage ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_DAMAGE).ShowWindow(damage ? SW_SHOW : SW_HIDE);
    Get<Gui::Control>(IDC_EFFECTBOX).ShowWindow(effect ? SW_SHOW : SW_HIDE);
    for (int id : kEffectIds)
        Get<Gui::Control>(id).ShowWindow(effect ? SW_SHOW : SW_HIDE);
}

void CAttack::LoadValues()
{
    // Only the first five bytes of a record are used, though records are recordBytes apart.
    const auto rec = m_proj->GetRomBytes(m_tables.records + static_cast<long long>(m_attack) * m_tables.recordBytes,
                                         kAttackBytesUsed);
    Get<Gui::Edit>(IDC_UNKNOWN).SetText(AccuracyText(rec[0]));
    // Any target other than 1 shows as unchecked.
    Get<Gui::Button>(IDC_TARGET).SetCheck(rec[3] == kTargetParty ? 1 : 0);
    std::vector<CStrikeCheck*> elements, effects;
    for (int k = 0; k < 8; ++k) {
        elements.push_back(&m_elements[k]);
        effects.push_back(&m_effects[k]);
    }
    Ui::SetCheckBitsAndRedraw(rec[2], elements);
    const int type = rec[4];
    // At most one flag is set. For type 2 both are false, no radio is checked, and StoreAttack
    // then leaves bytes 1 and 4 untouched.
    m_damageChecked = type == kEffectDamage;
    m_effectChecked = type == kEffectAilment;
    ShowGroups(m_damageChecked, m_effectChecked);
    Get<Gui::Button>(IDC_EFF_DAMAGE).SetCheck(m_damageChecked ? 1 : 0);
    Get<Gui::Button>(IDC_EFF_EFFECT).SetCheck(m_effectChecked ? 1 : 0);
    // the other group shows nothing of this record: a switch starts it from zero
    Get<Gui::Edit>(IDC_DAMAGE).SetText(m_damageChecked ? std::to_string(rec[1]) : "0");
    Ui::SetCheckBitsAndRedraw(m_effectChecked ? rec[1] : 0u, effects);
    // Cleared for each newly shown record, otherwise a click made on one attack would rewrite the
    // target of the next.
    m_targetClicked = false;
}

void CAttack::SetEffectMode(int mode)
{
    // The flags, the radios and the visible group change together; StoreValues reads the flags,
    // not the radios. The values of both groups stay as they are, so switching there and back
    // loses nothing typed.
    m_damageChecked = mode == 0;
    m_effectChecked = mode == 1;
    Get<Gui::Button>(IDC_EFF_DAMAGE).SetCheck(m_damageChecked ? 1 : 0);
    Get<Gui::Button>(IDC_EFF_EFFECT).SetCheck(m_effectChecked ? 1 : 0);
    ShowGroups(m_damageChecked, m_effectChecked);
}

void CAttack::StoreValues()
{
    if (m_attack < 0)
        return;
    std::vector<CStrikeCheck*> elements, effects;
    for (int k = 0; k < 8; ++k) {
        elements.push_back(&m_elements[k]);
        effects.push_back(&m_effects[k]);
    }
    AttackControls c;
    c.accuracy = Get<Gui::Edit>(IDC_UNKNOWN).GetText();
    // Both groups are collected even though one is hidden; StoreAttack picks the one whose flag is
    // set. An ailment attack switched to damage with nothing typed therefore stores damage 0.
    c.damage = Get<Gui::Edit>(IDC_DAMAGE).GetText();
    c.ailments = static_cast<std::uint8_t>(Ui::GetCheckBits(effects));
    c.elements = static_cast<std::uint8_t>(Ui::GetCheckBits(elements));
    c.damageChecked = m_damageChecked;
    c.ailmentChecked = m_effectChecked;
    c.partyChecked = Get<Gui::Button>(IDC_TARGET).GetCheck() == 1;
    c.targetClicked = m_targetClicked;
    // The record is fetched again so that StoreAttack starts from its present bytes and can leave
    // some of them unchanged.
    auto rec = m_proj->GetRomBytes(m_tables.records + static_cast<long long>(m_attack) * m_tables.recordBytes,
                                   kAttackBytesUsed);
    StoreAttack(rec.data(), c);
}

void CAttack::OnSelchangeList()
{
    // Stores under the old index first, because the controls still show that attack.
    if (m_attack != -1)
        StoreValues();
    m_attack = Get<Gui::ListBox>(IDC_ATTACKLIST).GetCurSel();
    // Without a selection m_attack is negative, so nothing is loaded and the next store is
    // skipped.
    if (m_attack >= 0)
        LoadValues();
}

void CAttack::SaveRom()
{
    SaveItemEditorData(*m_proj, m_tables.storage, "CAttack::SaveRom");
}
