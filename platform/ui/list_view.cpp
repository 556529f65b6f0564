/*
 * Presents a QTreeWidget as a report list: its top-level items are the rows, and a row's item data
 * sits in column 0 under Qt::UserRole. ListView adds no fields of its own: the extended style and
 * the selection mark are dynamic properties of the widget, and the header hooks live in a child
 * object of its header. Once SetHeaderHooks has installed that object, SetColumnWidth asks it
 * about widths and it sees the header's mouse presses first.
 */
#include "platform/ui/list_view.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/win_codes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QSignalBlocker>
#include <QColor>
#include <QTreeWidget>

namespace Gui {

namespace {

// The cast is unchecked: it relies on the ListView constructor having tested the widget's kind.
QTreeWidget* Tree(QWidget* w)
{
    return static_cast<QTreeWidget*>(w);
}
constexpr const char* kExtended = "tvListExStyle";
constexpr const char* kMark = "tvSelectionMark";

// The hooks of a list view, living with its header; it also watches the header for the press
// that would start dragging a divider.
class HeaderHookHolder : public QObject {
public:
    // Being a child of the header, the holder is deleted with it, and Hooks can find it among the
    // header's direct children.
    HeaderHookHolder(QHeaderView* header, ListView::HeaderHooks hooks)
        : QObject(header), hooks_(std::move(hooks)), header_(header)
    {
        setObjectName(QLatin1String(kName));
    }
    static constexpr const char* kName = "tvHeaderHooks";
    ListView::HeaderHooks hooks_;

    // The column whose divider is under x, as the header picks the one to resize; -1 for none.
    int DividerAt(int x) const
    {
        // Neighbours on screen are neighbours in visual order, which differs from the logical
        // column numbers once columns are moved or hidden; the answer is a logical number.
        const int visual = header_->visualIndexAt(x);
        if (visual == -1)
            return -1;
        const int logical = header_->logicalIndex(visual);
        const int pos = header_->sectionViewportPosition(logical);
        const int grip = header_->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header_);
        // The left edge of a section belongs to the divider of the nearest visible column before
        // it. With a section at 100, 80 wide, and a grip of 4, x = 102 gives that earlier column,
        // 177 gives this one, and 104 to 176 give -1.
        if (x < pos + grip) {
            for (int v = visual - 1; v >= 0; --v)
                if (!header_->isSectionHidden(header_->logicalIndex(v)))
                    return header_->logicalIndex(v);
            return -1;
        }
        return x > pos + header_->sectionSize(logical) - grip ? logical : -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the press, so the header never starts the drag. Without
        // allowTrack, or off a divider, the press goes on as usual.
        if (event->type() == QEvent::MouseButtonPress && hooks_.allowTrack) {
            const int column = DividerAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            if (column >= 0 && !hooks_.allowTrack(column))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHeaderView* header_;
};

// Null until SetHeaderHooks has been called for this widget.
HeaderHookHolder* Hooks(QWidget* w)
{
    // Found by name: the class has no meta-object of its own to cast by.
    return static_cast<HeaderHookHolder*>(
        Tree(w)->header()->findChild<QObject*>(QLatin1String(HeaderHookHolder::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

ListView::ListView(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QTreeWidget*>(widget_))
        WrongKind("a list view");
}

void ListView::SetExtendedStyle(unsigned style)
{
    // Kept whole on the widget, so GetExtendedStyle also returns bits that have no effect on the
    // drawing here; before the first call it returns 0.
    widget_->setProperty(kExtended, style);
    QTreeWidget* t = Tree(widget_);
    // A style sheet rule for the items takes over their whole look: without the selected rule a
    // selected row is drawn in the highlight's text colour on no highlight, that is, blank.
    t->setStyleSheet((style & LVS_EX_GRIDLINES)
                         ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"
                                          "QTreeView::item:selected { background: palette(highlight); "
                                          "color: palette(highlighted-text); }")
                         : QString());
}

unsigned ListView::GetExtendedStyle() const
{
    return widget_->property(kExtended).toUInt();
}

int ListView::GetColumnCount() const
{
    return Tree(widget_)->columnCount();
}

int ListView::InsertColumn(int index, std::string_view heading, int width)
{
    QTreeWidget* t = Tree(widget_);
    const int n = t->columnCount();
    if (index < 0)
        return -1;
    // An index past the end appends: with 3 columns, 9 becomes 3. Only a negative one is refused.
    if (index > n)
        index = n;
    // Moving texts would otherwise emit itemChanged for cells whose content has only changed
    // place. The tree's model is a separate object and still updates the view.
    const QSignalBlocker block(t);
    // Shift texts of later columns one to the right, row by row and in the header.
    t->setColumnCount(n + 1);
    auto shift = [&](QTreeWidgetItem* item) {
        // Runs from the right so that each text is read before it is overwritten. Inserting at 1
        // into A, B, C: column 3 takes C, column 2 takes B, then column 1 is emptied.
        for (int c = n; c > index; --c) {
            item->setText(c, item->text(c - 1));
            item->setData(c, Qt::UserRole, item->data(c - 1, Qt::UserRole));
        }
        item->setText(index, QString());
    };
    shift(t->headerItem());
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        shift(t->topLevelItem(i));
    // Widths move in the same order as the texts, straight on the tree, so the allowWidth hook is
    // not asked.
    for (int c = n; c > index; --c)
        t->setColumnWidth(c, t->columnWidth(c - 1));
    t->headerItem()->setText(index, ToQt(heading));
    t->setColumnWidth(index, width);
    return index;
}

bool ListView::DeleteColumn(int index)
{
    QTreeWidget* t = Tree(widget_);
    const int n = t->columnCount();
    if (index < 0 || index >= n)
        return false;
    const QSignalBlocker block(t);
    auto shift = [&](QTreeWidgetItem* item) {
        // Runs from the left, the reverse of InsertColumn: deleting 1 from A, B, C puts C into
        // column 1, and the leftover last column is cut off below.
        for (int c = index; c + 1 < n; ++c)
            item->setText(c, item->text(c + 1));
    };
    shift(t->headerItem());
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        shift(t->topLevelItem(i));
    for (int c = index; c + 1 < n; ++c)
        t->setColumnWidth(c, t->columnWidth(c + 1));
    // Must come last: the loops above still read the texts and the width of the last column.
    t->setColumnCount(n - 1);
    return true;
}

bool ListView::SetColumnWidth(int column, int width)
{
    QTreeWidget* t = Tree(widget_);
    if (column < 0 || column >= t->columnCount())
        return false;
    // The hook is asked before anything is measured, for automatic widths too. No holder or an
    // empty function means no objection.
    if (HeaderHookHolder* h = Hooks(widget_); h && h->hooks_.allowWidth && !h->hooks_.allowWidth(column))
        return false;
    // With a widest text of 50 pixels and a heading of 70, LVSCW_AUTOSIZE gives 62 and
    // LVSCW_AUTOSIZE_USEHEADER gives 82. An empty list without the heading gives 12.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const QFontMetrics fm(t->font());
        int w = 0;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            w = std::max(w, fm.horizontalAdvance(t->topLevelItem(i)->text(column)));
        if (width == LVSCW_AUTOSIZE_USEHEADER)
            w = std::max(w, QFontMetrics(t->header()->font()).horizontalAdvance(t->headerItem()->text(column)));
        width = w + 12; // the cell's margins
    }
    t->setColumnWidth(column, width);
    return true;
}

int ListView::GetColumnWidth(int column) const
{
    return Tree(widget_)->columnWidth(column);
}

int ListView::InsertItem(int index, std::string_view text)
{
    QTreeWidget* t = Tree(widget_);
    const int n = t->topLevelItemCount();
    // Unlike in InsertColumn, a negative index appends too.
    if (index < 0 || index > n)
        index = n;
    // The item is filled before it joins the tree, so these settings emit no itemChanged. The tree
    // owns it from the insertion on.
    auto* item = new QTreeWidgetItem();
    item->setText(0, ToQt(text));
    item->setData(0, Qt::UserRole, QVariant(static_cast<qlonglong>(0)));
    t->insertTopLevelItem(index, item);
    return index;
}

bool ListView::SetItemText(int item, int subItem, std::string_view text)
{
    QTreeWidgetItem* i = Tree(widget_)->topLevelItem(item);
    // A row out of range gives a null item; the column has to be checked apart, against the tree's
    // column count.
    if (!i || subItem < 0 || subItem >= GetColumnCount())
        return false;
    i->setText(subItem, ToQt(text));
    return true;
}

std::string ListView::GetItemText(int item, int subItem) const
{
    const QTreeWidgetItem* i = Tree(widget_)->topLevelItem(item);
    return i ? FromQt(i->text(subItem)) : std::string();
}

bool ListView::SetItemData(int item, ItemData data)
{
    QTreeWidgetItem* i = Tree(widget_)->topLevelItem(item);
    if (!i)
        return false;
    i->setData(0, Qt::UserRole, QVariant(static_cast<qlonglong>(data)));
    return true;
}

ItemData ListView::GetItemData(int item) const
{
    const QTreeWidgetItem* i = Tree(widget_)->topLevelItem(item);
    // A missing row gives 0, the same as a row whose data is 0.
    return i ? i->data(0, Qt::UserRole).toLongLong() : 0;
}

bool ListView::SetItemColours(int item, std::uint32_t text, std::uint32_t background)
{
    QTreeWidget* t = Tree(widget_);
    QTreeWidgetItem* i = t->topLevelItem(item);
    if (!i)
        return false;
    // COLORREF holds red in the lowest byte: 0x102030 is red 0x30, green 0x20, blue 0x10.
    auto colour = [](std::uint32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); };
    // Colours belong to single cells in Qt, so the row is coloured across the columns that exist
    // at the time of the call.
    for (int c = 0; c < t->columnCount(); ++c) {
        i->setForeground(c, colour(text));
        i->setBackground(c, colour(background));
    }
    return true;
}

bool ListView::DeleteItem(int item)
{
    QTreeWidget* t = Tree(widget_);
    if (item < 0 || item >= t->topLevelItemCount())
        return false;
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete t->takeTopLevelItem(item);
    return true;
}

void ListView::DeleteAllItems()
{
    Tree(widget_)->clear();
}

int ListView::GetItemCount() const
{
    return Tree(widget_)->topLevelItemCount();
}

void ListView::SetItemState(int item, unsigned state, unsigned mask)
{
    QTreeWidget* t = Tree(widget_);
    QTreeWidgetItem* i = t->topLevelItem(item);
    if (!i)
        return;
    // Bits outside the mask are left as they are.
    if (mask & LVIS_SELECTED)
        i->setSelected((state & LVIS_SELECTED) != 0);
    // Focus can only be given, by making the row current; a cleared LVIS_FOCUSED changes nothing.
    // NoUpdate keeps the selection as it is, which setCurrentItem would otherwise alter.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        t->setCurrentItem(i, 0, QItemSelectionModel::NoUpdate);
}

unsigned ListView::GetItemState(int item, unsigned mask) const
{
    QTreeWidget* t = Tree(widget_);
    const QTreeWidgetItem* i = t->topLevelItem(item);
    if (!i)
        return 0;
    unsigned s = 0;
    if (i->isSelected())
        s |= LVIS_SELECTED;
    if (t->currentItem() == i)
        s |= LVIS_FOCUSED;
    return s & mask;
}

int ListView::GetNextSelectedItem(int start) const
{
    QTreeWidget* t = Tree(widget_);
    // Passing each result back as start walks through the selected rows in order until -1.
    for (int i = start + 1; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

int ListView::GetSelectionMark() const
{
    const QVariant v = widget_->property(kMark);
    // An unset property must not read as 0, which is a valid row.
    return v.isValid() ? v.toInt() : -1;
}

int ListView::SetSelectionMark(int item)
{
    const int old = GetSelectionMark();
    widget_->setProperty(kMark, item);
    return old;
}

void ListView::EnsureVisible(int item)
{
    if (QTreeWidgetItem* i = Tree(widget_)->topLevelItem(item))
        Tree(widget_)->scrollToItem(i);
}

QRect ListView::GetSubItemRect(int item, int subItem) const
{
    QTreeWidget* t = Tree(widget_);
    QTreeWidgetItem* i = t->topLevelItem(item);
    if (!i || subItem < 0 || subItem >= t->columnCount())
        return {};
    // The row's rectangle spans the columns, so it is cut to the column's strip. The strip's great
    // height leaves the row's lower edge alone, while its top at 0 cuts off whatever is scrolled
    // above the viewport.
    return t->visualItemRect(i).intersected(
        QRect(t->header()->sectionViewportPosition(subItem), 0, t->columnWidth(subItem), 1 << 20));
}

std::pair<int, int> ListView::SubItemHitTest(QPoint point) const
{
    QTreeWidget* t = Tree(widget_);
    const QModelIndex index = t->indexAt(point);
    if (!index.isValid())
        return {-1, -1};
    return {index.row(), index.column()};
}

void ListView::SetHeaderHooks(HeaderHooks hooks)
{
    QTreeWidget* t = Tree(widget_);
    QHeaderView* header = t->header();
    // Deleting the old holder also removes its event filter and its connection, so a new set of
    // hooks replaces the former one entirely.
    delete Hooks(widget_);
    auto* holder = new HeaderHookHolder(header, std::move(hooks));
    // The header is a scroll area, so its mouse events arrive at the viewport, not at the header
    // itself.
    header->viewport()->installEventFilter(holder);
    if (holder->hooks_.dividerDoubleClick) {
        // Drops the tree's own connection to this signal, which sizes the column to its contents;
        // otherwise both answers would run.
        QObject::disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), t, nullptr);
        // With the holder as context, the connection ends when the holder is deleted, so the
        // lambda cannot outlive what it captures.
        QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, holder, [holder](int column) {
            if (holder->hooks_.dividerDoubleClick)
                holder->hooks_.dividerDoubleClick(column);
        });
    }
}

} // namespace Gui
