#include "ui/ui_helpers.h"

#include "core/error_lines.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <typeinfo>

namespace Ui {

ui_exception::ui_exception(const std::string& sourceFile, int line, const std::string& function,
                           const std::string& message)
    : message_(message)
{
    ErrorLines::ExceptionMade(__FILE__, __LINE__, "Ui::ui_exception::ui_exception", typeid(*this), sourceFile, line,
                              function, message_);
}

namespace {

// A window's rectangle on the screen: a top-level window with its frame, a child where its
// parent shows it.
QRect ScreenRect(const QWidget* w)
{
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->parentWidget()->mapToGlobal(w->geometry().topLeft()), w->size());
}

QRect DesktopRect(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Moves a window so that its rectangle on the screen starts at the point.
void MoveOnScreen(QWidget* w, QPoint screenPoint)
{
    if (w->isWindow())
        w->move(screenPoint);
    else
        w->move(w->parentWidget()->mapFromGlobal(screenPoint));
}

} // namespace

void CenterOnParent(QWidget* window)
{
    if (!window)
        return;
    const QWidget* parent = window->parentWidget();
    const QRect outer = parent ? ScreenRect(parent) : DesktopRect(window);
    const QRect own = ScreenRect(window);
    MoveOnScreen(window, QPoint(outer.left() + (outer.width() - own.width()) / 2,
                                outer.top() + (outer.height() - own.height()) / 2));
    window->update();
}

} // namespace Ui
