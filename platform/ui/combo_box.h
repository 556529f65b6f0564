#pragma once

#include "platform/ui/control.h"
#include "platform/ui/item_data.h"

#include <functional>

namespace Gui {

// A combo box of texts with item data. Changing its items or selection from code notifies nobody.
class ComboBox : public Control {
public:
    ComboBox(Dialog& dialog, int id, QWidget* widget);

    // Appends, or inserts in order when the box has CBS_SORT; returns the new item's index.
    int AddString(std::string_view text);
    // Inserts at index (-1 appends), never sorted; returns the index, or CB_ERR past the end.
    int InsertString(int index, std::string_view text);
    // Returns the number of items left, or CB_ERR.
    int DeleteString(int index);
    void ResetContent();
    // The width of the drop-down list in pixels, at least the box's own width.
    void SetDroppedWidth(int width);
    int GetDroppedWidth() const;
    // The height of each item of the drop-down list in pixels (CB_SETITEMHEIGHT of the list).
    void SetItemHeight(int height);
    int GetItemHeight() const;
    int GetCount() const;
    // The selected index, or CB_ERR (-1) when none.
    int GetCurSel() const;
    // Selects index; -1 or an index past the end leaves no selection and returns CB_ERR.
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
    int SetItemData(int index, ItemData data);
    // CB_ERR for an index out of range.
    ItemData GetItemData(int index) const;
    void ShowDropDown(bool show);
    bool GetDroppedState() const;
    // The list opening and closing go to the handler (with CBN_DROPDOWN or CBN_CLOSEUP) instead
    // of the dialog: a control class that handles both notices itself.
    void KeepDropNotices(std::function<void(int code)> handler);
};

} // namespace Gui
