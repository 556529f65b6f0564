/*
 * Gives a QComboBox the message-style interface of a Windows combo box, with a number kept beside
 * each item's text. Methods that add or remove items or set the selection block the box's signals
 * while they work. Adding or deleting a single item also puts the selection back by hand, because
 * Qt moves it by its own rules. New items all pass through InsertString; AddString only picks the
 * place.
 */
#include "platform/ui/combo_box.h"

#include "platform/ui/notifying_combo_box.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"
#include "platform/ui/win_codes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace Gui {

namespace {
// The cast is unchecked and relies on the widget kind tested in the ComboBox constructor.
QComboBox* Box(QWidget* w)
{
    return static_cast<QComboBox*>(w);
}

// The items of a drop-down list at one fixed height.
class FixedHeightItems : public QStyledItemDelegate {
public:
    FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }
    int height_;
};
} // namespace

ComboBox::ComboBox(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QComboBox*>(widget_))
        WrongKind("a combo box");
}

void ComboBox::SetDroppedWidth(int width)
{
    // Qt opens the list at least as wide as its view's minimum width.
    Box(widget_)->view()->setMinimumWidth(std::max(width, 0));
}

int ComboBox::GetDroppedWidth() const
{
    const QComboBox* b = Box(widget_);
    // For a box 100 pixels wide, a set width of 60 reads back as 100 and a set width of 180 as
    // 180.
    return std::max(b->width(), b->view()->minimumWidth());
}

void ComboBox::SetItemHeight(int height)
{
    QComboBox* b = Box(widget_);
    // A later call changes the delegate already installed. A new one gets the box as parent,
    // because Qt views do not take ownership of their delegates.
    if (auto* fixed = dynamic_cast<FixedHeightItems*>(b->itemDelegate()))
        fixed->height_ = std::max(height, 1);
    else
        b->setItemDelegate(new FixedHeightItems(std::max(height, 1), b));
}

int ComboBox::GetItemHeight() const
{
    const QComboBox* b = Box(widget_);
    if (const auto* fixed = dynamic_cast<const FixedHeightItems*>(b->itemDelegate()))
        return fixed->height_;
    // With no height set, the first row's size hint stands for the whole list.
    return b->view()->sizeHintForRow(0);
}

int ComboBox::AddString(std::string_view text)
{
    if (!(Style() & CBS_SORT))
        return InsertString(-1, text);
    const int pos = SortedPosition(GetCount(), std::string(text), [this](int i) { return GetLBText(i); });
    return InsertString(pos, text);
}

int ComboBox::InsertString(int index, std::string_view text)
{
    QComboBox* b = Box(widget_);
    if (index < 0)
        index = b->count();
    if (index > b->count())
        return CB_ERR;
    const QSignalBlocker block(b);
    // Qt selects the first item put into an empty box, so the old index is noted here and set
    // again after the insertion. With 2 selected, inserting at 1 gives 3 and inserting at 3 keeps
    // 2; with none selected, -1 stays -1.
    const int selected = b->currentIndex();
    b->insertItem(index, ToQt(text), QVariant(static_cast<qlonglong>(0)));
    // An inserted item moves the selection with the item it was on, and never selects itself.
    b->setCurrentIndex(selected >= index ? selected + 1 : selected);
    return index;
}

int ComboBox::DeleteString(int index)
{
    QComboBox* b = Box(widget_);
    if (index < 0 || index >= b->count())
        return CB_ERR;
    const QSignalBlocker block(b);
    const int selected = b->currentIndex();
    b->removeItem(index);
    // Deleting the selected item leaves nothing selected. With 3 selected, deleting 1 gives 2, the
    // same item at its new index.
    b->setCurrentIndex(selected == index ? -1 : selected > index ? selected - 1 : selected);
    return b->count();
}

void ComboBox::ResetContent()
{
    const QSignalBlocker block(widget_);
    Box(widget_)->clear();
}

int ComboBox::GetCount() const
{
    return Box(widget_)->count();
}

int ComboBox::GetCurSel() const
{
    return Box(widget_)->currentIndex();
}

int ComboBox::SetCurSel(int index)
{
    QComboBox* b = Box(widget_);
    const QSignalBlocker block(b);
    if (index < 0 || index >= b->count()) {
        b->setCurrentIndex(-1);
        return CB_ERR;
    }
    b->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetLBText(int index) const
{
    return FromQt(Box(widget_)->itemText(index));
}

int ComboBox::SetItemData(int index, ItemData data)
{
    QComboBox* b = Box(widget_);
    if (index < 0 || index >= b->count())
        return CB_ERR;
    b->setItemData(index, QVariant(static_cast<qlonglong>(data)));
    return 0;
}

ItemData ComboBox::GetItemData(int index) const
{
    QComboBox* b = Box(widget_);
    // Item data equal to CB_ERR reads the same as an index out of range.
    if (index < 0 || index >= b->count())
        return CB_ERR;
    return b->itemData(index).toLongLong();
}

void ComboBox::ShowDropDown(bool show)
{
    if (show)
        Box(widget_)->showPopup();
    else
        Box(widget_)->hidePopup();
}

bool ComboBox::GetDroppedState() const
{
    const QAbstractItemView* v = Box(widget_)->view();
    return v && v->isVisible();
}

void ComboBox::KeepDropNotices(std::function<void(int code)> handler)
{
    // A box that is not a NotifyingComboBox has no such callbacks, and the call does nothing. Each
    // callback holds its own copy of handler and replaces the one set before.
    auto* b = dynamic_cast<NotifyingComboBox*>(widget_);
    if (!b)
        return;
    b->onDropDown = [handler] { handler(CBN_DROPDOWN); };
    b->onCloseUp = [handler] { handler(CBN_CLOSEUP); };
}

} // namespace Gui
