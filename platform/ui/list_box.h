#pragma once

#include "platform/ui/control.h"
#include "platform/ui/item_data.h"

namespace Gui {

// A list box of texts with item data. Changing its items or selection from code notifies nobody;
// the user's selection sends LBN_SELCHANGE when the box has LBS_NOTIFY.
class ListBox : public Control {
public:
    ListBox(Dialog& dialog, int id, QWidget* widget);

    // Appends, or inserts in order when the box has LBS_SORT; returns the new item's index.
    int AddString(std::string_view text);
    // Inserts at index (-1 appends), never sorted; returns the index, or LB_ERR past the end.
    int InsertString(int index, std::string_view text);
    // Returns the number of items left, or LB_ERR.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    // The selected index, or LB_ERR (-1) when none.
    int GetCurSel() const;
    // Selects index; -1 clears the selection. An index out of range clears it and returns LB_ERR.
    int SetCurSel(int index);
    std::string GetText(int index) const;
    int SetItemData(int index, ItemData data);
    // LB_ERR for an index out of range.
    ItemData GetItemData(int index) const;
    int GetTopIndex() const;
    void SetTopIndex(int index);
    // Whether the item is selected (0 or 1), LB_ERR out of range.
    int GetSel(int index) const;
    // The height of every item, in pixels (a fixed-height list has one for all); items added
    // later get it too. The default is the list font's line.
    int SetItemHeight(int index, int height);
    int GetItemHeight(int index) const;
    // The item's rectangle in the list's client area (above or below it when scrolled away);
    // empty for an index out of range.
    QRect GetItemRect(int index) const;
    // The item nearest a point given in screen coordinates: the one under it, else the one whose
    // row is closest (the last item below the rows); -1 for an empty list.
    int ItemFromScreenPoint(QPoint screenPoint) const;
};

} // namespace Gui
