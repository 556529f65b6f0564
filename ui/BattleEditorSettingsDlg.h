#pragma once

#include "ui/ClearButton.h"
#include "ui/EditorSettingsDialog.h"

// The battle editor's options: whether it shows usage data.
class CBattleEditorSettingsDlg : public EditorSettingsDialog {
public:
    explicit CBattleEditorSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CBattleEditorSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CClearButton m_viewUsage;
};
