#include "platform/ui/dialog_window.h"

#include "platform/ui/dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace Gui {

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void DialogWindow::reject() { owner_.Notify(IDCANCEL, BN_CLICKED); }

void DialogWindow::accept() { owner_.Notify(IDOK, BN_CLICKED); }

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The focused push button, else the default one, else the IDOK command.
            QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
            if (!target || !target->autoDefault()) {
                target = nullptr;
                for (QPushButton* b : findChildren<QPushButton*>())
                    if (b->isDefault() && b->isVisible() && b->isEnabled())
                        target = b;
            }
            if (target && target->isEnabled())
                target->click();
            else if (!target)
                owner_.Notify(IDOK, BN_CLICKED);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            owner_.Notify(IDCANCEL, BN_CLICKED);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    owner_.Notify(IDCANCEL, BN_CLICKED);
}

} // namespace Gui
