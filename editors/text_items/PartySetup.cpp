/*
 * Edits the class count, the class step and the classes of the four starting characters.
 * OnInitDialog loads the image through LoadRom and fills the controls. The handlers only note
 * which controls the user touched, and DoSave lets StoreValues put just those into the image
 * before SaveRom writes it out. The offsets and m_storage set by LoadRom serve all later steps, so
 * it must run first.
 */
#include "editors/text_items/PartySetup.h"

#include "core/ini_functions.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace TextItems;

namespace {

// The index is the character number: combo k edits the first byte of the 16-byte party record k.
constexpr int kClassIds[CPartySetup::kCharacters] = {IDC_FIXEDPARTY_COMBO1, IDC_FIXEDPARTY_COMBO2,
                                                     IDC_FIXEDPARTY_COMBO3, IDC_FIXEDPARTY_COMBO4};

// Thrown by StoreValues after the refusal's message has been shown.
struct CountRefused : std::runtime_error {
    // As a std::runtime_error it would also match a std::exception handler, so DoSave must catch
    // it first or the user would see a second message.
    CountRefused() : std::runtime_error("The class count was refused.") {}
};

} // namespace

CPartySetup::CPartySetup(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_PARTYSETUP, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_CLASS_FIXEDPARTYCHECK, BN_CLICKED, [this] { m_fixedClicked = true; });
    for (int k = 0; k < kCharacters; ++k)
        On(kClassIds[k], CBN_SELCHANGE, [this, k] { m_classPicked[k] = true; });
}

void CPartySetup::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    m_classCount = Ini::ReadDec(values, "CLASS_COUNT");
    m_countOffset = Ini::ReadHex(values, "NEWPARTYCLASSCOUNT_OFFSET");
    m_stepOffset = Ini::ReadHex(values, "NEWPARTYCLASSINC_OFFSET");
    m_partyOffset = Ini::ReadHex(values, "PTYGEN_OFFSET");
    // Starts afresh so that a ROM project keeps the default, empty storage.
    m_storage = {};
    if (m_proj->ProjectTypeId == ProjectType::Asm) {
        // bank_0A.dat only for the class names: it is never written
        m_storage.includes = {{"bank_0A.dat", Ini::ReadHex(values, "BANK0A_OFFSET")}};
        m_storage.saveIncludes = false;
        m_storage.inlineSource = "bank_0E.asm";
        m_storage.mappings = {
            {asm_sourcetype::opval, "op_NewPartyClassCount", {static_cast<std::uint32_t>(m_countOffset)}, {}},
            {asm_sourcetype::opval, "op_NewPartyClassInc", {static_cast<std::uint32_t>(m_stepOffset)}, {}},
            {asm_sourcetype::label, "lut_PtyGenBuf", {static_cast<std::uint32_t>(m_partyOffset)}, {}},
        };
    }
    LoadItemEditorData(*m_proj, m_storage, "CPartySetup::LoadRom");
    // The size is meaningful only after the load. The two operands need one byte each, the party
    // table 4 times 16, or 64 bytes.
    const auto size = static_cast<long long>(m_proj->ROM.size());
    CheckEditorRange("NEWPARTYCLASSCOUNT_OFFSET", m_countOffset, 1, size);
    CheckEditorRange("NEWPARTYCLASSINC_OFFSET", m_stepOffset, 1, size);
    CheckEditorRange("PTYGEN_OFFSET", m_partyOffset, 16LL * kCharacters, size);
}

bool CPartySetup::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        LoadRom();
        m_title.text = "Party Setup";
        m_title.startColour = 0;
        m_title.endColour = 0x20E0FF;
        m_title.Init(Window());
        // Keeps the exact text put into the box; StoreValues compares against it to see whether
        // the user changed the count.
        m_countShown = std::to_string(m_proj->GetRomByte(m_countOffset));
        Get<Gui::Edit>(IDC_CLASS_NEWPARTYCLASSCOUNT).SetText(m_countShown);
        // A step of 0 shows as a checked box, any other step as unchecked.
        Get<Gui::Button>(IDC_CLASS_FIXEDPARTYCHECK).SetCheck(m_proj->GetRomByte(m_stepOffset) == 0 ? 1 : 0);
        const auto classes = Ingametext::LoadClassEntries(*m_proj, false);
        for (int k = 0; k < kCharacters; ++k) {
            auto combo = Get<Gui::ComboBox>(kClassIds[k]);
            combo.ResetContent();
            for (const auto& entry : classes)
                combo.AddString(entry.name);
            // A byte beyond the list shows the first class instead: with 12 classes, 0xFF selects
            // row 0. The byte itself stays unless the user picks a class.
            const int byte = m_proj->GetRomByte(m_partyOffset + 16LL * k);
            if (combo.GetCount() > 0)
                combo.SetCurSel(byte < combo.GetCount() ? byte : 0);
        }
        // Reset after the controls are filled, so that only later actions of the user count as
        // changes.
        m_fixedClicked = false;
        m_classPicked.fill(false);
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CPartySetup::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CPartySetup::StoreValues()
{
    // a byte whose control the user left alone keeps its loaded value (a step of 2, a class of 0xFF)
    const std::string text = Get<Gui::Edit>(IDC_CLASS_NEWPARTYCLASSCOUNT).GetText();
    const bool countChanged = text != m_countShown;
    // strtoul stops at the first character that is no digit, so "6x" reads as 6 and an empty box
    // as 0.
    const unsigned long count = std::strtoul(text.c_str(), nullptr, 10);
    // Tested before the first SetRomByte, so a refusal leaves the image as it was. An unchanged
    // count passes even above the limit.
    if (countChanged && count > static_cast<unsigned long>(m_classCount)) {
        char message[96];
        std::snprintf(message, sizeof message, "The class count cannot exceed %d.", m_classCount);
        Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, Window());
        throw CountRefused();
    }
    // Any click counts, even if the box ends up as it began: a loaded step of 2 becomes 1 after
    // checking and unchecking.
    if (m_fixedClicked)
        m_proj->SetRomByte(m_stepOffset, Get<Gui::Button>(IDC_CLASS_FIXEDPARTYCHECK).GetCheck() == 1 ? 0 : 1);
    if (countChanged) {
        m_proj->SetRomByte(m_countOffset, static_cast<std::uint8_t>(count & 0xFF));
        // Brings the comparison text in line with the stored byte, so the same count is not taken
        // as a change at the next save.
        m_countShown = std::to_string(count & 0xFF);
    }
    for (int k = 0; k < kCharacters; ++k) {
        if (!m_classPicked[k])
            continue;
        // Row numbers are the class bytes, so the list order must stay that of the class entries.
        // No selection gives -1 and is stored as 0xFF.
        const int sel = Get<Gui::ComboBox>(kClassIds[k]).GetCurSel();
        m_proj->SetRomByte(m_partyOffset + 16LL * k, static_cast<std::uint8_t>(sel < 0 ? 0xFF : sel));
    }
}

// Storing and writing are separate steps: if StoreValues throws, no file is written. After a
// failed write the image still holds the new values, so saving can be tried again.
bool CPartySetup::DoSave()
{
    try {
        StoreValues();
    } catch (const CountRefused&) {
        return false;
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    try {
        Gui::WaitCursor wait;
        SaveRom();
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    return true;
}

// For an assembly project this writes only the inline places, since LoadRom turned saveIncludes
// off.
void CPartySetup::SaveRom()
{
    SaveItemEditorData(*m_proj, m_storage, "CPartySetup::SaveRom");
}
