/*
 * Reads and sets the check state of a Qt button in Windows BST_ codes. The constructor reports a
 * widget that is no QAbstractButton through WrongKind, and the other two methods rely on the
 * widget being one.
 */
#include "platform/ui/button.h"

#include "platform/ui/win_codes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalBlocker>

namespace Gui {

Button::Button(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QAbstractButton*>(widget_))
        WrongKind("a button");
}

int Button::GetCheck() const
{
    // Asked first because isChecked() is also true for a partially checked box.
    if (auto* c = qobject_cast<QCheckBox*>(widget_); c && c->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    auto* b = qobject_cast<QAbstractButton*>(widget_);
    return b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Button::SetCheck(int state)
{
    auto* b = qobject_cast<QAbstractButton*>(widget_);
    const QSignalBlocker block(b);
    if (auto* c = qobject_cast<QCheckBox*>(widget_)) {
        // Indeterminate on a box without a third state becomes checked.
        c->setCheckState(state == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                         : state != BST_UNCHECKED                      ? Qt::Checked
                                                                       : Qt::Unchecked);
        return;
    }
    if (b->isCheckable())
        b->setChecked(state != BST_UNCHECKED);
}

} // namespace Gui
