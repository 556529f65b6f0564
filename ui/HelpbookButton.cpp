/*
 * Loads the help-book picture on both routes, before the base subclasses an existing control and
 * after it creates one.
 */
#include "ui/HelpbookButton.h"

#include "res/resource_coredefs.h"

void CHelpbookButton::PreSubclassWindow()
{
    LoadButtonImage(Gui::ProgramResources(), IDPNG_HELPBOOKSM, "PNG");
    CClearButton::PreSubclassWindow();
}

void CHelpbookButton::OnCreate()
{
    CClearButton::OnCreate();
    LoadButtonImage(Gui::ProgramResources(), IDPNG_HELPBOOKSM, "PNG");
}
