#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace Gui {

class Canvas;

// Replaces a widget's own painting by a function that draws through a Canvas: the owner-drawn
// controls and painted dialog backgrounds. The hook belongs to the widget and ends with it.
class PaintHook : public QObject {
public:
    using PaintFn = std::function<void(Canvas& canvas, const QRect& client)>;
    static PaintHook* Install(QWidget* widget, PaintFn paint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintHook(QWidget* widget, PaintFn paint);
    QWidget* widget_;
    PaintFn paint_;
};

} // namespace Gui
