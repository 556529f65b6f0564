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

void CenterOnParent(QWidget* window)
{
    if (!window)
        return;
    const QWidget* p = window->parentWidget();
    QRect parent;
    QRect own = window->frameGeometry();
    if (!window->isWindow() && p) {
        // A control moves inside its parent's client area.
        parent = QRect(QPoint(0, 0), p->size());
        own = window->geometry();
    } else if (p) {
        parent = p->isWindow() ? p->frameGeometry() : QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    } else if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        parent = screen->geometry();
    }
    // C++ division truncates towards zero, as the window system's does.
    window->move(parent.left() + (parent.width() - own.width()) / 2,
                 parent.top() + (parent.height() - own.height()) / 2);
}

} // namespace Ui
