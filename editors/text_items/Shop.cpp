/*
 * Runs a dialog that edits one shop at a time directly in the project's ROM buffer. Opening it
 * reads offsets from the values file, loads and checks the data, builds the shop area over the ROM
 * and fills the lists. From then on the ROM is the state and the controls are a view of it:
 * ShowShop fills them and StoreValues writes them back. A change of kind or shop must therefore
 * store before it moves m_kind or m_shop, and a change to a block is followed by a fresh ShowShop
 * and UpdateKab.
 */
#include "editors/text_items/Shop.h"

#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "editors/text_items/ItemEditorChecks.h"
#include "labels/EntriesLoader.h"
#include "labels/NewLabel.h"
#include "labels/editor_label_functions.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/static.h"
#include "project/VarnholdProject.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include <cstdio>
#include <stdexcept>

using namespace TextItems;

namespace {

constexpr int kItemIds[kShopRows] = {IDC_ITEM1, IDC_ITEM2, IDC_ITEM3, IDC_ITEM4, IDC_ITEM5};
constexpr int kButtonIds[kShopRows] = {IDC_REMOVE1, IDC_REMOVE2, IDC_REMOVE3, IDC_REMOVE4, IDC_REMOVE5};
constexpr int kPriceIds[kShopRows] = {IDC_PRICE1, IDC_PRICE2, IDC_PRICE3, IDC_PRICE4, IDC_PRICE5};

// Text past 255 characters is cut off by snprintf. The arguments go through C varargs, so a
// std::string has to be passed as c_str().
std::string Format(const char* format, auto... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace

CShop::CShop(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_SHOP, parent, resources)
{
    On(IDC_SHOPTYPE, LBN_SELCHANGE, [this] { OnSelchangeKind(); });
    On(IDC_SHOP, LBN_SELCHANGE, [this] { OnSelchangeShop(); });
    for (int r = 0; r < kShopRows; ++r) {
        On(kItemIds[r], CBN_SELCHANGE, [this, r] { OnSelchangeRow(r); });
        On(kButtonIds[r], BN_CLICKED, [this, r] { OnRowButton(r); });
    }
    // ShowShop disables the button as its last step, after filling the field, so it ends disabled
    // even if the fill raises EN_UPDATE.
    On(IDC_POINTER, EN_UPDATE, [this] { Get<Gui::Button>(IDC_CHANGEPTR).Enable(true); });
    On(IDC_CHANGEPTR, BN_CLICKED, [this] { OnChangePointer(); });
    On(IDC_NEWSLOT, BN_CLICKED, [this] { OnNewSlot(); });
    On(IDC_DELETESLOT, BN_CLICKED, [this] { OnDeleteSlot(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
}

CShop::~CShop() = default;

// Exceptions thrown here end in OnInitDialog, which aborts the dialog. The item price table is
// checked there too, because its length depends on the treasure list.
void CShop::LoadRom()
{
    const std::string& values = m_proj->ValuesPath;
    m_layout.shopOffset = Ini::ReadHex(values, "SHOP_OFFSET");
    m_layout.shopStart = Ini::ReadHex(values, "SHOP_START");
    m_layout.shopEnd = Ini::ReadHex(values, "SHOP_END");
    m_layout.ptrAdd = Ini::ReadHex(values, "SHOP_PTRADD");
    m_layout.maxDataLength = Ini::ReadHex(values, "SHOP_MAXDATALENGTH");
    m_goldOffset = Ini::ReadHex(values, "STARTINGGOLD_OFFSET");
    m_priceOffset = Ini::ReadHex(values, "ITEMPRICE_OFFSET");
    m_storage = {};
    if (m_proj->ProjectTypeId == ProjectType::Asm)
        m_storage.includes = {{"bank_00.dat", Ini::ReadHex(values, "BANK00_OFFSET")},
                              {"bank_0A.dat", Ini::ReadHex(values, "BANK0A_OFFSET")},
                              {"bin/0E_8300_shopdata.bin", Ini::ReadHex(values, "BINSHOPDATA_OFFSET")},
                              {"bin/0D_BB8E_pricedata.bin", Ini::ReadHex(values, "BINPRICEDATA_OFFSET")}};
    LoadItemEditorData(*m_proj, m_storage, "CShop::LoadRom");
    const auto size = static_cast<long long>(m_proj->ROM.size());
    CheckEditorRange("SHOP_OFFSET", m_layout.shopOffset, 2LL * kShopCount, size);
    // This order lets the area count its pointer entries from the gap before SHOP_START. Equal
    // values pass.
    if (m_layout.shopEnd < m_layout.shopStart || m_layout.shopStart < m_layout.shopOffset)
        ErrorLines::Throw<std::runtime_error>(
            "CShop::LoadRom", Format("The shop area SHOP_START %llX to SHOP_END %llX is not in order after "
                                     "SHOP_OFFSET %llX.",
                                     m_layout.shopStart, m_layout.shopEnd, m_layout.shopOffset));
    CheckEditorRange("SHOP_START", m_layout.shopStart, m_layout.shopEnd - m_layout.shopStart, size);
    CheckEditorRange("STARTINGGOLD_OFFSET", m_goldOffset, 3, size);
    m_area = std::make_unique<ShopArea>(m_proj->ROM, m_layout);
}

bool CShop::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    try {
        if (!m_proj)
            throw std::runtime_error("No project was specified for this editor");
        if (!m_loader)
            throw std::runtime_error("No entry loader was specified for this editor");
        LoadRom();
        auto kinds = Get<Gui::ListBox>(IDC_SHOPTYPE);
        kinds.ResetContent();
        for (int k = 0; k < kShopKinds; ++k)
            kinds.InsertString(k, ShopKindName(k));
        const auto treasure = m_loader->LoadTreasureItemEntries(*m_proj, false);
        CheckEditorRange("ITEMPRICE_OFFSET", m_priceOffset, 2LL * static_cast<long long>(treasure.size()),
                         static_cast<long long>(m_proj->ROM.size()));
        // Each entry keeps its value as item data. OnSelchangeRow reads that value, while ShowShop
        // and StoreValues use list positions, so the code relies on the entry with value v
        // standing at position v.
        for (int id : kItemIds) {
            auto combo = Get<Gui::ComboBox>(id);
            combo.ResetContent();
            for (const auto& entry : treasure)
                combo.SetItemData(combo.AddString(entry.name), entry.value);
        }
        std::vector<std::string> labels;
        for (const auto& label : Editorlabels::LoadShopLabels(*m_proj))
            labels.push_back(label.name);
        m_area->SetLabels(std::move(labels));
        m_title.text = "Shops";
        m_title.startColour = 0;
        m_title.endColour = 0x20C020;
        m_title.Init(Window());
        // With no kind on show, OnSelchangeKind skips StoreValues. The controls are not filled
        // yet, and storing them would overwrite the starting money.
        m_kind = -1;
        kinds.SetCurSel(0);
        OnSelchangeKind();
        UpdateKab();
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CShop::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

// Stores the shop on show while m_kind and m_shop still name it, then refills the shop list and
// shows the kind's first shop. Labels are numbered across kinds: shop 3 of kind 2 is label 23.
void CShop::OnSelchangeKind()
{
    if (m_kind != -1)
        StoreValues();
    const int sel = Get<Gui::ListBox>(IDC_SHOPTYPE).GetCurSel();
    if (sel < 0)
        return;
    m_kind = sel;
    auto shops = Get<Gui::ListBox>(IDC_SHOP);
    {
        Ui::RedrawGuard guard(shops.Widget());
        shops.ResetContent();
        for (int s = 0; s < kShopsPerKind; ++s)
            shops.InsertString(s, m_area->Label(m_kind * kShopsPerKind + s));
    }
    m_shop = 0;
    shops.SetCurSel(0);
    ShowShop();
}

void CShop::OnSelchangeShop()
{
    if (m_shop != -1)
        StoreValues();
    const int sel = Get<Gui::ListBox>(IDC_SHOP).GetCurSel();
    if (sel < 0)
        return;
    m_shop = sel;
    ShowShop();
}

// A hidden row has the value -1 and would give an offset two bytes before the table, so callers
// need a row that holds an item.
long long CShop::ItemPriceOffset(int row) const
{
    return m_priceOffset + 2LL * m_rowValue[row];
}

std::string CShop::PriceText(long long offset) const
{
    if (offset < 0 || offset + 2 > static_cast<long long>(m_proj->ROM.size()))
        return {};
    return Format("%d", m_proj->GetRomWord(offset));
}

// Refills the controls from the ROM, so anything not stored beforehand is lost. It also resets
// m_count, m_rowValue and m_priceShown, by which StoreValues knows what the rows stand for.
void CShop::ShowShop()
{
    if (m_kind < 0 || m_shop < 0)
        return;
    const ShopData data = m_area->Read(m_kind, m_shop);
    m_entry = data.entry;
    Get<Gui::Edit>(IDC_POINTER).SetText(data.address >= 0 ? Format("%llX", data.address) : std::string());
    const bool price = IsPriceKind(m_kind);
    Get<Gui::Static>(IDC_PRICETEXT).ShowWindow(price ? SW_SHOW : SW_HIDE);
    Get<Gui::Edit>(IDC_PRICE).ShowWindow(price ? SW_SHOW : SW_HIDE);
    Get<Gui::Static>(IDC_SHOP_STATIC_ITEMHEAD).ShowWindow(price ? SW_HIDE : SW_SHOW);
    Get<Gui::Static>(IDC_SHOP_STATIC_PRICEHEAD).ShowWindow(price ? SW_HIDE : SW_SHOW);
    if (!data.inImage)
        TV_WARNING("CShop::ShowShop", data.address < 0
                                          ? Format("The pointer of shop %d at %llX lies outside the ROM image.",
                                                   m_kind * kShopsPerKind + m_shop, data.entry)
                                          : Format("The data of shop %d at %llX lies outside the ROM image.",
                                                   m_kind * kShopsPerKind + m_shop, data.address));
    if (price) {
        m_count = -1;
        Get<Gui::Edit>(IDC_PRICE).SetText(data.inImage ? Format("%d", data.value) : std::string());
    } else {
        // A list longer than the rows shows only its first items; the rest stays in the ROM,
        // untouched by StoreValues.
        m_count = data.inImage ? std::min(static_cast<int>(data.items.size()), kShopRows) : 0;
    }
    for (int r = 0; r < kShopRows; ++r) {
        auto combo = Get<Gui::ComboBox>(kItemIds[r]);
        auto button = Get<Gui::Button>(kButtonIds[r]);
        auto field = Get<Gui::Edit>(kPriceIds[r]);
        if (!price && r < m_count) {
            // Item bytes count from 1 because 0 ends a list: byte 5 is the treasure entry at
            // position 4.
            m_rowValue[r] = data.items[r] - 1;
            // a byte past the treasure list shows no selection, and stays unless an item is picked
            combo.SetCurSel(m_rowValue[r] < combo.GetCount() ? m_rowValue[r] : -1);
            button.SetText("Remove Item");
            m_priceShown[r] = PriceText(ItemPriceOffset(r));
            field.SetText(m_priceShown[r]);
            combo.ShowWindow(SW_SHOW);
            button.ShowWindow(SW_SHOW);
            field.ShowWindow(SW_SHOW);
        } else {
            m_rowValue[r] = -1;
            m_priceShown[r].clear();
            combo.ShowWindow(SW_HIDE);
            field.ShowWindow(SW_HIDE);
            // The first free row offers the new item. With all rows in use no row equals m_count,
            // so there is no Add button.
            const bool add = !price && data.inImage && r == m_count;
            button.SetText("Add Item");
            button.ShowWindow(add ? SW_SHOW : SW_HIDE);
        }
    }
    // Three bytes, lowest first: 90 01 00 in hex gives 0x90 + 0x100 = 400.
    const long long gold = m_proj->GetRomByte(m_goldOffset) | (m_proj->GetRomByte(m_goldOffset + 1) << 8) |
                           (m_proj->GetRomByte(m_goldOffset + 2) << 16);
    Get<Gui::Edit>(IDC_STARTINGGOLD).SetText(Format("%lld", gold));
    Get<Gui::Button>(IDC_CHANGEPTR).Enable(false);
}

void CShop::UpdateKab()
{
    m_kab = m_area->Kab();
    Get<Gui::Static>(IDC_KAB).SetText(Format("%d", m_kab));
}

// Writes the price of the item in m_rowValue, not of the one now selected in the combo box. The
// text is read as digits and capped: 70000 is stored as 65535, and m_priceShown then takes the
// stored figure.
void CShop::StorePrice(int row)
{
    if (m_rowValue[row] < 0)
        return;
    const std::string text = Get<Gui::Edit>(kPriceIds[row]).GetText();
    const long long at = ItemPriceOffset(row);
    // only a price the user changed: a second row of the same item must not write its old price back
    if (text == m_priceShown[row] || at < 0 || at + 2 > static_cast<long long>(m_proj->ROM.size()))
        return;
    m_proj->SetRomWord(at, static_cast<std::uint16_t>(DecDigitsValue(text, 0xFFFF)));
    m_priceShown[row] = PriceText(at);
}

// Writes the controls back to the shop named by m_kind and m_shop. The block is read again for its
// address, but the row count is that of the last ShowShop, so a change to the block needs a
// ShowShop before the next store. The starting money is written even when the shop's data lies
// outside the image.
void CShop::StoreValues()
{
    if (m_kind < 0 || m_shop < 0 || !m_area)
        return;
    const ShopData data = m_area->Read(m_kind, m_shop);
    if (data.inImage) {
        if (IsPriceKind(m_kind)) {
            m_proj->SetRomWord(data.address,
                               static_cast<std::uint16_t>(DecDigitsValue(Get<Gui::Edit>(IDC_PRICE).GetText(), 0xFFFF)));
        } else {
            for (int r = 0; r < m_count; ++r) {
                StorePrice(r);
                const int sel = Get<Gui::ComboBox>(kItemIds[r]).GetCurSel();
                // Position 0 is stored as 1, since a 0 byte would end the list there.
                if (sel >= 0)
                    m_proj->SetRomByte(data.address + r, static_cast<std::uint8_t>(sel + 1));
            }
        }
    }
    // 16777215 is 0xFFFFFF, the most that three bytes hold.
    const long long gold = DecDigitsValue(Get<Gui::Edit>(IDC_STARTINGGOLD).GetText(), 16777215);
    for (int i = 0; i < 3; ++i)
        m_proj->SetRomByte(m_goldOffset + i, static_cast<std::uint8_t>((gold >> (8 * i)) & 0xFF));
}

// The price field still belongs to the old item, so its edit is stored before m_rowValue moves to
// the new one. The item byte itself is written later, by StoreValues.
void CShop::OnSelchangeRow(int row)
{
    auto combo = Get<Gui::ComboBox>(kItemIds[row]);
    StorePrice(row);
    const int sel = combo.GetCurSel();
    if (sel < 0)
        return;
    m_rowValue[row] = combo.GetItemData(sel);
    m_priceShown[row] = PriceText(ItemPriceOffset(row));
    Get<Gui::Edit>(kPriceIds[row]).SetText(m_priceShown[row]);
}

void CShop::Report(const ShopOutcome& outcome)
{
    if (outcome.status == ShopStatus::Refused)
        Gui::Prompts::MessageBox(outcome.message, outcome.plain ? MB_OK : MB_OK | MB_ICONERROR, {}, Window());
}

bool CShop::Ask(const char* question)
{
    return Gui::Prompts::MessageBox(question, MB_YESNO | MB_ICONQUESTION, {}, Window()) == IDYES;
}

// One button does two jobs: in row m_count it adds, in a row above that it removes. Pending edits
// go to the ROM first, because the area works on the ROM and ShowShop then refills the controls.
void CShop::OnRowButton(int row)
{
    if (m_kind < 0 || IsPriceKind(m_kind))
        return;
    StoreValues();
    if (row == m_count)
        Report(m_area->AddItem(m_kind, m_shop, m_count, [this] {
            return Ask("This data is not within standard boundaries.\nIncreasing the size of this data may result "
                       "in overwriting something.\nAre you sure you want to continue?");
        }));
    else if (row < m_count)
        Report(m_area->RemoveItem(m_kind, m_shop, row));
    ShowShop();
    UpdateKab();
}

void CShop::OnChangePointer()
{
    if (m_kind < 0)
        return;
    // Stored before the relink, so that the edits land in the block the shop points to now and not
    // in the new one.
    StoreValues();
    // The typed number is a ROM offset, not the 16-bit pointer. It has to be read before ShowShop,
    // which puts the offset from the ROM back into the field.
    const ShopOutcome outcome =
        m_area->ChangePointer(m_kind, m_shop, HexDigitsValue(Get<Gui::Edit>(IDC_POINTER).GetText()));
    Report(outcome);
    ShowShop();
    UpdateKab();
    if (!outcome.Done())
        Get<Gui::Edit>(IDC_POINTER).SetFocus();
}

// On success the shop points to a new, empty block, so the redraw shows no items, or a price of 0
// for a clinic or inn.
void CShop::OnNewSlot()
{
    if (m_kind < 0)
        return;
    Report(m_area->NewSlot(m_kind, m_shop));
    UpdateKab();
    ShowShop();
}

void CShop::OnDeleteSlot()
{
    if (m_kind < 0)
        return;
    // The question is handed over as a callback, so that it is asked only after the area's own
    // checks on the slot have passed.
    Report(m_area->DeleteSlot(m_kind, m_shop, [this] { return Ask("Really delete this slot?"); }));
    UpdateKab();
    ShowShop();
}

void CShop::OnEditLabel()
{
    if (m_kind < 0 || m_shop < 0)
        return;
    const int index = m_kind * kShopsPerKind + m_shop;
    std::string label = Editorlabels::LoadShopLabel(*m_proj, index).name;
    auto list = Get<Gui::ListBox>(IDC_SHOP);
    // the list holds the kind's ten shops: row m_shop is label kind x 10 + shop
    const auto writer = [index](CVarnholdProject& project, int, std::string text) {
        Editorlabels::WriteShopLabel(project, index, text);
    };
    label = EditLabelDialog(*m_proj, -1, label, writer, m_shop, &list, nullptr);
    std::vector<std::string> labels;
    // SetLabels takes the whole list, so it is rebuilt with just this one name replaced.
    for (int i = 0; i < kShopCount; ++i)
        labels.push_back(i == index ? label : m_area->Label(i));
    m_area->SetLabels(std::move(labels));
}

// Hands over the same m_storage that LoadRom filled. The controls are not read here, so their
// values must have been stored already.
void CShop::SaveRom()
{
    SaveItemEditorData(*m_proj, m_storage, "CShop::SaveRom");
}
