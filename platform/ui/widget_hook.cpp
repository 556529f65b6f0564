/*
 * Routes a widget's Qt events to virtual handlers through an event filter. Bind puts one Filter on
 * the widget and, for a scroll area, on its viewport too; Event then takes paint and mouse input
 * from that surface, and keys, focus, enter and leave from the widget. A handler's result decides
 * whether the event goes on to the widget. Default sends the current event again from inside a
 * handler, with passing_ letting it through the filter. Detach or the widget's destruction ends
 * the link.
 */
#include "platform/ui/widget_hook.h"

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/dialog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace Gui {

// The event filter on the widget (and its viewport); it belongs to the widget.
class WidgetHook::Filter : public QObject {
public:
    // Attach finds an existing hook by looking for a child object with this name.
    static constexpr const char* kName = "tvWidgetHook";
    Filter(WidgetHook* hook, QWidget* widget) : QObject(widget), hook_(hook) { setObjectName(QLatin1String(kName)); }
    // Null once the hook has detached; the filter then lets events through.
    WidgetHook* hook_;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return hook_ ? hook_->Event(watched, event) : false; }
};

WidgetHook::~WidgetHook()
{
    Detach();
}

void WidgetHook::Bind(Dialog& dialog, int id, QWidget* widget)
{
    dialog_ = &dialog;
    id_ = id;
    widget_ = widget;
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // A scroll area paints and takes the mouse on its viewport. Otherwise surface and widget are
    // the same, which later code tests to tell the two cases apart.
    surface_ = area ? area->viewport() : widget;
    filter_ = new Filter(this, widget);
    widget->installEventFilter(filter_);
    if (surface_ != widget_)
        surface_->installEventFilter(filter_);
    // Without tracking, Qt reports moves only while a button is down.
    widget->setMouseTracking(true);
    surface_->setMouseTracking(true);
    // The filter is the connection's context, so deleting it in Detach also cuts this lambda off
    // from a hook that may be gone. Here the dying widget deletes the filter, its child, so the
    // pointer is only dropped.
    QObject::connect(widget, &QObject::destroyed, filter_, [this] {
        OnDestroy();
        filter_ = nullptr;
        widget_ = nullptr;
    });
}

bool WidgetHook::Attach(Dialog& dialog, int id)
{
    return Attach(dialog, id, dialog.Item(id));
}

bool WidgetHook::Attach(Dialog& dialog, int id, QWidget* w)
{
    // Only direct children are searched, so a hook on a combo box's edit field does not block one
    // on the combo box.
    if (!w || widget_ || w->findChild<QObject*>(QLatin1String(Filter::kName), Qt::FindDirectChildrenOnly))
        return false;
    // Bound first, so that OnAttach can already use the styles and rectangles.
    Bind(dialog, id, w);
    OnAttach();
    FrameChanged();
    return true;
}

QWidget* WidgetHook::Create(Dialog& dialog, const ControlTemplate& control, const QRect& pixels)
{
    if (widget_)
        return nullptr;
    QWidget* w = dialog.AddControl(control, pixels);
    if (!w)
        return nullptr;
    Bind(dialog, control.id, w);
    OnAttach();
    OnCreate();
    FrameChanged();
    return w;
}

// Can be called repeatedly; without a filter it only clears the pointers. OnDestroy is not run, as
// the widget lives on.
void WidgetHook::Detach()
{
    if (filter_) {
        filter_->hook_ = nullptr;
        if (widget_)
            widget_->removeEventFilter(filter_);
        if (surface_)
            surface_->removeEventFilter(filter_);
        delete filter_;
        filter_ = nullptr;
    }
    widget_ = nullptr;
    surface_ = nullptr;
}

std::uint32_t WidgetHook::Style() const
{
    return widget_ ? Control(*dialog_, id_, widget_).Style() : 0;
}

std::uint32_t WidgetHook::ExStyle() const
{
    return widget_ ? Control(*dialog_, id_, widget_).ExStyle() : 0;
}

void WidgetHook::ModifyStyle(std::uint32_t remove, std::uint32_t add)
{
    if (widget_)
        Control(*dialog_, id_, widget_).ModifyStyle(remove, add);
}

void WidgetHook::ModifyStyleEx(std::uint32_t remove, std::uint32_t add)
{
    if (widget_)
        Control(*dialog_, id_, widget_).ModifyStyleEx(remove, add);
}

void WidgetHook::FrameChanged()
{
    if (!widget_)
        return;
    OnClientRectChanged(ClientRect());
    widget_->update();
    if (surface_ && surface_ != widget_)
        surface_->update();
}

QWidget* WidgetHook::Surface() const
{
    return surface_ ? surface_.data() : widget_.data();
}

QRect WidgetHook::WindowRect() const
{
    const QWidget* s = Surface();
    return s ? s->rect() : QRect();
}

QRect WidgetHook::ClientRect() const
{
    if (!widget_)
        return {};
    // A viewport already lies inside the frame, so OnNcCalcSize is not asked.
    if (surface_ != widget_)
        return surface_->rect();
    return OnNcCalcSize(widget_->rect());
}

QRect WidgetHook::OnNcCalcSize(const QRect& window) const
{
    // With a frame of 2 pixels, a widget of 100 by 20 gets a client rectangle of 96 by 16 at (2,
    // 2).
    const int f = Control::FrameWidth(Style(), ExStyle());
    return window.adjusted(f, f, -f, -f);
}

bool WidgetHook::IsWindowVisible() const
{
    return widget_ && widget_->isVisible();
}

bool WidgetHook::IsWindowEnabled() const
{
    return widget_ && widget_->isEnabled();
}

bool WidgetHook::HasFocus() const
{
    return widget_ && widget_->hasFocus();
}

void WidgetHook::Invalidate()
{
    if (QWidget* s = Surface())
        s->update();
    if (widget_ && widget_ != surface_)
        widget_->update();
}

void WidgetHook::UpdateNow()
{
    // Unlike update(), repaint() paints before it returns.
    if (QWidget* s = Surface())
        s->repaint();
}

void WidgetHook::Default()
{
    // Does nothing outside a handler, and nothing on a second call for the same event.
    if (current_.empty() || current_.back().defaulted)
        return;
    Current& c = current_.back();
    c.defaulted = true;
    // Copied out because events nested in the send below push onto current_, which can move its
    // entries and leave c dangling.
    QObject* target = c.target;
    QEvent* event = c.event;
    // Event lets anything listed here through, so the resent event reaches the widget instead of
    // the handler again.
    passing_.push_back(event);
    QCoreApplication::sendEvent(target, event);
    passing_.erase(std::find(passing_.begin(), passing_.end(), event));
}

bool WidgetHook::PaintEvent(QEvent* event)
{
    (void)event;
    bool painted = false;
    {
        QWidget* s = Surface();
        // The inner block ends this painter before Default runs: the widget opens its own, and a
        // widget can have only one active painter.
        QPainter painter(s);
        painter.setFont(widget_->font());
        Canvas canvas(painter);
        if (s == widget_)
            OnNcPaint(canvas, s->rect());
        painted = OnPaint(canvas, ClientRect());
    }
    if (!painted)
        Default();
    // The widget's own painting, if wanted, has already run through Default, so the event is
    // finished either way.
    return true;
}

bool WidgetHook::Event(QObject* watched, QEvent* event)
{
    if (!widget_ || std::find(passing_.begin(), passing_.end(), event) != passing_.end())
        return false;
    const bool onSurface = watched == Surface();
    const bool onWidget = watched == widget_;
    if (!onSurface && !onWidget)
        return false;
    // The filter dies both on Detach and with the widget, so this one pointer covers either
    // happening inside a handler.
    const QPointer<QObject> alive(filter_);
    // A stack, because a handler can cause further events on the same widget before it returns;
    // Default acts on the top entry.
    current_.push_back({watched, event, false});
    bool handled = false;
    const QEvent::Type type = event->type();
    if (onSurface) {
        switch (type) {
        case QEvent::Paint: handled = widget_->isVisible() ? PaintEvent(event) : false; break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            handled = OnMouseDown(m->button(), m->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            handled = OnMouseUp(m->button(), m->position().toPoint());
            break;
        }
        case QEvent::MouseMove: handled = OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
        case QEvent::Wheel: handled = OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y()); break;
        default: break;
        }
    }
    // For a plain widget both blocks apply, but they handle different event types, so at most one
    // handles the event.
    if (onWidget) {
        switch (type) {
        case QEvent::Enter: handled = OnMouseEnter(); break;
        case QEvent::Leave: handled = OnMouseLeave(); break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A key consumed by the pre-translation never reaches OnKeyDown.
            handled = PreTranslateKeyDown(k->key(), k->modifiers()) || OnKeyDown(k->key(), k->modifiers());
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            handled = OnKeyUp(k->key(), k->modifiers());
            break;
        }
        case QEvent::FocusIn: handled = OnSetFocus(nullptr); break;
        case QEvent::FocusOut: handled = OnKillFocus(QApplication::focusWidget()); break;
        // No result is taken, so the widget also processes the change.
        case QEvent::EnabledChange: OnEnable(widget_->isEnabled()); break;
        case QEvent::Resize:
        case QEvent::FontChange:
            if (surface_ == widget_)
                OnClientRectChanged(ClientRect());
            break;
        default: break;
        }
    }
    const bool defaulted = current_.back().defaulted;
    current_.pop_back();
    if (!alive)
        return true; // the widget went away inside the handler
    // After Default the widget has had the event, and returning false would run its handling
    // twice. Accepting keeps key and mouse events from going on to the parent.
    if (handled || defaulted) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace Gui
