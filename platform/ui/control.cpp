/*
 * Puts one interface over the different Qt widgets that stand for a dialog's controls, telling
 * their kinds apart by cast on each call. The style words are kept as properties on the widget, so
 * several wrappers may address one control and agree; shown and enabled state is read from the
 * widget itself. Text is converted on the way in and out, and filling an edit sends its change
 * notices through the owning dialog.
 */
#include "platform/ui/control.h"

#include "platform/ui/control_factory.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <stdexcept>

namespace Gui {

namespace {

// Multi-line edits hold "\r\n" line ends, as the program reads and writes them.
QString ToEditLines(std::string_view s)
{
    std::string out;
    // Only a "\r" directly before a "\n" is dropped: "a\r\nb" becomes "a\nb", while a lone "\r"
    // stays.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
            out += s[i];
    return ToQt(out);
}

// The way back from ToEditLines: each "\n" gains a "\r", so "a\nb" is read as "a\r\nb".
std::string FromEditLines(const QString& s)
{
    std::string out;
    for (char c : FromQt(s)) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Qt's frame of a widget that draws its own, after the frame styles.
void ApplyFrame(QWidget* w, std::uint32_t style, std::uint32_t exStyle)
{
    const bool border = (style & WS_BORDER) != 0;
    const bool clientEdge = (exStyle & WS_EX_CLIENTEDGE) != 0;
    const bool staticEdge = (exStyle & WS_EX_STATICEDGE) != 0;
    // A QLineEdit is no QFrame and knows only frame or no frame, so a static edge alone gives it
    // none.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFrame(border || clientEdge);
        return;
    }
    auto* f = qobject_cast<QFrame*>(w);
    // Other frames, such as the etched lines the factory makes, are left alone: their shape is
    // what they show, not an edge around it.
    if (!f || (!qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QLabel*>(w)))
        return;
    // One frame is drawn even when several styles are set: the client edge wins over the static
    // edge, and that over the border.
    if (clientEdge) {
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
    } else if (staticEdge) {
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Sunken);
        f->setLineWidth(1);
    } else if (border) {
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Plain);
        f->setLineWidth(1);
    } else {
        f->setFrameShape(QFrame::NoFrame);
    }
}

} // namespace

Control::Control(Dialog& dialog, int id, QWidget* widget) : dialog_(&dialog), id_(id), widget_(widget)
{
    if (!widget_)
        throw std::logic_error("Dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
                               std::to_string(id) + ".");
}

void Control::WrongKind(const char* kind) const
{
    throw std::logic_error("Control " + std::to_string(id_) + " of dialog " + std::to_string(dialog_->TemplateId()) +
                           " is not " + kind + ".");
}

std::uint32_t Control::Style() const
{
    std::uint32_t s = static_cast<std::uint32_t>(widget_->property(ControlFactory::kStyle).toULongLong());
    // The stored word is not relied on for these two bits, since Enable, ShowWindow and Qt itself
    // change the widget without touching the property.
    s = widget_->isHidden() ? (s & ~WS_VISIBLE) : (s | WS_VISIBLE);
    s = widget_->isEnabled() ? (s & ~WS_DISABLED) : (s | WS_DISABLED);
    return s;
}

std::uint32_t Control::ExStyle() const
{
    return static_cast<std::uint32_t>(widget_->property(ControlFactory::kExStyle).toULongLong());
}

void Control::ModifyStyle(std::uint32_t remove, std::uint32_t add)
{
    const std::uint32_t old = Style();
    const std::uint32_t now = (old & ~remove) | add;
    // The two live bits are left out of the property because Style() works them out anew.
    widget_->setProperty(ControlFactory::kStyle, static_cast<qulonglong>(now & ~(WS_VISIBLE | WS_DISABLED)));
    // The exclusive or picks the bits that really changed, so adding WS_VISIBLE to a shown control
    // does not call setHidden again.
    if ((now ^ old) & WS_VISIBLE)
        widget_->setHidden(!(now & WS_VISIBLE));
    if ((now ^ old) & WS_DISABLED)
        widget_->setEnabled(!(now & WS_DISABLED));
    if ((now ^ old) & WS_BORDER)
        ApplyFrame(widget_, now, ExStyle());
    widget_->update();
}

void Control::ModifyStyleEx(std::uint32_t remove, std::uint32_t add)
{
    const std::uint32_t old = ExStyle();
    const std::uint32_t now = (old & ~remove) | add;
    widget_->setProperty(ControlFactory::kExStyle, static_cast<qulonglong>(now));
    if ((now ^ old) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))
        ApplyFrame(widget_, Style(), now);
    widget_->update();
}

int Control::FrameWidth(std::uint32_t style, std::uint32_t exStyle)
{
    // WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3.
    return ((style & WS_BORDER) ? 1 : 0) + ((exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) +
           ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
}

void Control::Enable(bool on)
{
    widget_->setEnabled(on);
}

bool Control::IsEnabled() const
{
    return widget_->isEnabled();
}

void Control::ShowWindow(int command)
{
    widget_->setHidden(command == 0);
}

bool Control::IsVisible() const
{
    // isVisible() would be false for every control while the dialog is not shown; isHidden() tells
    // the control's own state.
    return !widget_->isHidden();
}

void Control::SetFocus()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

void Control::SetText(std::string_view text)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        {
            // Without the block, textChanged would run the factory's connection and handlers would
            // get both notices twice. Sending them by hand also reports a text equal to the old
            // one, for which Qt emits nothing. The block ends before the notices, so handlers work
            // with a live widget.
            const QSignalBlocker block(e);
            e->setText(ToQt(text));
        }
        dialog_->Notify(id_, EN_UPDATE);
        dialog_->Notify(id_, EN_CHANGE);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget_)) {
        {
            const QSignalBlocker block(m);
            m->setPlainText(ToEditLines(text));
        }
        dialog_->Notify(id_, EN_UPDATE);
        dialog_->Notify(id_, EN_CHANGE);
    } else if (auto* l = qobject_cast<QLabel*>(widget_)) {
        // The marks are removed before storing, so GetText returns the text as shown: "&Name" is
        // read back as "Name".
        l->setText(ControlFactory::StaticText(std::string(text), (Style() & SS_NOPREFIX) != 0));
    } else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        b->setText(ToQt(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(widget_)) {
        g->setTitle(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
        // A combo box without an edit line ignores the text; one with it takes the text without
        // sending a notice.
        if (c->lineEdit()) {
            const QSignalBlocker block(c->lineEdit());
            c->lineEdit()->setText(ToQt(text));
        }
    } else {
        widget_->setWindowTitle(ToQt(text));
    }
}

std::string Control::GetText() const
{
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return FromQt(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(widget_))
        return FromEditLines(m->toPlainText());
    if (auto* l = qobject_cast<QLabel*>(widget_))
        return FromQt(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        return FromQt(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_))
        return FromQt(g->title());
    // For a combo box this is the edit line's text if it has one, else the chosen item's.
    if (auto* c = qobject_cast<QComboBox*>(widget_))
        return FromQt(c->currentText());
    return FromQt(widget_->windowTitle());
}

void Control::SetToolTip(std::string_view text)
{
    widget_->setToolTip(ToQt(text));
}

std::string Control::ToolTip() const
{
    return FromQt(widget_->toolTip());
}

QRect Control::WindowRect() const
{
    return widget_->geometry();
}

void Control::MoveWindow(const QRect& r)
{
    widget_->setGeometry(r);
}

} // namespace Gui
