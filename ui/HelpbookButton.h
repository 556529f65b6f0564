#pragma once

#include "ui/ClearButton.h"

// A flat button with the help-book image (IDPNG_HELPBOOKSM): the dialogs' help button IDHELPBOOK.
class CHelpbookButton : public CClearButton {
protected:
    void PreSubclassWindow() override;
    void OnCreate() override;
};
