#pragma once

#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/item_data.h"

#include <functional>

// A drop-down list laid over one list cell. The owner creates it once over its list
// (CreateOver), fills and places it for each cell (Ui::BeginInplaceCombo does the whole
// sequence), and gets the choice through the commit callback exactly once per use: Enter or the
// focus moving anywhere but the popup commits, Escape cancels. The popup then hides for the next cell.
class CInplaceCombo : public Gui::Dialog {
public:
    // (index, item data): -1 and CB_ERR when nothing is selected. The answer is not used.
    using CommitFunc = std::function<bool(int index, Gui::ItemData data)>;

    explicit CInplaceCombo(QWidget* parent = nullptr);

    // Moves the popup so that its combo box covers the cell (screen coordinates) and shows it.
    void PositionOver(const QRect& cell);
    // The drop-down's width; below 1, the combo box's own width.
    void SetDroppedWidth(int width);
    Gui::ComboBox Combo();

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CommitFunc m_commit;
    bool m_committed = false;
    bool m_cancelled = false;

protected:
    void OnSize(int cx, int cy) override;
    void OnSetFocus(QWidget* lost) override;
    void OnKillFocus(QWidget* gaining) override;

private:
    void OnComboKillFocus();
};
