#pragma once

#include "platform/ui/control.h"
#include "platform/ui/item_data.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

namespace Gui {

// A list view in report style: columns with a header, rows of texts with item data. Its clicks
// notify NM_CLICK, NM_RCLICK and NM_DBLCLK with the row and column (CurrentNotify of the dialog;
// -1 off the rows); a change of the selection, from code or the user, notifies LVN_ITEMCHANGED.
class ListView : public Control {
public:
    ListView(Dialog& dialog, int id, QWidget* widget);

    // LVS_EX_GRIDLINES and LVS_EX_FULLROWSELECT (rows are always selected whole here).
    void SetExtendedStyle(unsigned style);
    unsigned GetExtendedStyle() const;

    // Returns the new column's index, or -1.
    int InsertColumn(int index, std::string_view heading, int width);
    bool DeleteColumn(int index);
    int GetColumnCount() const;
    // Pixels, or LVSCW_AUTOSIZE (the widest text) or LVSCW_AUTOSIZE_USEHEADER (text or heading).
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // Returns the new row's index (index past the end appends), or -1.
    int InsertItem(int index, std::string_view text);
    bool SetItemText(int item, int subItem, std::string_view text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, ItemData data);
    ItemData GetItemData(int item) const;
    // A row drawn in its own colours (COLORREF) instead of the list's.
    bool SetItemColours(int item, std::uint32_t text, std::uint32_t background);
    bool DeleteItem(int item);
    void DeleteAllItems();
    int GetItemCount() const;

    // LVIS_SELECTED and LVIS_FOCUSED of a row.
    void SetItemState(int item, unsigned state, unsigned mask);
    unsigned GetItemState(int item, unsigned mask) const;
    // The first selected row at or after start + 1 (start -1: from the top), or -1.
    int GetNextSelectedItem(int start = -1) const;
    int GetSelectionMark() const;
    int SetSelectionMark(int item);
    void EnsureVisible(int item);

    // Bounds of a cell in the list's client (viewport) coordinates; empty when out of range.
    QRect GetSubItemRect(int item, int subItem) const;
    // The row and column under a point of the client area, -1 each when none.
    std::pair<int, int> SubItemHitTest(QPoint point) const;

    // What a control class decides about the list's columns, in place of the list's own answers.
    struct HeaderHooks {
        // A width set through SetColumnWidth: false refuses it (SetColumnWidth returns false).
        std::function<bool(int column)> allowWidth;
        // The user's drag of a column's divider in the header: false forbids it.
        std::function<bool(int column)> allowTrack;
        // A double click on a column's divider, instead of Qt's sizing of the column.
        std::function<void(int column)> dividerDoubleClick;
    };
    void SetHeaderHooks(HeaderHooks hooks);
};

} // namespace Gui
