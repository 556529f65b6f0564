/*
 * Runs StoreValues and SaveRom as one step and reports a failure of either in one error box.
 */
#include "ui/SaveableDialog.h"

#include "platform/ui/prompts.h"
#include "platform/ui/wait_cursor.h"

#include <exception>
#include <optional>

CSaveableDialog::CSaveableDialog(int templateId, QWidget* parent, const Gui::ResourceInstance* resources)
    : CFFBaseDlg(templateId, parent, 0, resources)
{}

bool CSaveableDialog::DoSave()
{
    // The text outlives the inner block, whose end removes the wait cursor before the error box
    // asks for a click.
    std::optional<std::string> failure;
    {
        Gui::WaitCursor wait;
        try {
            StoreValues();
            SaveRom();
        } catch (const std::exception& e) {
            failure = std::string("Unable to save ROM:\n") + e.what();
        } catch (...) {
            failure = "Unable to save ROM.";
        }
    }
    if (!failure)
        return true;
    Gui::Prompts::MessageBox(*failure, MB_OK | MB_ICONERROR, {}, Window());
    return false;
}

void CSaveableDialog::OnOK()
{
    // After a failed save the dialog stays open with its entries, so the user can try again.
    if (DoSave())
        CFFBaseDlg::OnOK();
}
