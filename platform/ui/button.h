#pragma once

#include "platform/ui/control.h"

namespace Gui {

// A push button, check box or radio button. SetCheck notifies nobody.
class Button : public Control {
public:
    Button(Dialog& dialog, int id, QWidget* widget);

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; a push button reads unchecked.
    int GetCheck() const;
    void SetCheck(int state);
};

} // namespace Gui
