/*
 * Replaces a list view's item delegate by one that calls the owner's functions. Install hands both
 * functions to the delegate; Qt then asks it for sizes, which fixes the row height, and for each
 * cell's painting. Remeasure makes the view ask for the sizes again.
 */
#include "platform/ui/owner_drawn_rows.h"

#include "platform/ui/canvas.h"
#include "platform/ui/list_view.h"
#include "platform/ui/win_codes.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace Gui::OwnerDrawnRows {

namespace {

// Qt paints a list view cell by cell; the owner paints rows. Each cell shows its part of the
// whole row, painted under a clip to the cell.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(QTreeWidget* tree, Painter paint, Measure measure)
        : QStyledItemDelegate(tree), tree_(tree), paint_(std::move(paint)), measure_(std::move(measure))
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QHeaderView* header = tree_->header();
        RowDrawInfo row;
        row.item = index.row();
        // The same rectangle for each cell of a row: scrolled 30 pixels right with columns 400
        // wide in total, it starts at -30 and is 400 wide, so the parts join up.
        row.rect = QRect(-header->offset(), option.rect.top(), header->length(), option.rect.height());
        const QTreeWidgetItem* item = tree_->topLevelItem(row.item);
        if (item && item->isSelected())
            row.state |= LVIS_SELECTED;
        if (item && tree_->currentItem() == item)
            row.state |= LVIS_FOCUSED;
        painter->save();
        painter->setClipRect(option.rect);
        Canvas canvas(*painter);
        paint_(canvas, row);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(measure_());
        return s;
    }

    // The view answers this signal by laying out its items anew, so naming one index is enough for
    // the whole list.
    void Changed() { emit sizeHintChanged(tree_->model()->index(0, 0)); }

private:
    QTreeWidget* tree_;
    Painter paint_;
    Measure measure_;
};

} // namespace

void Install(ListView& list, Painter paint, Measure rowHeight)
{
    auto* tree = static_cast<QTreeWidget*>(list.Widget());
    tree->setItemDelegate(new RowDelegate(tree, std::move(paint), std::move(rowHeight)));
}

void Remeasure(ListView& list)
{
    auto* tree = static_cast<QTreeWidget*>(list.Widget());
    // A list without Install has a different delegate, and nothing happens.
    if (auto* d = dynamic_cast<RowDelegate*>(tree->itemDelegate()))
        d->Changed();
}

} // namespace Gui::OwnerDrawnRows
