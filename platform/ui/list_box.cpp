/*
 * Carries out list-box calls on a QListWidget, which also holds all the state: the texts, each
 * item's ItemData under Qt::UserRole, and the row height as a property of the widget. Adding,
 * deleting, clearing and selecting from code block the widget's signals, so slots connected to
 * them do not run for these calls. An index without an item gives LB_ERR or an empty value.
 */
#include "platform/ui/list_box.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"
#include "platform/ui/win_codes.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QSignalBlocker>

namespace Gui {

namespace {
// The unchecked cast rests on the constructor's test of the widget's kind.
QListWidget* List(QWidget* w)
{
    return static_cast<QListWidget*>(w);
}
// The property has no value until SetItemHeight sets one; the readers test for that.
constexpr const char* kItemHeight = "tvItemHeight";
} // namespace

ListBox::ListBox(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QListWidget*>(widget_))
        WrongKind("a list box");
}

int ListBox::AddString(std::string_view text)
{
    if (!(Style() & LBS_SORT))
        return InsertString(-1, text);
    // With "apple" and "Pear" in the list, "Banana" goes to 1, and "pear" to 2, after its equal.
    const int pos = SortedPosition(GetCount(), std::string(text), [this](int i) { return GetText(i); });
    return InsertString(pos, text);
}

int ListBox::InsertString(int index, std::string_view text)
{
    QListWidget* l = List(widget_);
    if (index < 0)
        index = l->count();
    // An index equal to the count is valid and appends; a negative one was turned into it above.
    if (index > l->count())
        return LB_ERR;
    const QSignalBlocker block(l);
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(Qt::UserRole, QVariant(static_cast<qlonglong>(0)));
    // A height set earlier must be given to new items too, or their rows would differ from the
    // rest.
    if (const QVariant h = l->property(kItemHeight); h.isValid())
        item->setSizeHint(QSize(0, h.toInt()));
    l->insertItem(index, item);
    return index;
}

int ListBox::DeleteString(int index)
{
    QListWidget* l = List(widget_);
    if (index < 0 || index >= l->count())
        return LB_ERR;
    const QSignalBlocker block(l);
    // Read before the item goes, because Qt then makes a neighbour current. Deleting the selected
    // item must leave nothing selected.
    const bool wasSelected = GetCurSel() == index;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(index);
    if (wasSelected) {
        l->setCurrentRow(-1);
        l->clearSelection();
    }
    return l->count();
}

void ListBox::ResetContent()
{
    const QSignalBlocker block(widget_);
    List(widget_)->clear();
}

int ListBox::GetCount() const
{
    return List(widget_)->count();
}

int ListBox::GetCurSel() const
{
    const QListWidget* l = List(widget_);
    const QListWidgetItem* current = l->currentItem();
    // The current item may be unselected, so the first selected item is the second choice.
    if (current && current->isSelected())
        return l->currentRow();
    const QList<QListWidgetItem*> selected = l->selectedItems();
    return selected.isEmpty() ? LB_ERR : l->row(selected.front());
}

int ListBox::SetCurSel(int index)
{
    QListWidget* l = List(widget_);
    const QSignalBlocker block(l);
    // Passing -1 to clear the selection also returns LB_ERR, though the call did its work.
    if (index < 0 || index >= l->count()) {
        l->setCurrentRow(-1);
        l->clearSelection();
        return LB_ERR;
    }
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    l->scrollToItem(l->item(index));
    return index;
}

std::string ListBox::GetText(int index) const
{
    const QListWidgetItem* item = List(widget_)->item(index);
    return item ? FromQt(item->text()) : std::string();
}

int ListBox::SetItemData(int index, ItemData data)
{
    QListWidgetItem* item = List(widget_)->item(index);
    if (!item)
        return LB_ERR;
    item->setData(Qt::UserRole, QVariant(static_cast<qlonglong>(data)));
    return 0;
}

ItemData ListBox::GetItemData(int index) const
{
    const QListWidgetItem* item = List(widget_)->item(index);
    // Stored data equal to LB_ERR cannot be told from a missing item.
    return item ? item->data(Qt::UserRole).toLongLong() : LB_ERR;
}

int ListBox::GetTopIndex() const
{
    const QListWidget* l = List(widget_);
    // The point is in viewport coordinates, so this is the topmost visible row; an empty list
    // gives 0.
    const QListWidgetItem* top = l->itemAt(0, 0);
    return top ? l->row(top) : 0;
}

void ListBox::SetTopIndex(int index)
{
    QListWidget* l = List(widget_);
    if (QListWidgetItem* item = l->item(index))
        l->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int ListBox::GetSel(int index) const
{
    const QListWidgetItem* item = List(widget_)->item(index);
    return item ? (item->isSelected() ? 1 : 0) : LB_ERR;
}

int ListBox::SetItemHeight(int index, int height)
{
    (void)index; // one height for every item of a fixed-height list
    if (height <= 0 || height > 255)
        return LB_ERR;
    QListWidget* l = List(widget_);
    // Kept for items added later; the loop below sets those already there.
    l->setProperty(kItemHeight, height);
    l->setUniformItemSizes(true);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setSizeHint(QSize(0, height));
    l->doItemsLayout();
    return 0;
}

int ListBox::GetItemHeight(int index) const
{
    (void)index;
    const QListWidget* l = List(widget_);
    if (const QVariant h = l->property(kItemHeight); h.isValid())
        return h.toInt();
    return QFontMetrics(l->font()).height();
}

QRect ListBox::GetItemRect(int index) const
{
    const QListWidget* l = List(widget_);
    const QListWidgetItem* item = l->item(index);
    if (!item)
        return {};
    const QRect r = l->visualItemRect(item);
    // Runs across the whole viewport, not just the item's own width. The top is negative for a row
    // scrolled out above.
    return QRect(0, r.top(), l->viewport()->width(), GetItemHeight(index));
}

int ListBox::ItemFromScreenPoint(QPoint screenPoint) const
{
    const QListWidget* l = List(widget_);
    const QPoint p = l->viewport()->mapFromGlobal(screenPoint);
    if (const QListWidgetItem* item = l->itemAt(p))
        return l->row(item);
    // Off the items, the nearest row by height wins: with rows at 0 to 19 and 20 to 39, y = 50 is
    // 31 and 11 px away and gives row 1. A tie keeps the earlier row, and an empty list gives -1.
    int best = -1, distance = 0;
    for (int i = 0; i < l->count(); ++i) {
        const QRect r = l->visualItemRect(l->item(i));
        const int d = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
        if (best < 0 || d < distance)
            best = i, distance = d;
    }
    return best;
}

} // namespace Gui
