/*
 * Handles keys typed into a combo box's edit field, closing the drop-down list itself before the
 * field gets its own handling of the key.
 */
#include "ui/ClearComboInbeddedEdit.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"

#include <QComboBox>

bool CClearComboInbeddedEdit::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods)
{
    (void)mods;
    if (auto* combo = qobject_cast<QComboBox*>(Widget()->parentWidget())) {
        Gui::ComboBox box(*Owner(), Id(), combo);
        if (qtKey == Qt::Key_Escape) {
            box.ShowDropDown(false);
        } else if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
            // The selection is read before the list closes, so closing can't lose it; -1 means no
            // item and nothing is restored.
            const int selection = box.GetCurSel();
            box.ShowDropDown(false);
            if (selection != -1)
                box.SetCurSel(selection);
        }
        combo->update();
    }
    Default();
    return true;
}

bool CClearComboInbeddedEdit::OnKillFocus(QWidget* gaining)
{
    (void)gaining;
    Default();
    Invalidate();
    return true;
}
