#pragma once

#include "ui/EditorSettingsDialog.h"

// The enemy editor's options: the name and view of enemy byte $0E, and usage data.
class CEnemyEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CEnemyEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CEnemyEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;
};
