/*
 * Carries out edit-box calls on whichever Qt widget the control wraps: a QLineEdit for one line, a
 * QPlainTextEdit for several. Each method casts to find which one it has. GetSel and IsReadOnly
 * rely on the constructor's check of the kind: when the cast to QLineEdit fails, they use the
 * QPlainTextEdit without a null test.
 */
#include "platform/ui/edit.h"

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace Gui {

namespace {
constexpr int kDefaultLimit = 32767;
}

Edit::Edit(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QLineEdit*>(widget_) && !qobject_cast<QPlainTextEdit*>(widget_))
        WrongKind("an edit box");
}

void Edit::SetLimitText(int n)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        // Cutting a longer text changes it; the blocker keeps Qt's change signals from reaching
        // slots.
        const QSignalBlocker block(e);
        e->setMaxLength(n > 0 ? n : kDefaultLimit);
    }
}

int Edit::GetLimitText() const
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return e->maxLength();
    return kDefaultLimit;
}

void Edit::SetReadOnly(bool on)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setReadOnly(on);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(widget_))
        m->setReadOnly(on);
}

bool Edit::IsReadOnly() const
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return e->isReadOnly();
    return qobject_cast<QPlainTextEdit*>(widget_)->isReadOnly();
}

void Edit::SetSel(int start, int end)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        const int len = static_cast<int>(e->text().size());
        if (start < 0) {
            e->deselect();
            return;
        }
        if (end < 0 || end > len)
            end = len;
        // Qt wants a length here, not an end: with 5 characters, SetSel(2, -1) sets end to 5 and
        // selects 3.
        e->setSelection(start, end - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor c = m->textCursor();
        const int len = static_cast<int>(m->toPlainText().size());
        if (start < 0) {
            c.clearSelection();
        } else {
            c.setPosition(std::min(start, len));
            c.setPosition(end < 0 || end > len ? len : end, QTextCursor::KeepAnchor);
        }
        // textCursor() gave a copy, so the selection changes only once it is set back.
        m->setTextCursor(c);
    }
}

std::pair<int, int> Edit::GetSel() const
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        // Without a selection selectionStart() is -1, so the caret position stands for both ends.
        if (!e->hasSelectedText())
            return {e->cursorPosition(), e->cursorPosition()};
        return {e->selectionStart(), e->selectionEnd()};
    }
    const QTextCursor c = qobject_cast<QPlainTextEdit*>(widget_)->textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

void Edit::ReplaceSel(std::string_view text)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        const QSignalBlocker block(e);
        e->insert(ToQt(text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget_)) {
        const QSignalBlocker block(m);
        m->insertPlainText(ToQt(text));
    }
    // Qt's own signals were blocked above, so the dialog gets each notice once from here, even
    // when the text stays the same.
    dialog_->Notify(id_, EN_UPDATE);
    dialog_->Notify(id_, EN_CHANGE);
}

} // namespace Gui
