#pragma once

#include "platform/ui/control.h"

namespace Gui {

// A static text, frame or picture area.
class Static : public Control {
public:
    Static(Dialog& dialog, int id, QWidget* widget);
};

} // namespace Gui
