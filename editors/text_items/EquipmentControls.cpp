/*
 * Runs the spell combo, the price field and the class boxes of an equipment dialog. Init must come
 * first, as it binds the dialog and counts the spell rows; Load then shows one item and Store
 * reads the controls back. spellPicked carries the user's choice between them: the dialog sets it,
 * Load clears it, and Store replaces the spell only when it is set.
 */
#include "editors/text_items/EquipmentControls.h"

#include "editors/text_items/EquipmentCodec.h"
#include "labels/EntriesLoader.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "res/resource_editors.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <vector>

namespace TextItems {

namespace {

// Box c stands for class c, the same numbering as the bits of EquipClasses and PermissionWord.
constexpr int kUseIds[kEquipClasses] = {IDC_USE1, IDC_USE2, IDC_USE3, IDC_USE4,  IDC_USE5,  IDC_USE6,
                                        IDC_USE7, IDC_USE8, IDC_USE9, IDC_USE10, IDC_USE11, IDC_USE12};

} // namespace

void EquipmentControls::Init(Gui::Dialog& dialog, CVarnholdProject& project, int named)
{
    m_dialog = &dialog;
    for (int c = 0; c < kEquipClasses; ++c)
        m_use[c].Attach(dialog, kUseIds[c]);
    auto spell = dialog.Get<Gui::ComboBox>(IDC_SPELLCAST);
    // Magic names must come before attack names, because SpellRow and SpellByte compute rows from
    // that order.
    Ui::LoadCombo(spell, ConcatEntries(Ingametext::LoadMagicEntries(project, false),
                                       Ingametext::LoadAttackEntries(project, false)));
    // Inserted after loading, this moves the names down by one so that row 0 is spell byte 0. The
    // count below must include it.
    spell.InsertString(0, "--None--");
    m_spellRows = spell.GetCount();
    std::vector<Gui::Control> boxes;
    // Only the first named boxes get class labels; the limit keeps the index inside kUseIds.
    for (int c = 0; c < std::clamp(named, 0, kEquipClasses); ++c)
        boxes.push_back(dialog.Get<Gui::Control>(kUseIds[c]));
    Ui::SetControlLabels(boxes, Ingametext::LoadClassEntries(project, false));
}

void EquipmentControls::Load(std::uint8_t spell, std::uint16_t price, std::uint16_t permission)
{
    // A byte without a row gives -1, so no entry is selected; Store still keeps that byte unless
    // the user picks a spell.
    m_dialog->Get<Gui::ComboBox>(IDC_SPELLCAST).SetCurSel(SpellRow(spell, m_spellRows));
    spellPicked = false;
    m_dialog->Get<Gui::Edit>(IDC_PRICE).SetText(std::to_string(price));
    std::vector<CStrikeCheck*> boxes;
    for (auto& box : m_use)
        boxes.push_back(&box);
    Ui::SetCheckBitsAndRedraw(EquipClasses(permission), boxes);
}

void EquipmentControls::Store(std::uint8_t& spell, std::uint16_t& price, std::uint16_t& permission)
{
    // Spell and permission are read as well as written, so the caller must pass their loaded
    // values. An empty selection also leaves the spell unchanged.
    if (spellPicked)
        if (const auto byte = SpellByte(m_dialog->Get<Gui::ComboBox>(IDC_SPELLCAST).GetCurSel()))
            spell = *byte;
    price = PriceFromText(m_dialog->Get<Gui::Edit>(IDC_PRICE).GetText());
    std::vector<CStrikeCheck*> boxes;
    for (auto& box : m_use)
        boxes.push_back(&box);
    // The loaded word is needed for its top four bits, which no box shows.
    permission = PermissionWord(permission, static_cast<std::uint16_t>(Ui::GetCheckBits(boxes)));
}

} // namespace TextItems
