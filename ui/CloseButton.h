#pragma once

#include "ui/ClearButton.h"

// A flat button with the close image (IDPNG_CLOSESM): the dialogs' own close button IDCANCEL2.
class CCloseButton : public CClearButton {
protected:
    void PreSubclassWindow() override;
    void OnCreate() override;
};
