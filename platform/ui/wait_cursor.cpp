/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction, but only if a GUI
 * application existed at construction.
 */
#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Gui {

WaitCursor::WaitCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        set_ = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (set_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace Gui
