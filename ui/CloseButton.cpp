/*
 * Loads the close image before the base class's subclassing step, but after its creation step.
 */
#include "ui/CloseButton.h"

#include "res/resource_coredefs.h"

void CCloseButton::PreSubclassWindow()
{
    LoadButtonImage(Gui::ProgramResources(), IDPNG_CLOSESM, "PNG");
    CClearButton::PreSubclassWindow();
}

void CCloseButton::OnCreate()
{
    CClearButton::OnCreate();
    LoadButtonImage(Gui::ProgramResources(), IDPNG_CLOSESM, "PNG");
}
