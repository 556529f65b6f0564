#pragma once

#include "ui/ClearButton.h"
#include "ui/EditorSettingsDialog.h"

#include <array>
#include <string>

// The classes editor's options: which MP and BBMA settings of the two classes it ignores. The
// classes editor, which must reload after a change, sets a confirmation asked before saving.
class CClassesEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CClassesEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CClassesEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;

    // Asked with OK and Cancel before saving when not empty.
    std::string m_confirmation;

protected:
    virtual void LoadValues();
    // Reads the record, takes the check boxes into it and writes it; the ini layer's answer.
    virtual bool StoreValues();

private:
    // The five MP options over the dialog's background; the two BBMA options stay plain.
    std::array<CClearButton, 5> m_mpChecks;
};
