/*
 * Edits one armor at a time, directly against the project's ROM image. OnInitDialog reads and
 * checks the tables, fills the list and shows the first entry; each change of selection stores the
 * old armor and then loads the new one. cur_armor ties these steps together: it names the record
 * that the controls currently show, and -1 means none. Spell, price and classes go through
 * m_equip, the other fields are handled here.
 */
#include "editors/text_items/Armor.h"

#include "editors/text_items/EquipmentCodec.h"
#include "labels/editor_label_functions.h"
#include "labels/ingame_text_functions.h"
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

// Loading and storing both walk the boxes in this order, so a box keeps the same resistance bit
// both ways; the element labels follow it too.
constexpr int kResistIds[8] = {IDC_DEF1, IDC_DEF2, IDC_DEF3, IDC_DEF4, IDC_DEF5, IDC_DEF6, IDC_DEF7, IDC_DEF8};

} // namespace

CArmor::CArmor(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_ARMOR, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_ARMORLIST, LBN_SELCHANGE, [this] { OnSelchangeArmorlist(); });
    // Marks the spell as chosen by the user. Without this mark m_equip.Store leaves the spell byte
    // alone.
    On(IDC_SPELLCAST, CBN_SELCHANGE, [this] { m_equip.spellPicked = true; });
}

void CArmor::LoadRom()
{
    // The tables come first because their storage description tells the next call what to load.
    m_tables = ReadArmorTables(*m_proj);
    LoadItemEditorData(*m_proj, m_tables.storage, "CArmor::LoadRom");
}

long long CArmor::Record() const
{
    // The index is widened before the multiplication, so the product is computed in 64 bits. The
    // result is valid only while cur_armor is not negative.
    return m_tables.records + static_cast<long long>(cur_armor) * m_tables.recordBytes;
}

bool CArmor::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        LoadRom();
        for (int k = 0; k < 8; ++k)
            m_resist[k].Attach(*this, kResistIds[k]);
        std::vector<Gui::Control> resist;
        for (int id : kResistIds)
            resist.push_back(Get<Gui::Control>(id));
        Ui::SetControlLabels(resist, Editorlabels::LoadElementLabels(*m_proj));
        auto list = Get<Gui::ListBox>(IDC_ARMORLIST);
        const int count = Ui::LoadListBox(list, Ingametext::LoadArmorEntries(*m_proj, false));
        // The list length is known only now, and the tables must be checked against it and the ROM
        // size before LoadValues reads a record.
        CheckArmorTables(m_tables, count, static_cast<long long>(m_proj->ROM.size()));
        // Must precede LoadValues, since m_equip.Load uses the dialog pointer and the spell row
        // count set here.
        m_equip.Init(*this, *m_proj, kEquipClasses);
        cur_armor = -1;
        if (count > 0) {
            list.SetCurSel(0);
            cur_armor = list.GetCurSel();
            LoadValues();
        }
        m_title.text = "Armor";
        m_title.startColour = 0;
        m_title.endColour = 0xA0;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CArmor::LoadValues()
{
    // Record bytes are 0 evasion, 1 defense, 2 resistance bits and 3 spell. Prices and permissions
    // lie in separate tables of two-byte words, so armor 5 has its price 10 bytes into the price
    // table.
    const long long r = Record();
    Get<Gui::Edit>(IDC_EVADE).SetText(std::to_string(m_proj->GetRomByte(r)));
    Get<Gui::Edit>(IDC_DEF).SetText(std::to_string(m_proj->GetRomByte(r + 1)));
    std::vector<CStrikeCheck*> resist;
    for (auto& box : m_resist)
        resist.push_back(&box);
    Ui::SetCheckBitsAndRedraw(m_proj->GetRomByte(r + 2), resist);
    m_equip.Load(m_proj->GetRomByte(r + 3), m_proj->GetRomWord(m_tables.prices + 2LL * cur_armor),
                 m_proj->GetRomWord(m_tables.permissions + 2LL * cur_armor));
}

void CArmor::StoreValues()
{
    // With no armor on show, as with an empty list, there is no record to write.
    if (cur_armor < 0)
        return;
    const long long r = Record();
    m_proj->SetRomByte(r, DecimalByteFromText(Get<Gui::Edit>(IDC_EVADE).GetText()));
    m_proj->SetRomByte(r + 1, DecimalByteFromText(Get<Gui::Edit>(IDC_DEF).GetText()));
    std::vector<CStrikeCheck*> resist;
    for (auto& box : m_resist)
        resist.push_back(&box);
    m_proj->SetRomByte(r + 2, static_cast<std::uint8_t>(Ui::GetCheckBits(resist)));
    // Spell and permission start from their present ROM values because Store may keep the spell
    // and keeps the top four permission bits. The price is replaced whole, so its starting value
    // does not matter.
    std::uint8_t spell = m_proj->GetRomByte(r + 3);
    std::uint16_t price = 0;
    std::uint16_t permission = m_proj->GetRomWord(m_tables.permissions + 2LL * cur_armor);
    m_equip.Store(spell, price, permission);
    m_proj->SetRomByte(r + 3, spell);
    m_proj->SetRomWord(m_tables.prices + 2LL * cur_armor, price);
    m_proj->SetRomWord(m_tables.permissions + 2LL * cur_armor, permission);
}

void CArmor::OnSelchangeArmorlist()
{
    // The controls still hold the previous armor here, so they must be stored before cur_armor
    // moves on.
    if (cur_armor != -1)
        StoreValues();
    cur_armor = Get<Gui::ListBox>(IDC_ARMORLIST).GetCurSel();
    if (cur_armor >= 0)
        LoadValues();
}

void CArmor::SaveRom()
{
    SaveItemEditorData(*m_proj, m_tables.storage, "CArmor::SaveRom");
}
