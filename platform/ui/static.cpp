/*
 * Requires a QFrame that is not a scroll area, otherwise calls WrongKind.
 */
#include "platform/ui/static.h"

#include <QFrame>

namespace Gui {

Static::Static(Dialog& dialog, int id, QWidget* widget) : Control(dialog, id, widget)
{
    if (!qobject_cast<QFrame*>(widget_) || widget_->inherits("QAbstractScrollArea"))
        WrongKind("a static");
}

} // namespace Gui
