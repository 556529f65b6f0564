/*
 * Keeps the project commands in one table and routes a click to the dialog method for its id. The
 * dialog walks the table twice, to register click handlers and to give the buttons their images
 * and tool tips, so a new command needs a row here and a case in Run.
 */
#include "shell/VarnholdCommands.h"

#include "shell/VarnholdDlg.h"

#include "res/resource.h"
#include "res/shared_resids.h"

namespace VarnholdCommands {

// Built on the first call and constant afterwards, so pointers to its rows stay valid; the
// dialog's click handlers hold such pointers. The order counts too, because the dialog pairs row i
// with its button object i.
const std::vector<Command>& Table()
{
    static const std::vector<Command> table = {
        {IDC_VRH_BTN_IMPORTVRHDAT, "Import VRH DAT", IDPNG_IMPORT,
         "Import information from other projects and Varnhold.dat files."},
        {IDC_VRH_BTN_REVERT, "Revert", IDPNG_REVERT, "Revert to a stored clean copy."},
        {IDC_VRH_BTN_ARCHIVEPROJECT, "Archive", IDPNG_ZIP, "Archive this project to a compressed file."},
        {IDC_BUTTON1, "Clone", IDPNG_CLONE, "Clone this project to a new folder and project name."},
        {IDC_VRH_BTN_PUBLISH, "Publish", IDPNG_PUBLISH,
         "Copy the compiled working image to the publishing destination."},
        {IDC_VRH_BTN_COMPILE, "Compile", IDPNG_SAVEDOWN, "Compile the source into a runnable working image."},
        {IDC_VRH_BTN_RUN, "Run", IDPNG_GAMEPAD, "Run the working image in the selected external program."},
        {IDC_VRH_BTN_LABELS, "Labels", IDPNG_LABEL, "Edit the labels used throughout the editor."},
        {IDC_VRH_BTN_VALUES, "Values", IDPNG_EDITVALUES,
         "Edit the values (counts, addresses, etc.) used in various editors."},
        {IDC_VRH_BTN_RAM, "RAM", IDPNG_RAMCHIP, "Edit the values used to initialize RAM when the game starts."},
        {IDC_VRH_BTN_EDITORS, "Editors", IDPNG_EDITOR, "Set the order for editors used in this project."},
        {IDC_VRH_BTN_PROJSETTINGS, "Proj Settings", IDPNG_CONTROLPANEL, "Edit Project-specific settings."},
        {IDC_VRH_BTN_APPSETTINGS, "App Settting", IDPNG_GEARSM, "Edit Application-wide settings."},
        {IDABOUT, "About", IDPNG_HELPSM, "Display information about this version of the program."},
    };
    return table;
}

// The pointer leads into the static table and is not the caller's to delete; an id that is not
// listed gives null.
const Command* Find(int id)
{
    for (const Command& c : Table())
        if (c.id == id)
            return &c;
    return nullptr;
}

void Run(CVarnholdDlg& dialog, const Command& command)
{
    switch (command.id) {
    case IDC_VRH_BTN_IMPORTVRHDAT: dialog.OnImport(); break;
    case IDC_VRH_BTN_REVERT: dialog.OnRevert(); break;
    case IDC_VRH_BTN_ARCHIVEPROJECT: dialog.OnArchive(); break;
    case IDC_BUTTON1: dialog.OnClone(); break;
    case IDC_VRH_BTN_PUBLISH: dialog.OnPublish(); break;
    case IDC_VRH_BTN_COMPILE: dialog.OnCompile(); break;
    case IDC_VRH_BTN_RUN: dialog.OnRun(); break;
    case IDC_VRH_BTN_LABELS: dialog.OnLabels(); break;
    case IDC_VRH_BTN_VALUES: dialog.OnValues(); break;
    case IDC_VRH_BTN_RAM: dialog.OnRamValues(); break;
    case IDC_VRH_BTN_EDITORS: dialog.OnEditors(); break;
    case IDC_VRH_BTN_PROJSETTINGS: dialog.OnProjectSettings(); break;
    case IDC_VRH_BTN_APPSETTINGS: dialog.OnAppSettings(); break;
    case IDABOUT: dialog.OnAbout(); break;
    // A row without a case here still gets its image and tool tip, but a click on it does nothing
    // and says nothing.
    default: break;
    }
}

} // namespace VarnholdCommands
