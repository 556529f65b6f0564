#pragma once

#include "ui/ClearEdit.h"
#include "ui/EditorSettingsDialog.h"

// The sprite-dialogue editor's options: actual texts or labels, the length of a short text, and
// whether an invalid handler address stops the editor from loading.
class CSpriteDialogueSettingsDlg : public EditorSettingsDialog {
public:
    explicit CSpriteDialogueSettingsDlg(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CSpriteDialogueSettingsDlg"; }
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CClearEdit m_length;
};
