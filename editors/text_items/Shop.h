#pragma once
// The shop editor: what the seventy shops sell and for how much, clinic and inn prices, item
// prices and the starting money; grows, relinks, creates and deletes shop blocks through the shop
// area (ShopArea), which refuses any change that would alter another shop.
#include "editors/text_items/ItemEditorStorage.h"
#include "editors/text_items/ShopArea.h"
#include "ui/EditorWithBackground.h"

#include <array>
#include <memory>
#include <string>

class CEntriesLoader;
class QWidget;

class CShop : public CEditorWithBackground {
public:
    explicit CShop(QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);
    ~CShop() override;

    const char* RuntimeClassName() const override { return "CShop"; }
    bool OnInitDialog() override;
    void StoreValues() override;
    void SaveRom() override;
    // ITEMPRICE_OFFSET + 2 x the row's item value.
    virtual long long ItemPriceOffset(int row) const;

    CEntriesLoader* m_loader = nullptr; // borrowed from the launcher

    // The kind and shop on show (-1: none), the free bytes, the pointer entry on show, the item
    // count on show (-1 for a clinic or inn) and the item value of each row (-1: hidden).
    int m_kind = -1;
    int m_shop = -1;
    int m_kab = -1;
    long long m_entry = -1;
    int m_count = -1;
    std::array<int, TextItems::kShopRows> m_rowValue{-1, -1, -1, -1, -1};

protected:
    void OnPaint(Gui::Canvas& canvas) override;

private:
    void LoadRom();
    void OnSelchangeKind();
    void OnSelchangeShop();
    void OnSelchangeRow(int row);
    void OnRowButton(int row);
    void OnChangePointer();
    void OnNewSlot();
    void OnDeleteSlot();
    void OnEditLabel();
    void ShowShop();
    void UpdateKab();
    void StorePrice(int row);
    std::string PriceText(long long offset) const;
    void Report(const TextItems::ShopOutcome& outcome);
    bool Ask(const char* question);

    TextItems::ShopLayout m_layout;
    long long m_goldOffset = 0;
    long long m_priceOffset = 0;
    TextItems::ItemEditorStorage m_storage;
    std::unique_ptr<TextItems::ShopArea> m_area;
    // the price texts as shown, so that only a price the user changed is written
    std::array<std::string, TextItems::kShopRows> m_priceShown;
};
