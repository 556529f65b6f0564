/*
 * Loads the information picture on both routes, before the base's subclassing step and after its
 * creation step.
 */
#include "ui/InfoButton.h"

#include "res/resource_coredefs.h"

void CInfoButton::PreSubclassWindow()
{
    LoadButtonImage(Gui::ProgramResources(), IDPNG_INFOSM, "PNG");
    CClearButton::PreSubclassWindow();
}

void CInfoButton::OnCreate()
{
    CClearButton::OnCreate();
    LoadButtonImage(Gui::ProgramResources(), IDPNG_INFOSM, "PNG");
}
