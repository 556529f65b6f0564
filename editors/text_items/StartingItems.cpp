/*
 * Shows a new game's starting state as a list, check boxes and number fields, and writes back just
 * the bytes whose controls the user changed. OnInitDialog calls LoadRom to find the offsets and
 * fill the project's ROM image, then sets the controls from that image. The click and selection
 * handlers only raise flags; StoreValues later reads those flags and the controls to patch the
 * image, and SaveRom hands the image to the storage helper. SaveRom relies on the m_storage that
 * LoadRom prepared.
 */
#include "editors/text_items/StartingItems.h"

#include "core/ini_functions.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "labels/ingame_text_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/static.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <algorithm>
#include <cstdlib>

using namespace TextItems;

namespace {

// Index n means the same vehicle here, in kVehicleValues, in m_vehicle and in m_vehicleClicked, so
// a reordering must be made in both tables.
constexpr int kVehicleIds[CStartingItems::kVehicles] = {IDC_STARTITEMS_CHECK_HASCANOEFLAG, IDC_STARTITEMS_CHECK_SHIPVIS,
                                                        IDC_STARTITEMS_CHECK_AIRSHIPVIS, IDC_STARTITEMS_CHECK_BRIDGEVIS,
                                                        IDC_STARTITEMS_CHECK_CANALVIS};
constexpr const char* kVehicleValues[CStartingItems::kVehicles] = {
    "HASCANOE_OFFSET", "SHIPVIS_OFFSET", "AIRSHIPVIS_OFFSET", "BRIDGEVIS_OFFSET", "CANALVIS_OFFSET"};

struct BridgeEntry {
    const char* text;
    int value;
};
// The value travels as the list entry's item data, so the stored byte doesn't depend on the
// entry's position: picking the third entry stores 0x80, not 2.
constexpr BridgeEntry kBridge[] = {
    {"Upon stepping on the bridge (normal setting)", 0}, {"When overworld first displays", 1}, {"Never", 0x80}};

// Strips trailing blanks and line ends, so a name made only of padding becomes empty and the
// callers keep the control's existing text.
std::string TrimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

} // namespace

CStartingItems::CStartingItems(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_STARTINGITEMS, parent, resources)
{
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    // the user's changes only; code that selects or checks notifies nobody
    On(IDC_STARTITEMS_COMBO_BRIDGE, CBN_SELCHANGE, [this] { m_bridgePicked = true; });
    for (int n = 0; n < kVehicles; ++n)
        On(kVehicleIds[n], BN_CLICKED, [this, n] { m_vehicleClicked[n] = true; });
    // Key item boxes are addressed as first id plus k, so their 17 resource ids must stay
    // consecutive.
    for (int k = 0; k < kKeyItems; ++k)
        On(IDC_STARTITEMS_CHECK_1 + k, BN_CLICKED, [this, k] { m_keyItemClicked[k] = true; });
}

// Offsets come first because the include list needs them, then the image is loaded, and only then
// are the offsets checked, since the limit is the loaded image's size. An exception from here ends
// up in OnInitDialog's handlers.
void CStartingItems::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    for (int n = 0; n < kVehicles; ++n)
        m_vehicle[n] = Ini::ReadHex(values, kVehicleValues[n]);
    m_bridge = Ini::ReadHex(values, "BRIDGESCENE_OFFSET");
    m_items = Ini::ReadHex(values, "STARTINGITEMS_OFFSET");
    m_consumables = Ini::ReadHex(values, "STARTINGCONSUMABLES_OFFSET");
    // Starting from an empty storage keeps includes of an earlier load out; the list stays empty
    // unless the project is an assembly one.
    m_storage = {};
    if (m_proj->ProjectTypeId == ProjectType::Asm)
        m_storage.includes = {{"bank_00.dat", Ini::ReadHex(values, "BANK00_OFFSET")},
                              {"bank_0A.dat", Ini::ReadHex(values, "BANK0A_OFFSET")}};
    LoadItemEditorData(*m_proj, m_storage, "CStartingItems::LoadRom");
    const auto size = static_cast<long long>(m_proj->ROM.size());
    for (int n = 0; n < kVehicles; ++n)
        CheckEditorRange(kVehicleValues[n], m_vehicle[n], 1, size);
    CheckEditorRange("BRIDGESCENE_OFFSET", m_bridge, 1, size);
    CheckEditorRange("STARTINGITEMS_OFFSET", m_items, kKeyItems, size);
    CheckEditorRange("STARTINGCONSUMABLES_OFFSET", m_consumables, kConsumables, size);
}

bool CStartingItems::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        // The id lists are appended to below, so a second run without clearing would leave
        // duplicates.
        m_keyItemIds.clear();
        m_consumableIds.clear();
        m_consumableNameIds.clear();
        for (int k = 0; k < kKeyItems; ++k)
            m_keyItemIds.push_back(IDC_STARTITEMS_CHECK_1 + k);
        for (int k = 0; k < kConsumables; ++k) {
            m_consumableIds.push_back(IDC_STARTITEMS_EDIT_CONSUM1 + k);
            m_consumableNameIds.push_back(IDC_STARTITEMS_STATIC_CONSUM1 + k);
        }
        LoadRom();
        auto bridge = Get<Gui::ComboBox>(IDC_STARTITEMS_COMBO_BRIDGE);
        bridge.ResetContent();
        for (const BridgeEntry& e : kBridge)
            bridge.SetItemData(bridge.AddString(e.text), e.value);
        const int shown = m_proj->GetRomByte(m_bridge);
        // A byte that matches no entry, such as 5, shows the first entry. It still stays 5 on
        // saving unless the user picks from the list.
        const auto at = std::find_if(std::begin(kBridge), std::end(kBridge),
                                     [shown](const BridgeEntry& e) { return e.value == shown; });
        bridge.SetCurSel(at == std::end(kBridge) ? 0 : static_cast<int>(at - std::begin(kBridge)));
        // Only the value 1 counts as set for a vehicle, while a key item below counts as held for
        // any nonzero byte.
        for (int n = 0; n < kVehicles; ++n)
            Get<Gui::Button>(kVehicleIds[n]).SetCheck(m_proj->GetRomByte(m_vehicle[n]) == 1 ? 1 : 0);
        for (int k = 0; k < kKeyItems; ++k) {
            auto check = Get<Gui::Button>(m_keyItemIds[k]);
            check.SetCheck(m_proj->GetRomByte(m_items + k) != 0 ? 1 : 0);
            const std::string name = TrimRight(Ingametext::LoadItemEntry(*m_proj, k + 1, false).name);
            if (!name.empty())
                check.SetText(name);
        }
        for (int k = 0; k < kConsumables; ++k) {
            // The exact text put in the field is kept, because StoreValues detects an edit by
            // comparing against it.
            m_consumableShown[k] = std::to_string(m_proj->GetRomByte(m_consumables + k));
            Get<Gui::Edit>(m_consumableIds[k]).SetText(m_consumableShown[k]);
            // Item numbers count from 1 at the key items' first byte, so a consumable's number
            // follows from its distance to that byte. If the consumables began 20 bytes later, the
            // first would be item 21.
            const int item = static_cast<int>(m_consumables - m_items) + k + 1;
            const std::string name = TrimRight(Ingametext::LoadItemEntry(*m_proj, item, false).name);
            if (!name.empty())
                Get<Gui::Static>(m_consumableNameIds[k]).SetText(name);
        }
        // Clearing the flags after the controls are filled makes the dialog start with no pending
        // changes.
        m_bridgePicked = false;
        m_vehicleClicked.fill(false);
        m_keyItemClicked.fill(false);
        m_title.text = "Starting Items";
        m_title.startColour = 0;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CStartingItems::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CStartingItems::StoreValues()
{
    // each byte keeps its loaded value until the user changes its control, then takes the control's form
    auto bridge = Get<Gui::ComboBox>(IDC_STARTITEMS_COMBO_BRIDGE);
    // No selection, or item data of -1, leaves the byte untouched.
    if (const int sel = bridge.GetCurSel(); m_bridgePicked && sel >= 0 && bridge.GetItemData(sel) != -1)
        m_proj->SetRomByte(m_bridge, static_cast<std::uint8_t>(bridge.GetItemData(sel)));
    for (int n = 0; n < kVehicles; ++n)
        if (m_vehicleClicked[n])
            m_proj->SetRomByte(m_vehicle[n], Get<Gui::Button>(kVehicleIds[n]).GetCheck() == 1 ? 1 : 0);
    // A clicked box is written as 0 or 1, so a byte of 5 whose box is clicked off and on again
    // becomes 1.
    for (int k = 0; k < kKeyItems; ++k)
        if (m_keyItemClicked[k])
            m_proj->SetRomByte(m_items + k, Get<Gui::Button>(m_keyItemIds[k]).GetCheck() == 1 ? 1 : 0);
    for (int k = 0; k < kConsumables; ++k) {
        const std::string text = Get<Gui::Edit>(m_consumableIds[k]).GetText();
        if (text == m_consumableShown[k])
            continue;
        // Clamping before the cast keeps the count within a byte: "150" gives 99, "-3" gives 0,
        // and text without a leading number gives 0. A loaded 200 left alone never gets here and
        // stays 200.
        const long count = std::clamp(std::strtol(text.c_str(), nullptr, 10), 0L, 99L);
        m_proj->SetRomByte(m_consumables + k, static_cast<std::uint8_t>(count));
    }
}

void CStartingItems::SaveRom()
{
    SaveItemEditorData(*m_proj, m_storage, "CStartingItems::SaveRom");
}
