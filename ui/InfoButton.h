#pragma once

#include "ui/ClearButton.h"

// A flat button with the information image (IDPNG_INFOSM), for instance the classes editor's info button.
class CInfoButton : public CClearButton {
protected:
    void PreSubclassWindow() override;
    void OnCreate() override;
};
