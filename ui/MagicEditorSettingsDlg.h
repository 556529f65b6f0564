#pragma once

#include "ui/EditorSettingsDialog.h"

// The magic editor's option: the in-editor name of magic byte 7.
class CMagicEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CMagicEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CMagicEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;
};
