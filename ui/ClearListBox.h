#pragma once

#include "platform/ui/widget_hook.h"

#include <QImage>

// An owner-drawn list box (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE) that paints its visible
// rows itself into an off-screen image and shows it in one step, so the repaint on every mouse move,
// scroll and wheel step does not flicker. The selection shows in the highlight colours while the
// list has the focus, in the inactive colours otherwise (the dim flag), grey when it is disabled.
// Other list boxes keep Qt's painting. The 1-pixel frame replaces a client edge.
class CClearListBox : public Gui::WidgetHook {
public:
    virtual ~CClearListBox() = default;

    // Paints the list into the canvas over the client rectangle.
    virtual void DrawList(Gui::Canvas& canvas, const QRect& client);
    // The item height: the height and external leading of the list's font, never below 10.
    virtual int CalcItemHeight();
    // Repaints at once.
    virtual void Refresh();

    bool Dim() const { return m_dim; }

protected:
    void OnAttach() override;
    bool OnPaint(Gui::Canvas& canvas, const QRect& client) override;
    bool OnMouseMove(QPoint point) override;
    bool OnMouseWheel(int delta) override;
    bool OnMouseUp(Qt::MouseButton button, QPoint point) override;
    bool OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
    bool OnSetFocus(QWidget* lost) override;
    bool OnKillFocus(QWidget* gaining) override;

    bool IsOwnerDrawn() const;
    // The widget's own handling with its painting held back, then one repaint.
    void DefaultThenRedraw();

private:
    bool m_dim = true;
    QImage m_buffer; // the off-screen image, kept while the size stays
};
