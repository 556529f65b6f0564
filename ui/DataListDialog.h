#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/item_data.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A modeless, resizable window with a plain list of texts (where a battle or an enemy is used,
// for instance). The list grows with the window; OK stays in the bottom-right corner.
class CDataListDialog : public Gui::Dialog {
public:
    using Entry = std::pair<std::string, std::uint32_t>; // text and item data

    explicit CDataListDialog(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Replaces the list's items (kept for a window made later).
    void SetItems(const std::vector<Entry>& items);

private:
    void Fill();
    std::vector<Entry> m_items;
};
