#pragma once

#include "platform/ui/dialog_template.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

class QEvent;

namespace Gui {

class Canvas;
class Dialog;

// A class of the program attached to one control's widget. It sees the widget's paint, mouse,
// key, focus, enable and enter/leave events first and decides whether the widget's own handling
// (the control's default processing) runs before it (Default() inside the handler), after it
// (the handler returns false) or not at all (the handler returns true without calling Default()).
//
// Points are in client coordinates: the widget's own pixels, or its viewport's for a list or list
// view. The client rectangle is the widget less the pixels of its frame styles (Qt has no area
// outside the client for a child widget): an owner-drawn control paints its frame there itself.
//
// The object belongs to its dialog class and usually outlives the window; the window may also
// outlive the object: either end detaches the two.
class WidgetHook {
public:
    WidgetHook() = default;
    virtual ~WidgetHook();
    WidgetHook(const WidgetHook&) = delete;
    WidgetHook& operator=(const WidgetHook&) = delete;

    // Attaches to the dialog's control with the id (its window must exist) and runs OnAttach.
    // False when there is no such control, the object is attached already or another class is
    // attached to the control.
    bool Attach(Dialog& dialog, int id);
    // Attaches to a window inside a control of the dialog (a combo box's edit field), which
    // reports as the control with the id.
    bool Attach(Dialog& dialog, int id, QWidget* widget);
    // Adds the control to the dialog's window (Dialog::AddControl), attaches to it and runs
    // OnAttach, then OnCreate. Returns the widget, or nullptr without a window.
    QWidget* Create(Dialog& dialog, const ControlTemplate& control, const QRect& pixels);
    void Detach();

    bool IsAttached() const { return widget_ != nullptr; }
    QWidget* Widget() const { return widget_; }
    Dialog* Owner() const { return dialog_; }
    int Id() const { return id_; }

    std::uint32_t Style() const;
    std::uint32_t ExStyle() const;
    void ModifyStyle(std::uint32_t remove, std::uint32_t add);
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add);
    // After a change of the frame styles: the client rectangle is worked out again (OnNcCalcSize)
    // and the widget repainted.
    void FrameChanged();

    QRect ClientRect() const;
    // The whole widget (or viewport) from (0, 0).
    QRect WindowRect() const;
    bool IsWindowVisible() const;
    bool IsWindowEnabled() const;
    bool HasFocus() const;
    void Invalidate();
    // Paints at once what is invalid.
    void UpdateNow();

protected:
    // When the window is attached (the framework's PreSubclassWindow) and after a run-time creation.
    virtual void OnAttach() {}
    virtual void OnCreate() {}
    // The widget is going away; the object detaches afterwards.
    virtual void OnDestroy() {}

    // Painting: first the frame outside the client rectangle (window pixels), then the client.
    // OnPaint returns false to leave the client to the widget's own painting.
    virtual void OnNcPaint(Canvas& canvas, const QRect& window) { (void)canvas, (void)window; }
    virtual bool OnPaint(Canvas& canvas, const QRect& client)
    {
        (void)canvas, (void)client;
        return false;
    }
    // The client rectangle inside the window rectangle r; the default takes off the frame styles'
    // pixels. Returns the client rectangle.
    virtual QRect OnNcCalcSize(const QRect& window) const;
    // After the client rectangle changed (for widgets that lay out their text inside it).
    virtual void OnClientRectChanged(const QRect& client) { (void)client; }

    virtual bool OnMouseDown(Qt::MouseButton button, QPoint point)
    {
        (void)button, (void)point;
        return false;
    }
    virtual bool OnMouseUp(Qt::MouseButton button, QPoint point)
    {
        (void)button, (void)point;
        return false;
    }
    virtual bool OnMouseMove(QPoint point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseEnter() { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool OnMouseWheel(int delta)
    {
        (void)delta;
        return false;
    }
    // Before the key reaches the widget, as the message loop's pre-translation: true consumes it.
    virtual bool PreTranslateKeyDown(int qtKey, Qt::KeyboardModifiers mods)
    {
        (void)qtKey, (void)mods;
        return false;
    }
    virtual bool OnKeyDown(int qtKey, Qt::KeyboardModifiers mods)
    {
        (void)qtKey, (void)mods;
        return false;
    }
    virtual bool OnKeyUp(int qtKey, Qt::KeyboardModifiers mods)
    {
        (void)qtKey, (void)mods;
        return false;
    }
    // The window that lost or gains the focus, or nullptr.
    virtual bool OnSetFocus(QWidget* lost)
    {
        (void)lost;
        return false;
    }
    virtual bool OnKillFocus(QWidget* gaining)
    {
        (void)gaining;
        return false;
    }
    virtual void OnEnable(bool enabled) { (void)enabled; }

    // Inside a handler: runs the widget's own handling of the event now (once).
    void Default();

private:
    class Filter;
    friend class Filter;
    bool Event(QObject* watched, QEvent* event);
    bool PaintEvent(QEvent* event);
    void Bind(Dialog& dialog, int id, QWidget* widget);
    QWidget* Surface() const;

    QPointer<QWidget> widget_;
    QPointer<QWidget> surface_;
    Filter* filter_ = nullptr;
    Dialog* dialog_ = nullptr;
    int id_ = 0;
    struct Current {
        QObject* target;
        QEvent* event;
        bool defaulted;
    };
    std::vector<Current> current_;
    std::vector<QEvent*> passing_;
};

} // namespace Gui
