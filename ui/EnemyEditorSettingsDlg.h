#pragma once

#include "ui/ClearButton.h"
#include "ui/ClearStatic.h"
#include "ui/EditorSettingsDialog.h"

// The enemy editor's options: the name and view of enemy byte $0E, and usage data.
class CEnemyEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CEnemyEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CEnemyEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CClearStatic m_byte15Label;
    CClearButton m_asFlags;
    CClearButton m_viewUsage;
};
