#pragma once

#include "ui/FFBaseDlg.h"

// The base of every dialog that saves game data, with the one save protocol: StoreValues copies
// what the controls show into the game data, SaveRom writes the game data out; both throw a
// standard exception with a readable text on failure. Save (bound by each dialog that shows the
// button: IDC_SAVE to OnSave) and OK run it; OK closes only after a successful save.
class CSaveableDialog : public CFFBaseDlg {
public:
    CSaveableDialog(int templateId, QWidget* parent = nullptr, const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CSaveableDialog"; }

    // StoreValues then SaveRom under the wait cursor; a failure shows an error box and gives
    // false (SaveRom is not called when StoreValues fails).
    virtual bool DoSave();
    virtual void StoreValues() {}
    virtual void SaveRom() {}
    // The Save button.
    virtual void OnSave() { DoSave(); }

    void OnOK() override;
};
