#include "platform/ui/user_input.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <stdexcept>

namespace Gui::UserInput {

namespace {

QWidget* Need(Dialog& dialog, int id)
{
    QWidget* w = dialog.Item(id);
    if (!w)
        throw std::logic_error("Dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
                               std::to_string(id) + ".");
    return w;
}

void Key(Dialog& dialog, int key)
{
    QWidget* target = dialog.Window()->focusWidget();
    if (!target)
        target = dialog.Window();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (dialog.Window()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(dialog.Window()->focusWidget() ? dialog.Window()->focusWidget() : dialog.Window(),
                                &release);
    }
}

} // namespace

void Click(Dialog& dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(Need(dialog, id));
    if (!b)
        throw std::logic_error("Control " + std::to_string(id) + " is not a button.");
    if (b->isHidden() || !b->isEnabled())
        return;
    b->click();
}

void Type(Dialog& dialog, int id, std::string_view text)
{
    QWidget* w = Need(dialog, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly() || !e->isEnabled())
            return;
        e->setText(ToQt(text).left(e->maxLength()));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->isReadOnly() || !m->isEnabled())
            return;
        m->setPlainText(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->setText(ToQt(text));
        emit c->lineEdit()->textEdited(c->lineEdit()->text());
    } else {
        throw std::logic_error("Control " + std::to_string(id) + " takes no typing.");
    }
}

void Select(Dialog& dialog, int id, int index)
{
    QWidget* w = Need(dialog, id);
    if (!w->isEnabled())
        return;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        throw std::logic_error("Control " + std::to_string(id) + " has no items to select.");
    }
}

void PressEnter(Dialog& dialog) { Key(dialog, Qt::Key_Return); }

void PressEscape(Dialog& dialog) { Key(dialog, Qt::Key_Escape); }

} // namespace Gui::UserInput
